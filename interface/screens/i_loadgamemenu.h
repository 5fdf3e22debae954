// Menu 45, the game load screen. The front-end screens build it; until then it only
// makes its dialog "LoadGameMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class LoadGameMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("LoadGameMenu", parent); }
    void update() {}
    // The saved games listed again.
    void refresh_list() {}
};
