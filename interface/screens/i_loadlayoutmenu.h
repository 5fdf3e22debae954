// Menu 41, the layout load screen. The front-end screens build it; until then it only
// makes its dialog "LoadLayoutMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class LoadLayoutMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("LoadLayoutMenu", parent); }
    void update() {}
};
