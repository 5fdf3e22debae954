/*
 * Implements folder search and small file queries on top of POSIX calls, turning each caller's
 * path into a host path with resolve_path first. A search does its work up front: find_first_file
 * reads the whole folder, sorts the matches and keeps them in a FindState, from which
 * find_next_file only hands out the next one until find_close frees it. Calls that may add or
 * remove a folder entry also call forget_folder_listings, so that later look-ups do not rely on an
 * outdated listing.
 */
#include "win32/Dir.h"

#include "win32/Path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace plat {

// The result of one search, taken when it started: files made or deleted later do not change it.
// next is the index of the hit to hand out next.
struct FindState
{
    std::vector<FindData> hits;
    size_t next = 0;
};

namespace {

// Seconds from 1 January 1601 to 1 January 1970.
constexpr int64_t epoch_gap_seconds = 11644473600LL;
constexpr int64_t ticks_per_second = 10000000LL;

// Moves the origin from 1970 to 1601 and splits the count into halves. Time 0 gives
// 116444736000000000, which is high 0x019DB1DE and low 0xD53E8000. Moments before 1601 become 0.
FileTime to_file_time(const struct timespec& ts)
{
    int64_t ticks =
        (static_cast<int64_t>(ts.tv_sec) + epoch_gap_seconds) * ticks_per_second + ts.tv_nsec / 100;
    if (ticks < 0)
        ticks = 0;
    uint64_t u = static_cast<uint64_t>(ticks);
    return FileTime{static_cast<uint32_t>(u), static_cast<uint32_t>(u >> 32)};
}

uint64_t as_u64(const FileTime& t)
{
    return (static_cast<uint64_t>(t.high) << 32) | t.low;
}

bool stat_path(const char* path, struct stat* st)
{
    if (!path || !*path)
        return false;
    return ::stat(resolve_path(path).c_str(), st) == 0;
}

unsigned char fold(char c)
{
    // tolower is undefined for negative values other than EOF, so bytes above 127 must pass
    // through unsigned char.
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

// "." and ".." first, as the Windows search gives them, then by name
// without regard to case, so the order is the same on every file system.
bool find_order(const FindData& a, const FindData& b)
{
    auto rank = [](const char* n) {
        return std::strcmp(n, ".") == 0 ? 0 : std::strcmp(n, "..") == 0 ? 1 : 2;
    };
    int ra = rank(a.name), rb = rank(b.name);
    if (ra != rb)
        return ra < rb;
    for (size_t i = 0;; ++i) {
        unsigned char x = fold(a.name[i]), y = fold(b.name[i]);
        if (x != y)
            return x < y;
        if (!x)
            break;
    }
    // Names that differ only in case still need a fixed order: "DATA" comes before "data".
    return std::strcmp(a.name, b.name) < 0;
}

} // namespace

bool wildcard_match(std::string_view pattern, std::string_view name)
{
    // A closing ".*" also matches no extension at all: "*.*" is every name,
    // "DATA.*" finds "DATA" too.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        wildcard_match(pattern.substr(0, pattern.size() - 2), name))
        return true;
    // Matches greedily and backs up only to the last star. With "A*B" and "ABAB", the star first
    // takes nothing and B matches the second letter; the pattern is then used up with text left,
    // so the star grows to "BA" and B matches the last letter.
    size_t p = 0, n = 0;
    size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // Let the last star take one more character and try again.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so whatever remains of the pattern must be stars, which can match
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool enters_folder(const FindData& data)
{
    const std::string_view name = data.name;
    return (data.attributes & file_attribute_directory) != 0 &&
           (data.attributes & file_attribute_reparse_point) == 0 && name != "." && name != "..";
}

FindHandle find_first_file(const char* pattern, FindData* data)
{
    if (!pattern || !data)
        return nullptr;
    std::string_view pat(pattern);
    // The separator stays with the folder part: "Save\*.sav" splits into "Save\" and "*.sav", and
    // a lone leading separator still names the root. A path that ends in a separator has no name
    // pattern and finds nothing.
    size_t sep = pat.find_last_of("\\/");
    std::string_view folder =
        sep == std::string_view::npos ? std::string_view() : pat.substr(0, sep + 1);
    std::string_view name_pattern = sep == std::string_view::npos ? pat : pat.substr(sep + 1);
    if (name_pattern.empty())
        return nullptr;

    std::string dir = folder.empty() ? std::string(".") : resolve_path(folder);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return nullptr;
    if (dir.back() != '/')
        dir += '/';

    auto state = new FindState;
    while (dirent* e = ::readdir(d)) {
        size_t len = std::strlen(e->d_name);
        // A name that would not fit with its closing zero is left out rather than cut, since a cut
        // name would open nothing or another file.
        if (len >= sizeof(FindData::name) || !wildcard_match(name_pattern, e->d_name))
            continue;
        struct stat st;
        std::string full = dir + e->d_name;
        // stat describes what a link points to. For a link whose target is gone, lstat describes
        // the link itself, so it is still listed; an entry deleted since readdir fails both and is
        // skipped.
        if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0)
            continue;
        FindData hit;
        std::memcpy(hit.name, e->d_name, len + 1);
        if (S_ISDIR(st.st_mode)) {
            hit.attributes = file_attribute_directory;
        } else {
            hit.attributes =
                (st.st_mode & S_IWUSR) ? file_attribute_normal : file_attribute_readonly;
            hit.size = static_cast<uint32_t>(st.st_size);
        }
        // Only lstat shows that the entry is a link. A linked folder thus carries both the
        // directory and the reparse bit, the pair enters_folder tests for.
        struct stat link;
        if (::lstat(full.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            hit.attributes |= file_attribute_reparse_point;
        hit.last_write_time = to_file_time(st.st_mtim);
        state->hits.push_back(hit);
    }
    ::closedir(d);

    // No match means no handle, so the caller has nothing to close.
    if (state->hits.empty()) {
        delete state;
        return nullptr;
    }
    std::sort(state->hits.begin(), state->hits.end(), find_order);
    *data = state->hits[0];
    // Hit 0 has already been handed out.
    state->next = 1;
    return state;
}

bool find_next_file(FindHandle h, FindData* data)
{
    if (!h || !data || h->next >= h->hits.size())
        return false;
    *data = h->hits[h->next++];
    return true;
}

// Must be called once for each handle that find_first_file returned, even after find_next_file has
// answered false; the handle is dead afterwards.
bool find_close(FindHandle h)
{
    if (!h)
        return false;
    delete h;
    return true;
}

bool file_exists(const char* path)
{
    struct stat st;
    return stat_path(path, &st) && !S_ISDIR(st.st_mode);
}

bool dir_exists(const char* path)
{
    struct stat st;
    return stat_path(path, &st) && S_ISDIR(st.st_mode);
}

bool file_last_write_time(const char* path, FileTime* time)
{
    struct stat st;
    if (!time || !stat_path(path, &st))
        return false;
    *time = to_file_time(st.st_mtim);
    return true;
}

int32_t compare_file_time(const FileTime& a, const FileTime& b)
{
    // The halves are joined first because the high one outweighs the low one.
    uint64_t x = as_u64(a), y = as_u64(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

bool file_time_to_local(const FileTime& time, LocalTime* out)
{
    if (!out)
        return false;
    uint64_t ticks = as_u64(time);
    int64_t seconds = static_cast<int64_t>(ticks / ticks_per_second) - epoch_gap_seconds;
    // The rest below one second, in 100 ns units, is cut to milliseconds: 1234567 gives 123.
    int ms = static_cast<int>((ticks % ticks_per_second) / 10000);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return false;
    *out = LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec,  ms};
    return true;
}

uint64_t free_phys_memory()
{
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return 0;
    char line[256];
    uint64_t available = 0, free_kb = 0;
    bool have_available = false;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
            available = kb;
            have_available = true;
        } else if (std::sscanf(line, "MemFree: %llu kB", &kb) == 1) {
            free_kb = kb;
        }
    }
    std::fclose(f);
    // Old kernels have no MemAvailable: free memory is the nearest figure.
    return (have_available ? available : free_kb) * 1024;
}

bool file_copy(const char* from, const char* to, bool fail_if_exists)
{
    if (!from || !*from || !to || !*to)
        return false;
    std::string src = resolve_path(from);
    std::string dst = resolve_path(to);
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // Copying a file onto itself would truncate it first.
    struct stat target;
    // Device and inode together identify a file, so this also catches a second spelling or a link
    // to the source.
    if (::stat(dst.c_str(), &target) == 0 && target.st_dev == st.st_dev &&
        target.st_ino == st.st_ino) {
        ::close(in);
        return false;
    }
    // O_EXCL makes the existence test and the creation one step, so a target that appears in
    // between is not overwritten.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fail_if_exists ? O_EXCL : O_TRUNC);
    int out = ::open(dst.c_str(), flags, st.st_mode & 0777);
    forget_folder_listings();
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t put = 0; put < got && ok;) {
            // write may take fewer bytes than asked; put advances by what was taken and the loop
            // sends the rest.
            ssize_t n = ::write(out, buffer + put, static_cast<size_t>(got - put));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ok = false;
            else
                put += n;
        }
        if (!ok)
            break;
    }
    if (ok) {
        // Set after the last write, because each write would move the modification time again.
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(out) != 0)
        ok = false;
    ::close(in);
    // A partial copy must not pass for a complete one, so the target is removed.
    if (!ok) {
        ::unlink(dst.c_str());
        forget_folder_listings();
    }
    return ok;
}

void create_folder(const char* path)
{
    if (!path || !*path)
        return;
    std::string host = resolve_path(path);
    ::mkdir(host.c_str(), 0755);
    forget_folder_listings();
}

bool disk_free_bytes(const char* folder, uint64_t* bytes)
{
    struct statvfs fs
    {};
    if (!folder || !bytes || ::statvfs(resolve_path(folder).c_str(), &fs) != 0)
        return false;
    *bytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    return true;
}

bool file_size_of(const char* path, uint64_t* bytes)
{
    struct stat st
    {};
    if (!path || !bytes || ::stat(resolve_path(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *bytes = static_cast<uint64_t>(st.st_size);
    return true;
}

} // namespace plat
