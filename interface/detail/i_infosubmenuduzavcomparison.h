// Menu 53, the information menu's hotel comparison. The detail windows build it; until then it only
// makes its dialog "InfoSubMenuDuzavComparison".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class InfoSubMenuDuzavComparison : public Menu
{
public:
    bool create(uint32_t parent) override
    {
        return create_dialog("InfoSubMenuDuzavComparison", parent);
    }
    void update() {}
};
