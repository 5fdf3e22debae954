// Menu 52, the information menu's hotel list. The detail windows build it; until then it only
// makes its dialog "InfoSubMenuDuzavList".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class InfoSubMenuDuzavList : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("InfoSubMenuDuzavList", parent); }
    void update() {}
};
