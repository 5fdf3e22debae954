// Menu 16, the top bar. The interface menus build it; until then it only
// makes its dialog, "TopMenu" in 1024 x 768 and "TopMenu_1280" in the other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class TopMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_layout_dialog("TopMenu", parent); }
    void update() {}
};
