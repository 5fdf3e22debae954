// Unpacking an archive into the current folder. The whole index is checked against the file
// before anything is written, and no stored name may lead outside the current folder: names
// with "..", a leading separator or a drive letter are refused, and folder parts must name
// folders that exist (matched without regard to case, symbolic links not followed). No entry
// is written over the archive itself.
#include "pakkor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names met in each folder during this unpack: lower-case name -> name on disk.
std::map<std::string, std::unordered_map<std::string, std::string>> folder_names;

std::string lower(std::string s)
{
    for (char& c : s)
        c = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    return s;
}

std::string join(const std::string& native, const std::string& name)
{
    return native.empty() ? name : native + "/" + name;
}

std::unordered_map<std::string, std::string>& names_in(const std::string& native)
{
    auto found = folder_names.find(native);
    if (found != folder_names.end())
        return found->second;
    auto& names = folder_names[native];
    if (DIR* dir = ::opendir(native.empty() ? "." : native.c_str())) {
        while (dirent* d = ::readdir(dir))
            names.emplace(lower(d->d_name), d->d_name);
        ::closedir(dir);
    }
    return names;
}

// The name as it exists in the folder, matched without regard to case; empty when absent.
std::string find_nocase(const std::string& native, const std::string& name)
{
    struct stat st;
    if (::lstat(join(native, name).c_str(), &st) == 0)
        return name;
    auto& names = names_in(native);
    auto found = names.find(lower(name));
    return found == names.end() ? std::string() : found->second;
}

// Path below the current folder for an output name; empty when refused.
std::string output_path(const std::string& name)
{
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.back() == '\\' ||
        name.back() == '/')
        return {};
    bool drive = name.size() >= 2 && name[1] == ':' &&
                 ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (drive)
        return {};
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = name.size();
        if (end > start)
            parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& part : parts) {
        if (part == "..")
            return {};
    }
    std::string native;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string actual = find_nocase(native, parts[i]);
        struct stat st;
        if (actual.empty() || ::lstat(join(native, actual).c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode))
            return {};
        native = join(native, actual);
    }
    std::string file = find_nocase(native, parts.back());
    if (file.empty()) {
        file = parts.back();
        names_in(native).emplace(lower(file), file);
    }
    return join(native, file);
}

// Whether writing path would write over the archive being read: the same file (a link to it
// included), or the same name without regard to case, as names are treated here.
bool is_the_archive(const std::string& path, const char* archive, const struct stat& archive_st)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && st.st_dev == archive_st.st_dev &&
        st.st_ino == archive_st.st_ino)
        return true;
    auto plain = [](std::string p) {
        for (char& c : p)
            c = c == '\\' ? '/' : c;
        while (p.compare(0, 2, "./") == 0)
            p.erase(0, 2);
        return lower(p);
    };
    return plain(path) == plain(archive);
}

bool pread_all(int fd, char* buf, size_t len, int64_t at)
{
    return transfer_all(len, [&](size_t done, size_t n) {
        return ::pread(fd, buf + done, n, off_t(at + int64_t(done)));
    });
}

bool write_all(int fd, const char* buf, size_t len)
{
    return transfer_all(len, [&](size_t done, size_t n) { return ::write(fd, buf + done, n); });
}

enum CopyResult
{
    copied,
    read_failed,
    write_failed
};

CopyResult copy_entry(int in, int64_t from, int64_t to, const std::string& path)
{
    int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0)
        return write_failed;
    std::vector<char> buf(COPY_BLOCK);
    CopyResult result = copied;
    while (result == copied && from < to) {
        size_t block = size_t(std::min<int64_t>(to - from, COPY_BLOCK));
        if (!pread_all(in, buf.data(), block, from))
            result = read_failed;
        else if (!write_all(out, buf.data(), block))
            result = write_failed;
        from += int64_t(block);
    }
    if (::close(out) != 0 && result == copied)
        result = write_failed;
    return result;
}

} // namespace

int unpack_archive(const char* archive, const char* ext)
{
    int in = ::open(archive, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in < 0 || ::fstat(in, &st) != 0) {
        if (in >= 0)
            ::close(in);
        std::printf("Error reading file %s.", archive);
        return 1;
    }
    const int64_t size = st.st_size;
    auto fail_read = [&]() {
        ::close(in);
        std::printf("Error reading file %s.", archive);
        return 1;
    };
    auto fail_damaged = [&]() {
        ::close(in);
        std::printf("Resource file %s is damaged.", archive);
        return 1;
    };

    int32_t count = 0;
    if (!pread_all(in, reinterpret_cast<char*>(&count), 4, 0))
        return fail_read();
    if (count < 0)
        return fail_damaged();
    if (header_size(count) > size)
        return fail_read();
    std::vector<ResIndexEntry> index(size_t(count) + 1);
    if (!pread_all(in, reinterpret_cast<char*>(index.data()), index.size() * sizeof(ResIndexEntry),
                   4))
        return fail_read();
    // Offsets must run upwards from the end of the index and stay inside the file.
    int64_t last = header_size(count);
    for (const ResIndexEntry& entry : index) {
        if (entry.offset < last || entry.offset > size)
            return fail_damaged();
        last = entry.offset;
    }

    for (int32_t i = 0; i < count; ++i) {
        std::string name(index[i].name, strnlen(index[i].name, sizeof index[i].name));
        if (ext)
            name = name + "." + ext;
        std::string path = output_path(name);
        CopyResult result = path.empty() || is_the_archive(path, archive, st)
                                ? write_failed
                                : copy_entry(in, index[i].offset, index[i + 1].offset, path);
        if (result == read_failed)
            return fail_read();
        if (result == write_failed) {
            ::close(in);
            std::printf("Error writing file %s.", name.c_str());
            return 1;
        }
    }
    ::close(in);
    return 0;
}
