// Menu 24, the build-mode item lists. The interface menus build it; until then it only
// makes its dialog "ItemClassList".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class ItemClassList : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("ItemClassList", parent); }
    void update() {}
};
