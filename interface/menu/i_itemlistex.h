// Menu 25, the item browser. The interface menus build it; until then it only
// makes its dialog "ItemListEx".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class ItemListEx : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("ItemListEx", parent); }
    void update() {}
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}
};
