// The floor the player has selected and the game shows; 0 or a number that
// names no floor: none.
#pragma once

#include <cstdint>

extern int32_t current_floor_number;
