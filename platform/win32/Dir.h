// Directory search with the Windows rules, and the small file and folder
// calls around it: existence tests, file times, copying, folder creation,
// free memory. Paths are Windows paths (see Path.h).
//
// A search pattern is a folder path and a name pattern: "*" matches any run
// of characters (dots too), "?" exactly one, letters without regard to case;
// a closing ".*" also matches a name without a dot, so "*.*" matches every
// name. The folder's own "." and ".." entries are found too; callers skip
// them. Matches come in name order, "." and ".." first.
#pragma once

#include "win32/Clock.h"
#include "win32/Win32Types.h"

#include <cstdint>
#include <string_view>

namespace plat {

constexpr uint32_t file_attribute_readonly = 0x01;
constexpr uint32_t file_attribute_directory = 0x10;
constexpr uint32_t file_attribute_normal = 0x80;
// A symbolic link, to a file or a folder.
constexpr uint32_t file_attribute_reparse_point = 0x400;

// A Windows file time: 100 ns units since 1 January 1601 (UTC), low half first.
struct FileTime
{
    uint32_t low = 0;
    uint32_t high = 0;
};

struct FindData
{
    uint32_t attributes = 0;
    FileTime last_write_time;
    uint32_t size = 0; // low 32 bits of the file size; 0 for folders
    char name[max_path] = {};
};

// A folder a walk of the tree enters: not "." or "..", and not a linked
// folder, which may lead back up the tree.
bool enters_folder(const FindData& data);

struct FindState;
using FindHandle = FindState*; // null: no search

// Starts a search: the first match in data, or null when nothing matches.
FindHandle find_first_file(const char* pattern, FindData* data);
// The next match in data; false when there is none left.
bool find_next_file(FindHandle h, FindData* data);
bool find_close(FindHandle h);

// The name-pattern rule of the search, on its own.
bool wildcard_match(std::string_view pattern, std::string_view name);

// A file (not a folder) of that path exists.
bool file_exists(const char* path);
// A folder of that path exists.
bool dir_exists(const char* path);

// The last-write time of a file or folder; false when it does not exist.
bool file_last_write_time(const char* path, FileTime* time);
// -1, 0 or 1 as a is earlier than, equal to or later than b.
int32_t compare_file_time(const FileTime& a, const FileTime& b);
// The calendar fields of a file time in the local time zone.
bool file_time_to_local(const FileTime& time, LocalTime* out);

// Physical memory available to programs, in bytes (0 when unknown).
uint64_t free_phys_memory();

// Copies a file with its last-write time. With fail_if_exists an existing
// target is left alone and the copy fails; otherwise it is replaced.
bool file_copy(const char* from, const char* to, bool fail_if_exists);

// Makes one folder; failures (it exists, its parent does not) are ignored.
void create_folder(const char* path);

// The bytes an ordinary program may still write on the disk that holds the
// folder; false when the system cannot tell.
bool disk_free_bytes(const char* folder, uint64_t* bytes);
// The size of a file in bytes; false when there is none.
bool file_size_of(const char* path, uint64_t* bytes);

} // namespace plat
