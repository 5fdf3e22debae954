// Menu 27, the item detail window. The detail windows build it; until then it only
// makes its dialog "ItemDetail".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class ItemDetail : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("ItemDetail", parent); }
    void update() {}
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}
};
