// Menu 39, the food menu. The detail windows build it; until then it only
// makes its dialog "FoodMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class FoodMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("FoodMenu", parent); }
    void update() {}
};
