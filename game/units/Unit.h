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

    // (ipos)

    // (istaff)

    // (wsector)
};

// Every unit, 1-based.
extern PtrArray unit_array;
