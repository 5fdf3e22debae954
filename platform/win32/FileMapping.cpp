/*
 * Provides temporary folders and files, and shared memory views of files. For a view, the order is
 * create_temp_file, size_file_mapping, then map_view, because a new file is empty and touching
 * pages beyond its end raises SIGBUS. The caller owns the handle and the view separately: closing
 * the handle leaves the view usable until unmap_view gets it back with the same size.
 */
#include "win32/FileMapping.h"

#include "win32/Path.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat {

std::string temp_folder()
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = dir && *dir ? dir : "/tmp";
    if (path.back() != '/')
        path += '/';
    return path;
}

std::string create_private_folder(const std::string& parent, const char* stem)
{
    std::string pattern = parent;
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    pattern += stem;
    pattern += "XXXXXX";
    // mkdtemp makes the folder with rights 0700.
    if (!::mkdtemp(pattern.data()))
        return std::string();
    forget_folder_listings();
    return pattern + "/";
}

bool remove_folder(const std::string& path)
{
    // rmdir removes only an empty folder, so the files inside must be deleted first.
    bool ok = ::rmdir(path.c_str()) == 0;
    forget_folder_listings();
    return ok;
}

FileHandle create_temp_file(const char* path)
{
    if (!path || !*path)
        return invalid_file;
    std::string host = resolve_path(path);
    int fd;
    do {
        // O_EXCL refuses a name that already exists, and O_RDWR is needed because map_view asks
        // for a shared view with both rights.
        fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    forget_folder_listings();
    return fd < 0 ? invalid_file : fd;
}

bool size_file_mapping(FileHandle h, uint32_t size)
{
    int r;
    do {
        r = ::ftruncate(h, static_cast<off_t>(size));
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

void* map_view(FileHandle h, uint32_t size)
{
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, h, 0);
    return view == MAP_FAILED ? nullptr : view;
}

bool unmap_view(void* view, uint32_t size)
{
    return view && ::munmap(view, size) == 0;
}

} // namespace plat
