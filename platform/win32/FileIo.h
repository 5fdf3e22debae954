// File handles with the Windows file calls' behaviour: open for reading
// (others may read too), create (always, truncating), append (open or create,
// then to the end), open for reading and writing; 32-bit reads, writes,
// seeks and sizes. A read at the end of the file succeeds with fewer bytes;
// the caller counts them. Paths are Windows paths (see Path.h).
//
// Linux has no share modes: a file open for reading may still be written
// through another handle.
#pragma once

#include <cstdint>

namespace plat {

using FileHandle = int32_t;
constexpr FileHandle invalid_file = -1;
constexpr uint32_t invalid_file_size = 0xFFFFFFFFu;

// Seek origins as the engine passes them.
constexpr int seek_begin = 0; // -1 means the same
constexpr int seek_current = 1;
constexpr int seek_end = 2;

// Each returns invalid_file on failure; file_last_error says why.
FileHandle file_open(const char* path);
FileHandle file_create(const char* path);
FileHandle file_append(const char* path);
FileHandle file_open_rw(const char* path);

// done gets the bytes moved; false only when the call itself failed.
bool file_read(FileHandle h, void* buffer, uint32_t n, uint32_t* done);
bool file_write(FileHandle h, const void* buffer, uint32_t n, uint32_t* done);
// A read at a position, leaving the file's own position where it was.
bool file_read_at(FileHandle h, void* buffer, uint32_t n, uint32_t position, uint32_t* done);

// The new position, or -1 (bad origin, before the start, beyond 31 bits).
int32_t file_seek(FileHandle h, int32_t distance, int origin);
uint32_t file_size(FileHandle h);
// Puts the written bytes on the disk.
bool file_flush(FileHandle h);
// Puts the folder that holds path on the disk, so that a file made or
// renamed there survives a crash. False only when the disk failed; a file
// system that cannot sync folders has nothing more to do.
bool folder_flush(const char* path);
// Told the host path of every folder that folder_flush syncs (for tests);
// a non-zero answer is taken as the error of the sync, which then is not made.
void set_folder_flush_observer(int (*observer)(const char* host_folder));
bool file_close(FileHandle h);

bool file_delete(const char* path);
// Moves a file, replacing the target when it exists.
bool file_move(const char* from, const char* to);

enum class FileError
{
    none,
    not_found, // the file or a folder on its path does not exist
    other,
};
// Why the last failed call of this thread failed.
FileError file_last_error();

} // namespace plat
