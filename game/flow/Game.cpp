#include "flow/Game.h"

#include "items/ItemTables.h"
#include "tables/GameTables.h"
#include "tables/ObjectRes.h"
#include "tables/TaskRes.h"
#include "tables/UserData.h"

void Game::load_data()
{
    load_game_texts();
    if (!ObjectRes::registry_exists())
        ObjectRes::create_registry();
    register_game_tables();
    ObjectRes::load_level(2);
    user_data_list.scan();
    // The user data packs append their definitions before this point and
    // the profile's unlock lists are checked against the tables: the
    // statistics count what they added.
    item_res.compute_averages();
    item_res.compute_quality();
    item_res.count_room_kinds();
}

void Game::free_data()
{
    user_data_list.clear();
    ObjectRes::unload_all();
    ObjectRes::destroy_registry();
}
