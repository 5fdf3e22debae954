// Menu 15, the floor chooser. The interface menus build it; until then it only
// makes its dialog "ChangeFloorMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class ChangeFloorMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("ChangeFloorMenu", parent); }
    void update() {}
};
