// The tutorial as the game's other code asks it: the running chapter
// (1 to 9, 0 none), its step word and its lock byte. The tutorial fills
// the rest.
#pragma once

#include <cstdint>

class Tutorial
{
public:
    int32_t chapter = 0;
    int32_t step = 0;
    uint8_t lock = 0;

    // The player-profile subsystem gives these their work; until then the
    // tutorial only forgets its chapter.
    void init() {}
    void free() { chapter = 0; }
    void start() {}
    void stop() {}
    // The running chapter from its start again.
    void reload_chapter() {}
    // True when the running chapter took the frame's input.
    bool process_input() { return false; }

    bool is_active() const { return chapter >= 1 && chapter <= 9; }
    // A running chapter whose step holds the player's hand.
    bool is_locked() const { return is_active() && step != 0 && lock != 0; }
};

extern Tutorial tutorial;
