// Menu 20, the help panel. The interface menus build it; until then it only
// makes its dialog "HelpMessageMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class HelpMessageMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("HelpMessageMenu", parent); }
    void update() {}
};
