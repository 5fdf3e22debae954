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
#include <string>
#include <utility>
#include <vector>

class Plane;
class PlaneCacheWriter;
class SectorGround;
class Texture;
struct GridLoad;
struct GridPatch;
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

// The ground's textures by name, each loaded once for a build and held
// until the set goes.
class TextureSet
{
public:
    TextureSet() = default;
    ~TextureSet();
    TextureSet(const TextureSet&) = delete;
    TextureSet& operator=(const TextureSet&) = delete;
    // None for an empty name or a texture the manager does not find.
    Texture* get(const char* name);

private:
    std::vector<std::pair<std::string, Texture*>> held_;
};

// The number of the plane's material equal to m (searched from the last),
// else of a new copy of it; m gives its texture references back. Cells with
// equal materials share one, as the merge would fold them anyway.
int32_t intern_material(Plane& plane, PlaneMaterial& m);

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

// The source plane of one scene sector's patches of a ".gri": a lattice
// over the patches' rows and columns, one material and two triangles a patch.
void build_grid_plane(Plane& source, Texture* lightmap,
                      const std::vector<const GridPatch*>& patches, const GridLoad& load,
                      const SectorGround& ground, const GroundSite& site, float lightmap_span);

// The whole build for either grid kind; writes the plane cache at
// cache_path (none: no cache). Returns the number of planes registered.
int build_terrain(const GroundSite& site, SectorGround& ground, GridLoad& load,
                  const char* cache_path);

} // namespace terrain
