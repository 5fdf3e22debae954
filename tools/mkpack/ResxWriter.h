// The older archive (16-bit count, 13-byte entries of an 8-character name
// and a 32-bit offset, a closing entry whose offset ends the data), written
// by `mkpack resx` from member files and by `mkpack set` from tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mkpack {

// The archive's bytes; names longer than 8 characters or given twice fail.
std::string older_archive(const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace mkpack

// mkpack resx <out> [NAME=file]...: the members' bytes as they are.
int resx_command(int argc, char** argv);
