#include "world/TerrainPlane.h"

namespace terrain {

int8_t lightmaps_override = -1;
int8_t specular_override = -1;

bool lightmaps_usable()
{
    return false;
}

bool specular_on()
{
    return false;
}

Box3 plane_bounds(const Plane&)
{
    return {};
}

bool adapt_terrain_materials(Plane&)
{
    return false;
}

Plane* merge_terrain_plane(Plane* target, const Plane&, const GroundSite&, const GridLoad&, Box3&,
                           bool)
{
    return target;
}

void build_grid_plane(Plane&, Texture*, int, int, int, int, const GridLoad&, const SectorGround&,
                      float)
{}

int build_terrain(const GroundSite&, SectorGround&, GridLoad&, const char*)
{
    return 0;
}

} // namespace terrain
