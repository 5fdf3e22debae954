#include "win32/FileIo.h"

#include "win32/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace plat {

namespace {
thread_local int g_last_errno = 0;

void fail(int e)
{
    g_last_errno = e;
}

int open_retrying(const std::string& host, int flags)
{
    int fd;
    do {
        fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

FileHandle open_path(const char* path, int flags)
{
    if (!path || !*path) {
        fail(ENOENT);
        return invalid_file;
    }
    int fd = -1;
    bool made = false;
    if (!(flags & O_CREAT)) {
        // Most paths are spelled as stored: opened as they stand, they cost
        // no look-up of each folder. Only a miss is matched without regard
        // to case (the match prefers the exact name, so a hit is its answer).
        std::string exact(path);
        for (char& c : exact)
            if (c == '\\')
                c = '/';
        fd = open_retrying(exact, flags);
    }
    if (fd < 0) {
        std::string host = resolve_path(path);
        // A file that is made changes its folder's listing.
        made = (flags & O_CREAT) && ::access(host.c_str(), F_OK) != 0;
        fd = open_retrying(host, flags);
    }
    if (made)
        forget_folder_listings();
    if (fd < 0) {
        fail(errno);
        return invalid_file;
    }
    // A folder is no file, as on Windows.
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        fail(EISDIR);
        return invalid_file;
    }
    g_last_errno = 0;
    return fd;
}

// Repeats io(total, left) until n bytes are moved. A call that moves nothing
// ends a read at the end of the file (end_error 0) and fails a write
// (end_error ENOSPC).
template <class Io> bool transfer(uint32_t n, uint32_t* done, int end_error, Io io)
{
    uint32_t total = 0;
    bool ok = true;
    while (total < n) {
        ssize_t r = io(total, n - total);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            ok = false;
            break;
        }
        if (r == 0) {
            if (end_error) {
                fail(end_error);
                ok = false;
            }
            break;
        }
        total += static_cast<uint32_t>(r);
    }
    if (done)
        *done = total;
    return ok;
}

} // namespace

FileHandle file_open(const char* path)
{
    return open_path(path, O_RDONLY);
}

FileHandle file_create(const char* path)
{
    return open_path(path, O_WRONLY | O_CREAT | O_TRUNC);
}

FileHandle file_append(const char* path)
{
    FileHandle h = open_path(path, O_WRONLY | O_CREAT);
    if (h != invalid_file && ::lseek(h, 0, SEEK_END) < 0) {
        fail(errno);
        ::close(h);
        return invalid_file;
    }
    return h;
}

FileHandle file_open_rw(const char* path)
{
    return open_path(path, O_RDWR);
}

bool file_read(FileHandle h, void* buffer, uint32_t n, uint32_t* done)
{
    char* p = static_cast<char*>(buffer);
    return transfer(n, done, 0,
                    [&](uint32_t total, uint32_t left) { return ::read(h, p + total, left); });
}

bool file_read_at(FileHandle h, void* buffer, uint32_t n, uint32_t position, uint32_t* done)
{
    char* p = static_cast<char*>(buffer);
    return transfer(n, done, 0, [&](uint32_t total, uint32_t left) {
        return ::pread(h, p + total, left, off_t(position) + total);
    });
}

bool file_write(FileHandle h, const void* buffer, uint32_t n, uint32_t* done)
{
    const char* p = static_cast<const char*>(buffer);
    return transfer(n, done, ENOSPC,
                    [&](uint32_t total, uint32_t left) { return ::write(h, p + total, left); });
}

int32_t file_seek(FileHandle h, int32_t distance, int origin)
{
    int whence;
    switch (origin) {
    case -1:
    case seek_begin:
        whence = SEEK_SET;
        break;
    case seek_current:
        whence = SEEK_CUR;
        break;
    case seek_end:
        whence = SEEK_END;
        break;
    default:
        fail(EINVAL);
        return -1;
    }
    off_t old = ::lseek(h, 0, SEEK_CUR);
    off_t pos = ::lseek(h, distance, whence);
    if (pos < 0) {
        fail(errno);
        return -1;
    }
    if (pos > INT32_MAX) {
        // Beyond what a 32-bit position can say: stay where we were.
        ::lseek(h, old, SEEK_SET);
        fail(EOVERFLOW);
        return -1;
    }
    return static_cast<int32_t>(pos);
}

uint32_t file_size(FileHandle h)
{
    struct stat st;
    if (::fstat(h, &st) != 0) {
        fail(errno);
        return invalid_file_size;
    }
    return static_cast<uint32_t>(st.st_size);
}

bool file_flush(FileHandle h)
{
    if (::fsync(h) != 0) {
        fail(errno);
        return false;
    }
    return true;
}

namespace {
int (*g_folder_flush_observer)(const char*) = nullptr;

// The disk could not keep what the folder records. Any other failure means
// the folder cannot be synced at all here (a file system without it, no
// right to open the folder), which is no failure of the write.
bool disk_failure(int e)
{
    return e == EIO || e == ENOSPC || e == EDQUOT;
}
} // namespace

void set_folder_flush_observer(int (*observer)(const char* host_folder))
{
    g_folder_flush_observer = observer;
}

bool folder_flush(const char* path)
{
    if (!path || !*path) {
        fail(ENOENT);
        return false;
    }
    std::string host = resolve_path(path);
    size_t slash = host.find_last_of('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : host.substr(0, slash);
    if (g_folder_flush_observer)
        if (const int e = g_folder_flush_observer(folder.c_str())) {
            fail(e);
            return !disk_failure(e);
        }
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        fail(e);
        return !disk_failure(e);
    }
    int r = ::fsync(fd);
    int e = errno;
    ::close(fd);
    if (r != 0) {
        fail(e);
        return !disk_failure(e);
    }
    return true;
}

bool file_close(FileHandle h)
{
    if (::close(h) != 0) {
        fail(errno);
        return false;
    }
    return true;
}

bool file_delete(const char* path)
{
    if (!path || !*path) {
        fail(ENOENT);
        return false;
    }
    std::string host = resolve_path(path);
    struct stat st;
    if (::lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        fail(EISDIR);
        return false;
    }
    int r = ::unlink(host.c_str());
    forget_folder_listings();
    if (r != 0) {
        fail(errno);
        return false;
    }
    return true;
}

bool file_move(const char* from, const char* to)
{
    if (!from || !*from || !to || !*to) {
        fail(ENOENT);
        return false;
    }
    std::string src = resolve_path(from);
    std::string dst = resolve_path(to);
    struct stat st;
    if (::lstat(dst.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        fail(EISDIR);
        return false;
    }
    int r = ::rename(src.c_str(), dst.c_str());
    forget_folder_listings();
    if (r != 0) {
        fail(errno);
        return false;
    }
    return true;
}

FileError file_last_error()
{
    switch (g_last_errno) {
    case 0:
        return FileError::none;
    case ENOENT:
    case ENOTDIR:
        return FileError::not_found;
    default:
        return FileError::other;
    }
}

} // namespace plat
