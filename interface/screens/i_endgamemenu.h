// Menu 62, the end of a game. The front-end screens build it; until then it only
// makes its dialog, "EndGameMenu" in 1024 x 768 and "EndGameMenu_1280" in the other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class EndGameMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_layout_dialog("EndGameMenu", parent); }
    void update() {}
    // 1 when the end conditions ended the game, 0 when the player retired.
    int8_t end_by_conditions = 0;
};
