// A whole sector archive ("MAP\DEMOW\DEMOW_S00.res") through the passes a world puts
// it through: created with the world (the token script's check pass, the
// water-wave lines, the places and the roads), activated into the world's
// scene (the create pass: scene sectors, lights, objects, water, particles,
// anti-portals, the navigation mesh, roads tied to their items) and
// deactivated, twice. Three item definitions are known: "BOX" (kept with
// the sector), "ROCK" (scenery) and "BUOY".
#include "FuzzSupport.h"

#include "en3d/Scene.h"
#include "enfx/Water.h"
#include "enpath/NavMeshSlot.h"
#include "grounds/Place.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

void lend_definitions()
{
    static ItemDef defs[3] = {};
    const struct
    {
        const char* name;
        int16_t class_id, type_id;
    } kinds[] = {{"BOX", 1, 1}, {"ROCK", 56, 190}, {"BUOY", 56, 187}};
    for (int i = 0; i < 3; ++i) {
        defs[i] = ItemDef{};
        defs[i].head.number = uint16_t(i + 1);
        std::strcpy(defs[i].head.name, kinds[i].name);
        defs[i].class_id = kinds[i].class_id;
        defs[i].type_id = kinds[i].type_id;
        defs[i].light_time_number = -1;
    }
    item_res.records = reinterpret_cast<uint8_t*>(defs);
    item_res.count = 3;
    item_res.loaded = 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const bool folders =
        std::filesystem::create_directories(fuzz::root_dir() + "/MAP/DEMOW");
    (void)folders;
    fuzz::put("MAP/DEMOW/DEMOW_S00.res", data, size);
    lend_definitions();
    navmesh_slots::clear_table();
    World world;
    fuzz::guarded([&] {
        std::strcpy(world.name, "DEMOW");
        world.scene = new Scene();
        world.scene->reset();
        world.has_scene = 1;
        WorldSector* s = world.get_sector(world.add_sectors(1));
        s->init("S00", {{0, 0, -5000}, {8192, 8192, 10000}}, 0, 0);
        for (int round = 0; round < 2; ++round) {
            s->activate(nullptr, 0);
            s->deactivate();
        }
    });
    world.clear();
    item_array.clear();
    place_list.clear();
    water_array.clear();
    navmesh_slots::clear_table();
    item_res.records = nullptr;
    item_res.count = 0;
    return 0;
}
