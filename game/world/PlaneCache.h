// The plane cache of a sector: its built terrain planes in a file of their
// own, "MAP\<world>\<sector>.pln" below the user folder's "CACHE\", read on
// later activations instead of building them again when it is newer than
// the sector's archive. It is written to a temporary file that takes the
// cache's place only once complete. Reading checks every count, offset and
// size against the file; any inconsistency rejects the whole cache, and the
// terrain is built again.
//
// Layout (little-endian): lightmap flag, version 4, slot count n, entry
// count m, n + 1 table records of 40 bytes (name 34, position int16, offset
// int32; record m holds the end offset), then the m entries: int32 1, the
// 33-byte name, the plane in the world-sector plane layout, the detail count
// and its value, and per detail level an int16 flag and a plane.
#pragma once

#include "ilib/File.h"

#include <cstdint>
#include <string>
#include <vector>

class Plane;
struct GroundSite;

#pragma pack(push, 1)
struct PlaneCacheRecord
{
    char name[34];
    int16_t position; // 1-based in the sector's scene-sector list at build time
    int32_t offset;
};
static_assert(sizeof(PlaneCacheRecord) == 40);
#pragma pack(pop)

namespace plane_cache {

constexpr int32_t version = 4;

// The cache's path for a world's sector, below the user folder.
std::string path_for(const char* world_name, const char* sector_name);
// Creates the folders on the way to path.
void make_folders(const std::string& path);

// 1 when the cache exists and was written after the archive.
int is_fresh(const char* cache_path, const char* archive_path);

// 1 when the planes were read and registered with their scene sectors; 0
// when the cache must not be used (nothing registered).
int read(const char* path, const GroundSite& site);

} // namespace plane_cache

// Writes one cache during a terrain build.
class PlaneCacheWriter
{
public:
    // Creates the temporary file and writes the header and an empty table;
    // false (and no cache) when it cannot be created.
    bool open(const char* path, int32_t lightmap_flag, int32_t slot_count);
    // One entry: 0 when a write failed (the cache is then dropped).
    int write_plane_entry(const char* name, int16_t position, Plane& plane);
    // Completes the table and puts the file in the cache's place.
    bool finish();
    void abandon();
    bool is_open() const { return file_.is_open(); }

private:
    File file_;
    std::vector<PlaneCacheRecord> table_;
    int32_t entries_ = 0;
    bool failed_ = false;
};
