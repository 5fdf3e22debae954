// What the animation loads share: the three paths of a definition, and
// files taken from the model directory's archives or from the disk.
#pragma once

#include <cstdint>
#include <vector>

class Filemem;
class Reslx;

namespace anim_files {

struct Paths
{
    char source[300];
    char cache[300];
    char bones[300];

    Paths(const char* folder, const char* name);
};

// The model directory's numbers of the three kinds of file.
enum Kind
{
    kind_source = 3,
    kind_bones = 4,
    kind_cache = 5,
};

struct Archived
{
    Reslx* archive = nullptr;
    int32_t member = 0;
};

// The archive and member the model directory lists for the path.
bool archived(const char* path, Kind kind, Archived* out);
// In an archive or on the disk.
bool exists(const char* path, Kind kind);
// The whole file in memory (hold keeps an archived member's bytes); false
// when it is in neither place or cannot be read.
bool open_whole(const char* path, Kind kind, Filemem& out, std::vector<uint8_t>& hold);
// The cache file is newer than the other, or the other is not on the disk.
bool cache_newer(const char* cache, const char* than);

} // namespace anim_files
