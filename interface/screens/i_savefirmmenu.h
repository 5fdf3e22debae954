// Menu 42, the firm save screen. The front-end screens build it; until then it only
// makes its dialog "SaveFirmMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class SaveFirmMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("SaveFirmMenu", parent); }
    void update() {}
    int32_t firm = 0; // the firm the opener gave
    // The files listed again for the firm.
    void refresh_list() {}
};
