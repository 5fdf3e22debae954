// The routines of the 79 activity numbers: entry n-1 serves activity n
// with its process routine (the script's per-tick body), its finish routine
// (the script's transitions) and, for one activity, a hook that runs every
// tick before the process routine. Entry 9 is empty.
#pragma once

#include "activities/ActivityTypes.h"

#include <cstdint>

class UnitGuest;

struct GuestActivityEntry
{
    ActivityNumber number;
    void (*process)(UnitGuest&);
    int32_t (*finish)(UnitGuest&, int32_t);
    void (*hook)(UnitGuest&);
};

// The entry of activity n; none outside 1..79 and for the empty entry 9.
const GuestActivityEntry* guest_activity_entry(ActivityNumber n);

// The activity code an activity number carries out; 0 for the others.
ActivityCode activity_code_of(ActivityNumber n);
