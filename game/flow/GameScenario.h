// What the game flow tells the tables about the game being played: the
// scenario's number (0 in a free game) and the room types that scenario
// allows. The game flow fills these in; until then every game is free.
#pragma once

#include <cstdint>

// The scenario being played; 0 for a free game.
int32_t current_scenario_number();
// Whether the scenario of that number allows the room type.
bool scenario_allows_room_type(int32_t scenario, int32_t room_type);
