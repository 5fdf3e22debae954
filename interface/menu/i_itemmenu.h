// Menu 19, the item menu. The interface menus build it; until then it only
// makes its dialog, "ItemMenu" in 1024 x 768 and "ItemMenu_1280" in the other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class ItemMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_layout_dialog("ItemMenu", parent); }
    void update() {}
};
