// The folder listing that fills a Dynarr with file entries.
#include "ilib/Dynarr.h"

#include "win32/Dir.h"

#include <cstring>

namespace {
// Only A to Z are folded, whatever the locale; taking an unsigned char keeps bytes above 127 from
// turning negative and sorting first.
int fold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// A comparison for qsort: the loop stops at the first difference or at a shared end, so "ab"
// against "ABC" gives 0 - 'c', which is negative, and the shorter name goes first.
int compare_names(const void* a, const void* b)
{
    const auto* x =
        reinterpret_cast<const unsigned char*>(static_cast<const Dynarr::FileEntry*>(a)->name);
    const auto* y =
        reinterpret_cast<const unsigned char*>(static_cast<const Dynarr::FileEntry*>(b)->name);
    for (;; ++x, ++y) {
        int d = fold(*x) - fold(*y);
        if (d != 0 || *x == 0)
            return d;
    }
}

bool kind_matches(const plat::FindData& found, int kind)
{
    bool folder = (found.attributes & plat::file_attribute_directory) != 0;
    switch (kind) {
    case Dynarr::list_files_only:
        return !folder;
    case Dynarr::list_folders_only:
        return folder;
    case Dynarr::list_both:
        return true;
    default:
        return false;
    }
}
} // namespace

void Dynarr::init_file_list()
{
    count_ = 0;
    current_ = 0;
    // The old block goes before the element size changes, since capacity_ counts elements of the
    // old size.
    set_capacity(0);
    element_size_ = sizeof(FileEntry);
    grow_step_ = 20;
    key_offset_ = -1;
    key_type_ = 0;
}

int32_t Dynarr::list_files(const char* pattern, int sort, int kind)
{
    if (element_size_ != sizeof(FileEntry) || !pattern)
        return count_;

    plat::FindData found;
    plat::FindHandle h = plat::find_first_file(pattern, &found);
    for (bool more = h != nullptr; more; more = plat::find_next_file(h, &found)) {
        // The search may hand back a path: keep the name behind the last separator.
        size_t n = strnlen(found.name, sizeof found.name);
        size_t start = 0;
        for (size_t i = 0; i < n; ++i)
            if (found.name[i] == '\\' || found.name[i] == '/')
                start = i + 1;
        const char* name = found.name + start;
        size_t len = n - start;
        bool dots = (len == 1 && name[0] == '.') || (len == 2 && name[0] == '.' && name[1] == '.');
        if (!kind_matches(found, kind) || dots || len == 0)
            continue;

        // Zeroing the entry terminates a name cut to 260 bytes and gives the unused tail fixed
        // bytes, which matters to searches that compare whole elements.
        FileEntry e{};
        if (len > sizeof e.name - 1)
            len = sizeof e.name - 1;
        std::memcpy(e.name, name, len);
        e.size = found.size;
        e.write_time_low = found.last_write_time.low;
        e.write_time_high = found.last_write_time.high;
        add(&e);
    }
    if (h)
        plat::find_close(h);

    // The sort runs over the whole array, so entries from earlier calls are mixed in with the new
    // ones.
    if (sort)
        this->sort(compare_names);
    return count_;
}
