// Neutral bodies of the sector's operations that are still being built.
#include "world/WorldSector.h"

#include "enpath/NavMesh.h"
#include "enpath/PathNodesp.h"
#include "grounds/Place.h"

void WorldSector::create_scene_sector(const SceneSectorRecord&) {}
void WorldSector::create_light(const LightRecord&) {}
int32_t WorldSector::create_object(const ObjectRecord&)
{
    return 0;
}
void WorldSector::create_water(const WaterRecord&) {}
void WorldSector::create_particle(const ParticleRecord&) {}
void WorldSector::batch_static_object(Plane*, SceneSector*, const D3DMATRIX&) {}
void WorldSector::batch_animated_object(const ModelSlot&, SceneSector*, const D3DMATRIX&) {}
void WorldSector::start_model_streaming()
{
    // Leaving idle is the one step made here, so a second call keeps the stage already reached.
    if (stream_stage == stream_idle) {
        stream_stage = stream_started;
    }
}
void WorldSector::stop_models()
{
    stream_stage = stream_idle;
}
int WorldSector::add_road_item(int32_t item_number)
{
    // The count after the push is the new item's one-based position, the number road_item_number
    // takes; the first item gives 1.
    road_items.push_back(item_number);
    return static_cast<int>(road_items.size());
}
int32_t WorldSector::road_item_number(int n) const
{
    // Positions run from 1 to the count and anything else answers 0. With three items, 3 reads
    // element 2 and 4 gives 0.
    return n >= 1 && n <= static_cast<int>(road_items.size())
               ? road_items[static_cast<size_t>(n - 1)]
               : 0;
}
Item* WorldSector::get_object(int) const
{
    return nullptr;
}
void WorldSector::link_road_items() {}
NavMesh* WorldSector::nav_mesh(bool prefer_first) const
{
    // prefer_first decides only which mesh is tried first; the other stands in for a missing one,
    // and null means neither exists.
    if (prefer_first) {
        return mesh ? mesh.get() : mesh_2;
    }
    return mesh_2 ? mesh_2 : mesh.get();
}
int WorldSector::nav_mesh_flags() const
{
    // Bit 0 stands for mesh and bit 1 for mesh_2, so both together give 3.
    return (mesh ? 1 : 0) | (mesh_2 ? 2 : 0);
}
int WorldSector::save(File&) const
{
    return 1;
}
int WorldSector::load(File&)
{
    return 1;
}
std::string WorldSector::archive_path() const
{
    return {};
}
