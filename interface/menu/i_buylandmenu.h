// Menu 31, the land purchase. The interface menus build it; until then it only
// makes its dialog "BuyLandMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class BuyLandMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("BuyLandMenu", parent); }
    void update() {}
};
