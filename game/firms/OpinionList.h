// The guests' opinions, as the floors tell them of change: an item or item
// set added for a firm, a layout and an area. The firms subsystem fills it.
#pragma once

#include <cstdint>

class OpinionList
{
public:
    static void item_added(int32_t, int32_t, int32_t, int32_t) {}
    static void item_set_added(int32_t, int32_t, int32_t, int32_t) {}
};
