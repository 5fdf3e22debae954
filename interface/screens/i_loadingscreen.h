// The loading screen of a game start, load or end. The front-end screens
// build it; until then entering and leaving it and its percentage show
// nothing.
#pragma once

#include <cstdint>

class LoadingScreen
{
public:
    static constexpr int32_t kind_game_start = 2;

    // Enters the loading state of a kind (busy cursor).
    void begin(int32_t kind) { (void)kind; }
    // Leaves it (normal cursor).
    void end() {}
    // The percentage, 0 to 100, redrawn at once with redraw set.
    void set_percent(int32_t percent, int32_t redraw) { (void)percent, (void)redraw; }
};

extern LoadingScreen loading_screen;
