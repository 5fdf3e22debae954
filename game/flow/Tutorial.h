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
    // The build mode's permission bytes: 1 stops the floor editor's
    // selection clicks, its room-area picks in the delete mode, and the
    // land editor's land hint.
    uint8_t freeze_floor_select = 0;
    uint8_t freeze_floor_pick = 0;
    uint8_t hide_land_hint = 0;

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

    // Whether the running page lets the room of the layout go, and a room
    // of that size be drawn; every room until the chapters say otherwise.
    bool allows_room_removal(int32_t) const { return true; }
    bool check_room_size(int32_t, int32_t, int32_t, int32_t) const { return true; }

    bool is_active() const { return chapter >= 1 && chapter <= 9; }
    // A running chapter whose step holds the player's hand.
    bool is_locked() const { return is_active() && step != 0 && lock != 0; }
};

extern Tutorial tutorial;
