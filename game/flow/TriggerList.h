// Timed triggers: records that act when the game clock reaches their start
// time (a sound played at a place, among others). The game flow runs them.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>
#include <vector>

// One timed trigger, in the order of its values.
struct Trigger
{
    int32_t kind = 0;
    int32_t action = 0;
    int32_t sound = 0; // row of the sound table
    int32_t owner_kind = 0;
    int32_t owner = 0; // its number in the owner's list
    int32_t at_position = 0;
    D3DVECTOR position{};
    float range = 0.0f; // audible range; 0 unlimited
    int32_t duration = 0;
    uint32_t start_time = 0; // the game clock, ms
    uint32_t end_time = 0;
    int32_t repeat = 0;
};

class TriggerList
{
public:
    std::vector<Trigger> triggers;

    // Appends the trigger; its 1-based number.
    int32_t add(const Trigger& t);
    void clear() { triggers.clear(); }
};

extern TriggerList trigger_list;
