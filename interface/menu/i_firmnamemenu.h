// Menu 48, the firm name entry. The interface menus build it; until then it only
// makes its dialog "FirmNameMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class FirmNameMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("FirmNameMenu", parent); }
    void update() {}
};
