// A room layout, as the items use it: items refer to theirs by number. The
// rooms subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class Item;
class ItemSet;
class SceneSector;

class Layout
{
public:
    int32_t number = 0;
    int32_t floor = 0;                // the floor it lies on
    std::vector<SceneSector*> scenes; // its scene sectors
    std::vector<int32_t> items;       // its item numbers
    std::vector<int32_t> item_sets;   // its item-set numbers

    // What the floors ask of a layout; the bodies come with the layouts.
    bool check_item_position(Item&, int32_t, bool, bool) { return false; }
    bool check_item_in_rooms(Item&) { return true; }
    void add_item(Item&) {}
    void add_item_set(ItemSet&) {}
    void remove_item(Item&) {}
    void remove_item_set(int32_t) {}
    void move_item(Item&, Item&) {}
    void move_item_set(ItemSet&, ItemSet&) {}
    void apply_item_setting(Item&, uint32_t) {}
    // The layout item that a room's copy copies; 0 when none.
    int32_t source_item_of(const Item&) const { return 0; }
    // The layout set that a room's set copies; 0 when none.
    int32_t source_set_of(const ItemSet&) const { return 0; }
};

// Every layout, 1-based.
extern PtrArray layout_array;
