// Menu 22, the award notice. The interface menus build it; until then it only
// makes its dialog "AwardBox".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class AwardBox : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("AwardBox", parent); }
    void update() {}
};
