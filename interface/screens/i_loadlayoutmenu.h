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
    int32_t firm = 0; // the firm the opener gave
    // The files listed again for the firm.
    void refresh_list() {}
};
