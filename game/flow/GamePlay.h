// The game-play settings, as the camera limits read them: named sections of
// entries whose value text follows a 33-character key field. The game flow
// subsystem reads them from "RESOURCE\GAMEPLAY.RES" and fills the rest.
#pragma once

#include <cstdint>
#include <vector>

struct GamePlayEntry
{
    static constexpr int key_size = 33;
    static constexpr int value_size = 256;

    char key[key_size];
    char value[value_size];
};
static_assert(sizeof(GamePlayEntry) == 289);

struct GamePlaySection
{
    char name[33];
    std::vector<GamePlayEntry*> entries; // sorted by key
};

class GamePlay
{
public:
    // None when the settings hold no such section.
    const GamePlaySection* find_section(const char* name) const;
    // None when the section (or none) holds no such key.
    const GamePlayEntry* find_entry(const GamePlaySection* section, const char* key) const;
};

extern GamePlay game_play;
