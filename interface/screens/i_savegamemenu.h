// Menu 44, the game save screen. The front-end screens build it; until then it only
// makes its dialog "SaveGameMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class SaveGameMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("SaveGameMenu", parent); }
    void update() {}
    // The saved games listed again.
    void refresh_list() {}
};
