#include "world/SectorGrid.h"

int LayeredGridCell::layer_count() const
{
    return 0;
}

int32_t LayeredGridCell::layer_weight(int16_t, int) const
{
    return 0;
}

SceneSector* GroundSite::find_scene_sector(const char*) const
{
    return nullptr;
}

int32_t GroundSite::position_of(const SceneSector*) const
{
    return 0;
}

void GridLoad::prepare(int16_t, int16_t, bool) {}

void GridLoad::free() {}

int SectorGround::read_grid(Filemem&, const GroundSite&, GridLoad&)
{
    return 0;
}

int SectorGround::read_layered_grid(Filemem&, const GroundSite&, GridLoad&)
{
    return 0;
}

int SectorGround::read_grid_header(Filemem&)
{
    return 1;
}

int SectorGround::load_ground(ResArchive&, const char*, const GroundSite&)
{
    return 1;
}

void SectorGround::release() {}

const char* SectorGround::ground_texture_at(const GroundSite&, float, float) const
{
    return "";
}
