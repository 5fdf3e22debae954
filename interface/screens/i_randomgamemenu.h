// Menu 5, the random game setup. The front-end screens build it; until then it only
// makes its dialog "RandomGameMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class RandomGameMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("RandomGameMenu", parent); }
    void update() {}
};
