// The definition tables' services to the engine: the registry and its
// levels at engine start and stop, and what the settings and the effects
// read of the tables.
#pragma once

#include "en/services/TableServices.h"

class GameTableServices final : public TableServices
{
public:
    void create_registry() override;
    void register_unit_animations(int level) override;
    void load_level(int level) override;
    // Unloads every level and destroys the registry.
    void unload() override;
    int32_t texture_count() override;
    // The surface of texture record n.
    int32_t texture_kind(int32_t n) override;
    int32_t room_type_count() override;
    int32_t find_unit_animation(const char* name) override;
    int32_t game_music_count() override;
    const GameMusicRecord* game_music_record(int32_t n) override;
};

extern GameTableServices game_table_services;
