// The clock of a running game for fixtures: the generator at the seed,
// 100,000 ms of game time in frames of 100 ms at normal speed, day 5 at
// the minute.
#pragma once

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <cstdint>

inline void start_test_clock(uint32_t seed, float minute)
{
    misc.set_seed(seed);
    game_sys.total_game_time = 100000;
    game_sys.frame_game_time = 100;
    game_sys.speed = 1.0f;
    game_clock.day = 5;
    game_clock.minute = minute;
}
