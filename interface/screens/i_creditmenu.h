// Menu 12, the credits. The front-end screens build it; until then it only
// makes its dialog "CreditMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class CreditMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("CreditMenu", parent); }
    void update() {}
};
