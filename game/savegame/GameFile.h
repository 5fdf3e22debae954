// A saved game as the game cycle and the starts load it: its header's
// check and the whole load. The save-game subsystem builds the file; until
// then no file loads.
#pragma once

#include <cstdint>

class GameFile
{
public:
    // The game speed the loaded application section holds.
    int16_t speed = 1;

    // True when the file's header marks it loadable.
    bool peek(const char* path)
    {
        (void)path;
        return false;
    }
    bool load(const char* path)
    {
        (void)path;
        return false;
    }
};
