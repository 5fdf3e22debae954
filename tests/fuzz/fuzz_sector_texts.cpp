// A world sector's members and its saved record: the first byte picks the
// reader (0 the portal member ".por", 1 the place member ".pla", 2 the
// water-wave member ".wwv" in the check pass, 3 the same in the create pass,
// 4 the sector's record of a save, for a sector with a road graph of three
// links); the rest is the member or the record. The sector belongs to a world with a scene, and one
// item definition ("BUOY") is known, so records that name it make items.
#include "FuzzSupport.h"

#include "en3d/Scene.h"
#include "enpath/PathNodesp.h"
#include "grounds/Place.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1) {
        return 0;
    }
    static ItemDef def{};
    def.head.number = 1;
    std::strcpy(def.head.name, "BUOY");
    def.class_id = 56;
    def.type_id = 190;
    def.light_time_number = -1;
    item_res.records = reinterpret_cast<uint8_t*>(&def);
    item_res.count = 1;
    item_res.loaded = 1;
    fuzz::guarded([&] {
        World world;
        std::strcpy(world.name, "W");
        world.scene = new Scene();
        world.scene->reset();
        world.has_scene = 1;
        WorldSector* s = world.get_sector(world.add_sectors(1));
        s->box = {{0, 0, -5000}, {4096, 4096, 10000}};
        s->origin_x = 100;
        s->origin_y = -100;
        Filetxt text;
        text.open_memory(data + 1, static_cast<int32_t>(size - 1));
        if (data[0] % 5 == 4) {
            s->roads = std::make_unique<PathNodesp>();
            s->roads->construct();
            s->roads->init_lists();
            for (int k = 0; k < 4; ++k) {
                s->roads->add_node();
            }
            for (int k = 1; k <= 3; ++k) {
                s->roads->add_link(s->roads->get_node(k), s->roads->get_node(k + 1));
            }
            const std::string path = fuzz::put("sector.sav", data + 1, size - 1);
            File f;
            if (f.try_open(path.c_str(), 0)) {
                s->load(f);
            }
            world.clear();
            return;
        }
        switch (data[0] % 5) {
        case 0:
            s->read_portals(text);
            for (int n = 0; n < s->anti_portal_count(); ++n) {
                s->segment_blocked({0, 0, 0}, {100, 100, 100}, 5);
            }
            break;
        case 1:
            s->read_places(text);
            break;
        default:
            s->read_water_lines(text, data[0] % 5 == 3);
            break;
        }
        world.clear();
    });
    item_array.clear();
    place_list.clear();
    item_res.records = nullptr;
    item_res.count = 0;
    return 0;
}
