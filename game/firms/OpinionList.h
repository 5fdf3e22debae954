// The guests' opinions, as the floors tell them of change (an item or item
// set added for a firm, a layout and an area) and as a unit that goes takes
// its own one back. The firms subsystem fills it; until then it is empty.
#pragma once

#include <cstdint>

class OpinionList
{
public:
    static void item_added(int32_t, int32_t, int32_t, int32_t) {}
    static void item_set_added(int32_t, int32_t, int32_t, int32_t) {}
    // The opinions, 1-based: their count, an entry's kind and unit, and removal.
    static int32_t count() { return 0; }
    static int32_t kind_of(int32_t) { return 0; }
    static int32_t unit_of(int32_t) { return 0; }
    static void remove(int32_t) {}
};
