// A unit (guest or staff), as the items and actors use it: a game object of
// kind 8 with its number. The units subsystem fills the rest.
#pragma once

#include "en3d/GameObject.h"
#include "ilib/PtrArray.h"

#include <cstdint>

class Unit : public GameObject
{
public:
    int32_t number = 0;

    // Turns the unit's head towards its look-at point for this frame.
    void update_look_at() {}

    // (ipick)
    // The unit's two needs and what its two hands carry; items clear them
    // when a pickable the unit holds is deleted.
    int32_t needs[2] = {};
    int32_t carried[2] = {};
    // Index or hand 0 or 1; others are ignored.
    void set_need(int32_t index, int32_t value);
    void set_carried(int32_t hand, int32_t value);

    // (ipos)

    // (istaff)

    // (wsector)
};

// Every unit, 1-based.
extern PtrArray unit_array;
