// A unit (guest or staff), as the items and actors use it: a game object of
// kind 8 with its number. The units subsystem fills the rest.
#pragma once

#include "en3d/GameObject.h"
#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class Unit : public GameObject
{
public:
    int32_t number = 0;

    // Turns the unit's head towards its look-at point for this frame.
    void update_look_at() {}

    // (ipick)

    // (ipos)
    // One row of the unit's animation set: the animation code it answers,
    // the animation's name and the play mode the unit uses for it.
    struct AnimRow
    {
        int32_t code = 0;
        char name[33] = {};
        uint8_t play_mode = 0;
    };
    int32_t anim_code = 0; // the animation code the unit plays now
    std::vector<AnimRow> anim_rows;

    // The row (1-based) of the animation set for the code; 0 when none.
    int32_t find_anim_row(int32_t code) const;
    // Row r of the animation set; null out of range.
    const AnimRow* anim_row(int32_t r) const;
    // The play mode the unit uses for the code; 0 without a row.
    uint8_t release_hand_for(int32_t code) const;

    // (istaff)

    // (wsector)
};

// Every unit, 1-based.
extern PtrArray unit_array;
