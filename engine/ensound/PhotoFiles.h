// What the recording gallery and the photo collections share: the checks
// on game and save names, paths under the user folder, the folder chores
// (own files deleted, copied, listed) and the two pictures of the 3D view
// saved as JPEG (the whole render target, and a small one in the top-left
// corner of a black power-of-two square).
#pragma once

#include "win32/Dir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace photo_files {

// Paths the file layer takes.
constexpr size_t max_path_chars = 260;

// A game or save name that may become a folder: not empty, not "." or "..",
// without separators or a drive colon.
bool plain_name(const std::string& name);
// The file name of a save path: no folder, no extension.
std::string save_name(const char* save_path);
// Trailing blanks removed.
std::string trim_right(std::string text);
// The user folder followed by rel; empty when longer than max_path_chars.
std::string user_path(const std::string& rel);
bool equal_nocase(const std::string& a, const std::string& b);

struct Listed
{
    std::string name;
    plat::FileTime time;
};
// Files (not folders) of folder (under the user folder) matching pattern.
std::vector<Listed> list(const std::string& folder, const char* pattern);
// Deletes the files of the folder matching any of the patterns.
void delete_files(const std::string& folder, const std::vector<const char*>& patterns);
// Copies the files matching any of the patterns, replacing existing ones.
void copy_files(const std::string& from, const std::string& to,
                const std::vector<const char*>& patterns);
// Creates the user folder's sub-folders level by level.
void create_levels(const std::vector<std::string>& levels);

// The smallest power of two, counting from 2, not below n.
int32_t square_side(int32_t n);
// Saves render target 0 as JPEG to shot (the whole surface) and, stretched
// into (0, 0, thumb_w, thumb_h) of a black square, to thumb. False when
// either could not be written.
bool save_view(const std::string& shot, const std::string& thumb, int32_t thumb_w, int32_t thumb_h);

} // namespace photo_files
