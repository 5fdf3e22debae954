// What the shell asks of the game's definition tables: the registry of
// three levels, loaded and unloaded with the engine resources.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include <cstdint>

struct GameMusicRecord;

class TableServices
{
public:
    virtual ~TableServices() = default;

    virtual void create_registry() = 0;
    // The unit animation table, at that level.
    virtual void register_unit_animations(int level) = 0;
    // Every table registered at that level.
    virtual void load_level(int level) = 0;
    // Every registered table.
    virtual void unload() = 0;
    // The records of the texture table.
    virtual int32_t texture_count() = 0;
    // The kind of texture record n (1-based); -1 none.
    virtual int32_t texture_kind(int32_t n) = 0;
    // The records of the room-type table.
    virtual int32_t room_type_count() = 0;

    // The record number of the unit animation of that name, without regard
    // to case; 0 none. The effects' animation groups name their animations.
    virtual int32_t find_unit_animation(const char* name) = 0;
    // The records of the music table "gmusic".
    virtual int32_t game_music_count() = 0;
    // Music record n (1-based); none outside 1..count.
    virtual const GameMusicRecord* game_music_record(int32_t n) = 0;
};

// The installed one; the null one by default.
TableServices& table_services();
// nullptr puts the null one back.
void install_table_services(TableServices* services);
