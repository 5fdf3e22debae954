// Menu 14, the in-game menu. The front-end screens build it; until then it only
// makes its dialog "GameMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class GameMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("GameMenu", parent); }
    void update() {}
};
