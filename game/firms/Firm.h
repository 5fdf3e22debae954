// A firm of the game, as the items use it: its firm type, its state and its
// scene. The firms subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class SceneSector;

class Firm
{
public:
    static constexpr int32_t state_open = 1;

    int32_t number = 0;
    int16_t firm_type = 0; // record of "firm"
    int32_t state = 0;
    SceneSector* scene = nullptr;

    // (istaff)
};

// Every firm, 1-based.
extern PtrArray firm_array;
