// The terrain planes of a sector: one plane a scene sector that owns ground
// patches, built from the grid (a lattice of vertices raised to the grid's
// heights, lit by normals from its slopes, one material a patch merged into
// the plane's list), registered as that scene sector's plane and written to
// the plane cache. The material rules pick the shading modes by whether
// lightmaps are usable and a second texture is present, and their specular
// variants; planes read back from the cache pass the same rules.
#pragma once

#include "en3d/Math3D.h"

#include <cstdint>
#include <vector>

class Plane;
class PlaneCacheWriter;
class SectorGround;
class Texture;
struct GridLoad;
struct GroundSite;
struct PlaneMaterial;

namespace terrain {

// Shading modes of the ground.
enum : int32_t
{
    mode_one = 0x20000,     // one texture, vertex colour
    mode_two = 24,          // two textures blended by vertex alpha
    mode_one_lightmap = 25, // one texture, lightmap in stage 1
    mode_two_lightmap = 26, // two textures, lightmap in stage 2
    mode_one_specular = 22, // the specular variants of the four above
    mode_two_specular = 27,
    mode_one_lightmap_specular = 28,
    mode_two_lightmap_specular = 29,
};

// Blend marks: an opaque ground layer and a layer blended over the ones below.
enum : int32_t
{
    blend_opaque = 0,
    blend_layer = 10,
};

constexpr float specular_power = 20.0f;
constexpr uint32_t specular_colour = 0xFFFFFFFF;
constexpr float border_normal_z = 0.7f;

// The device can draw lightmaps.
bool lightmaps_usable();
// The settings' specular switch and a sky other than "none".
bool specular_on();

// Tests put their own answers in (-1: ask the device and the settings).
extern int8_t lightmaps_override;
extern int8_t specular_override;

// The box of the plane's vertex positions.
Box3 plane_bounds(const Plane& plane);

// The material rules; true when lightmaps stay in use.
bool adapt_terrain_materials(Plane& plane);

// Merges source into target (made when none): materials matched or
// appended (the opaque ones first when blended_last), vertices moved by the
// sector origin and raised to the height grid with their normals turned by
// its slopes, triangles appended; the box grows by every new vertex.
Plane* merge_terrain_plane(Plane* target, const Plane& source, const GroundSite& site,
                           const GridLoad& load, Box3& box, bool blended_last);

// The source plane of one scene sector's patches of a ".gri" over rows
// first_row..last_row and columns first_column..last_column.
void build_grid_plane(Plane& source, Texture* lightmap, int first_row, int first_column,
                      int last_row, int last_column, const GridLoad& load,
                      const SectorGround& ground, float lightmap_span);

// The whole build for either grid kind; writes the plane cache at
// cache_path (none: no cache). Returns the number of planes registered.
int build_terrain(const GroundSite& site, SectorGround& ground, GridLoad& load,
                  const char* cache_path);

} // namespace terrain
