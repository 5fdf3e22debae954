// User data packs: the input is a pack's bytes, put below "USERDATA\" of an
// install whose tables came from their caches, and scanned as the game's
// data load scans it. A pack that is refused must leave every table as it
// was; one that is read must leave tables whose names are all found.
#include "FuzzSupport.h"

#include "game/UserPackBytes.h"

#include "floors/FloorTables.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/CacheBuild.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"
#include "tables/UnitModelTables.h"
#include "tables/UserData.h"
#include "units/UnitTables.h"

#include "ilib/Gameset.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::vector<ObjectRes*>& level_tables()
{
    static const std::vector<ObjectRes*> t = {
        &room_res,    &item_ml_res, &item_res,  &item_set_res, &model_texture_res,
        &texture_res, &set_t_res,   &floor_res, &firm_res,     &unit_model_res};
    return t;
}

void load_tables()
{
    ObjectRes::create_registry();
    for (ObjectRes* t : level_tables())
        ObjectRes::register_table(t, 2);
    ObjectRes::load_level(2);
}

std::vector<ObjectRes*> pack_tables()
{
    return {&item_res,     item_res.item_class,    item_res.item_type,
            &item_set_res, &model_texture_res,     &texture_res,
            &set_t_res,    floor_res.floor_bitmap, firm_res.firm_bitmap};
}

std::vector<std::string> images()
{
    std::vector<std::string> out;
    for (ObjectRes* t : pack_tables())
        out.emplace_back(reinterpret_cast<const char*>(t->records),
                         size_t(t->count) * size_t(t->record_size()));
    // The unit model lists, which grow beside their records.
    for (int32_t n = 1; n <= unit_model_res.count; ++n)
        for (int32_t i = 0; i < unit_model_res.model_count(n); ++i)
            out.emplace_back(unit_model_res.model_name(n, i));
    return out;
}

bool every_name_found()
{
    for (ObjectRes* t : pack_tables())
        for (int32_t n = 1; n <= t->count; ++n)
            if (t->find(t->record_name(n)) == 0)
                return false;
    return true;
}

void install()
{
    for (const char* f : {"ITEM", "UNIT", "FIRM", "FLOOR", "USERDATA"})
        std::filesystem::create_directories(fuzz::root_dir() + "/" + f);
    for (const auto& [path, bytes] : user_pack::install_files())
        fuzz::put(path, bytes);
    gameset.free();
    gameset.init();
    gameset.open_set(gameset.find_set("STD"));
    ObjectRes::create_registry();
    for (ObjectRes* t : level_tables())
        ObjectRes::register_table(t, 2);
    build_level_caches(2);
    ObjectRes::destroy_registry();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const bool made = (install(), true);
    (void)made;
    load_tables();
    fuzz::put("USERDATA/p.res", data, size);
    const std::vector<std::string> before = images();
    fuzz::guarded([&] {
        UserDataPack pack;
        pack.number = 1;
        if (!pack.load("USERDATA\\p.res")) {
            if (images() != before)
                std::abort(); // a refused pack changed the tables
        } else if (!every_name_found()) {
            std::abort(); // an index misses a record
        }
    });
    user_data_list.clear();
    ObjectRes::destroy_registry();
    return 0;
}
