// Menu 18, the bottom bar. The interface menus build it; until then it only
// makes its dialog "BottomMenu" and finds its bar group "BottomGroup", where the
// minimap lives.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class BottomMenu : public Menu
{
public:
    uint32_t bottom_group = 0;

    bool create(uint32_t parent) override
    {
        if (!create_dialog("BottomMenu", parent))
            return false;
        bottom_group = find_in(dialog, "BottomGroup");
        return true;
    }
    void release() override
    {
        bottom_group = 0;
        Menu::release();
    }
    void update() {}
};
