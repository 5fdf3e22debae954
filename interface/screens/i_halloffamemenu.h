// Menu 13, the hall of fame. The front-end screens build it; until then it only
// makes its dialog "HallofFameMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class HallofFameMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("HallofFameMenu", parent); }
    void update() {}
};
