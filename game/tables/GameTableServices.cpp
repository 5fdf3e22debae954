/*
 * Forwards the engine's calls to the table registry and to single tables and keeps no state of its
 * own. The registry has to be created before tables are registered or levels loaded, and unload
 * destroys it.
 */
#include "tables/GameTableServices.h"

#include "rooms/RoomTables.h"
#include "tables/GameMusicRes.h"
#include "tables/GameTables.h"
#include "tables/ObjectRes.h"
#include "tables/TextureRes.h"
#include "units/UnitTables.h"

GameTableServices game_table_services;

void GameTableServices::create_registry()
{
    ObjectRes::create_registry();
}

void GameTableServices::register_unit_animations(int level)
{
    ::register_unit_animations(level);
}

void GameTableServices::load_level(int level)
{
    ObjectRes::load_level(level);
}

void GameTableServices::unload()
{
    ObjectRes::destroy_registry();
}

int32_t GameTableServices::texture_count()
{
    return texture_res.count;
}

int32_t GameTableServices::texture_kind(int32_t n)
{
    const TextureRow* r = texture_res.row(n);
    // A number without a record gives -1 instead of a surface, so a caller can pass one without
    // checking it first.
    return r ? r->surface : -1;
}

int32_t GameTableServices::room_type_count()
{
    return room_res.count;
}

int32_t GameTableServices::find_unit_animation(const char* name)
{
    return m_type_res.find(name);
}

int32_t GameTableServices::game_music_count()
{
    return game_music_res.count;
}

const GameMusicRecord* GameTableServices::game_music_record(int32_t n)
{
    return game_music_res.row(n);
}
