// Menu 49, the strategy tips. The front-end screens build it; until then it only
// makes its dialog "TipsBox".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class TipsBox : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("TipsBox", parent); }
    void update() {}
};
