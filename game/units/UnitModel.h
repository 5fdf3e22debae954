// The model of a "unit" row, shared by every unit of the row: loaded for its
// first user (at once, or in steps from the unit's tick), counted per user
// and released when the last one goes, through the unit table's ring of the
// 128 rows released last (UnitRes::release_model), so that a row used again
// soon finds its model still loaded.
#pragma once

#include <cstdint>

class UnitModel
{
public:
    // A blocking load gives up after this long, releasing its slot.
    static constexpr uint32_t wait_limit_ms = 5000;

    // Counts one more user and, for the first, loads the model now (after
    // waiting out a load in steps); the users.
    static int32_t load(int32_t row);
    // Counts one more user and, for the first, asks for the load in steps.
    static int32_t load_async(int32_t row);
    // One step of an asked-for load.
    static void step(int32_t row);
    static bool is_idle(int32_t row);
    // A load in its second state gives its slot back; the row is idle then.
    static void cancel(int32_t row);
    // One user less (never below 0); the last gives the slot back, or
    // cancels the load; the users left.
    static int32_t release(int32_t row);
};
