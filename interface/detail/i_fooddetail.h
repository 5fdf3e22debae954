// Menu 38, the food detail window. The detail windows build it; until then it only
// makes its dialog "FoodDetail".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class FoodDetail : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("FoodDetail", parent); }
    void update() {}
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}
};
