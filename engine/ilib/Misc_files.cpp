// Misc: files, time and memory.
#include "ilib/Misc.h"

#include "ilib/Misc_local.h"
#include "win32/Clock.h"
#include "win32/Dir.h"
#include "win32/Win32Types.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace misc_local;

// Answers questions about files and folders, takes file names apart, waits on the clock and fills
// memory. File, time and memory queries go through the plat layer, while the name methods work on
// the text alone and never look at the disk. Nothing here uses the object's own state.
bool Misc::file_exists(const char* path)
{
    return plat::file_exists(path);
}

bool Misc::dir_exists(const char* path)
{
    if (!path || !*path)
        return false;
    std::string p(path);
    // Only one trailing separator is removed; a path that was nothing else is then empty and gives
    // false.
    if (p.back() == '\\' || p.back() == '/')
        p.pop_back();
    if (p.empty())
        return false;
    plat::FindData data;
    plat::FindHandle h = plat::find_first_file(p.c_str(), &data);
    if (!h)
        return false;
    plat::find_close(h);
    return (data.attributes & plat::file_attribute_directory) != 0;
}

int32_t Misc::compare_file_times(const char* a, const char* b)
{
    plat::FileTime ta, tb;
    bool have_a = plat::file_last_write_time(a, &ta);
    bool have_b = plat::file_last_write_time(b, &tb);
    if (have_a && have_b)
        return plat::compare_file_time(ta, tb);
    if (have_a)
        return 2;
    if (have_b)
        return -2;
    return 0;
}

bool Misc::is_plain_name(const char* name)
{
    // ".." is refused anywhere in the name, so "a..b" fails too.
    return name && name[0] && !std::strpbrk(name, "\\/:") && !std::strstr(name, "..");
}

void Misc::file_name_part(char* dst, size_t dst_size, const char* path)
{
    if (!path)
        path = "";
    // name moves behind each separator in turn, so a path ending in one gives an empty name.
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    size_t len = std::min(std::strlen(name), static_cast<size_t>(plat::max_path));
    put_text(dst, dst_size, name, len);
}

void Misc::change_extension(char* dst, size_t dst_size, const char* name, const char* extension)
{
    if (!dst || dst_size == 0)
        return;
    if (!name)
        name = "";
    if (!extension)
        extension = "";
    const char* dot = std::strchr(name, '.');
    // The result is complete before dst is written, so dst may be the same buffer as name.
    // "a.b.txt" with "dat" gives "a.dat".
    std::string out = dot ? std::string(name, dot + 1) : std::string();
    out += extension;
    put_text(dst, dst_size, out.data(), out.size());
}

uint64_t Misc::free_phys_memory()
{
    return plat::free_phys_memory();
}

uint32_t Misc::get_ticks()
{
    return plat::get_tick_count();
}

void Misc::wait(float seconds)
{
    // Written as a negation so that NaN returns as well.
    if (!(seconds > 0))
        return;
    double ms = static_cast<double>(seconds) * 1000.0;
    // Converting a double too large for uint32_t is undefined, hence the cap.
    uint32_t span = ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
    uint32_t start = plat::get_tick_count();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (plat::get_tick_count() - start < span)
        std::this_thread::yield();
}

void Misc::fill16(void* p, uint16_t value, int32_t n)
{
    auto* out = static_cast<unsigned char*>(p);
    // n counts values, not bytes; memcpy lets p be unaligned.
    for (int32_t i = 0; i < n; ++i)
        std::memcpy(out + 2 * static_cast<size_t>(i), &value, 2);
}

void Misc::fill_except(void* base, int byte, int32_t length, int count, const FillRange* ranges)
{
    if (!base || length <= 0)
        return;
    uintptr_t start = reinterpret_cast<uintptr_t>(base);
    uintptr_t end = start + static_cast<uintptr_t>(length);
    // Ranges cut to the area, lowest first: what lies between them is filled,
    // and nothing outside base .. base + length is ever written.
    std::vector<std::pair<uintptr_t, uintptr_t>> keep_out;
    for (int i = 0; i < count && ranges; ++i) {
        if (ranges[i].length <= 0)
            continue;
        uintptr_t a = reinterpret_cast<uintptr_t>(ranges[i].address);
        uintptr_t b = a + static_cast<uintptr_t>(ranges[i].length);
        a = std::max(a, start);
        b = std::min(b, end);
        if (a < b)
            keep_out.emplace_back(a, b);
    }
    std::sort(keep_out.begin(), keep_out.end());
    auto* bytes = static_cast<unsigned char*>(base);
    uintptr_t at = start;
    // With the area 100..110 and ranges 98..102 and 105..107, the first is cut to 100..102, and
    // 102..105 and 107..110 are filled (ends excluded).
    for (const auto& [a, b] : keep_out) {
        if (a > at)
            std::memset(bytes + (at - start), byte, a - at);
        // max keeps at from moving back when a range lies inside an earlier one.
        at = std::max(at, b);
    }
    if (at < end)
        std::memset(bytes + (at - start), byte, end - at);
}

void Misc::set_bit(uint32_t* word, int i)
{
    // Shifting by a negative count or by 32 and more is undefined, so such bits are ignored.
    if (word && i >= 0 && i < 32)
        *word |= 1u << i;
}
