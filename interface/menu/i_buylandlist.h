// Menu 32, the land plot list. The interface menus build it; until then it only
// makes its dialog "BuyLandList".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class BuyLandList : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("BuyLandList", parent); }
    void update() {}
    // The rows emptied, then made again for the town's free plots.
    void clear() {}
    void fill() {}
};
