// Menu 51, the information menu. The detail windows build it; until then it only
// makes its dialog, "InfoMenu" in 1024 x 768 and "InfoMenu_1280" in the other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class InfoMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_layout_dialog("InfoMenu", parent); }
    void update() {}
};
