// The guests' opinions, as the floors, rooms and layouts tell them of
// change (items and item sets added, prices, removed layouts and areas,
// rooms made, resized and areas added or moved) and as a unit that goes
// takes its own one back. The firms subsystem fills it; until then it is
// empty.
#pragma once

#include <cstdint>

class OpinionList
{
public:
    static void item_added(int32_t, int32_t, int32_t, int32_t) {}
    static void item_set_added(int32_t, int32_t, int32_t, int32_t) {}
    static void on_price_changed(int32_t, int32_t, int32_t) {}
    static void on_layout_removed(int32_t) {}
    // A staffed room's list grew (layout, new count); its service level or
    // kitchen score (layout, room type code, figure); its menu changed.
    static void on_staff_added(int32_t, int32_t) {}
    static void on_service_level(int32_t, int32_t, int32_t) {}
    static void on_menu_changed(int32_t, int32_t) {}
    // A service opened; a staff job kind trained to its new average skill.
    static void service_opened(int32_t) {}
    static void on_training(int32_t, float) {}
    static void on_layout_area_removed(int32_t, int32_t) {}
    static void resolve_type9(int32_t, int32_t) {}
    static void resolve_type10(int32_t, int32_t) {}
    static void resolve_type11_13(int32_t, int32_t, int32_t) {}
    static void resolve_type12(int32_t, int32_t) {}
    // The opinions, 1-based: their count, an entry's kind and unit, and removal.
    static int32_t count() { return 0; }
    static int32_t kind_of(int32_t) { return 0; }
    static int32_t unit_of(int32_t) { return 0; }
    static void remove(int32_t) {}
};
