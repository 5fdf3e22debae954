// Temporary files mapped whole into memory, for storage kept outside the
// heap. The files are made exclusively (an existing name fails) with
// owner-only rights; callers delete them when done.
#pragma once

#include "win32/FileIo.h"

#include <cstdint>
#include <string>

namespace plat {

// The user's temporary folder ($TMPDIR, else /tmp) with a trailing "/".
std::string temp_folder();

// Makes a new folder only the user may enter, named stem and six random
// characters, below parent; its path with a trailing "/", or "" on failure.
std::string create_private_folder(const std::string& parent, const char* stem);
// Removes an empty folder.
bool remove_folder(const std::string& path);

// Creates a new file for reading and writing, failing when the name
// exists; invalid_file on failure.
FileHandle create_temp_file(const char* path);
// Sizes the file so that a view of size bytes can be mapped.
bool size_file_mapping(FileHandle h, uint32_t size);
// Maps the first size bytes for reading and writing, shared with the file;
// null on failure.
void* map_view(FileHandle h, uint32_t size);
bool unmap_view(void* view, uint32_t size);

} // namespace plat
