// Menu 54, the information menu's hotel details. The detail windows build it; until then it only
// makes its dialog, "InfoSubMenuDuzavDetails" in 1024 x 768 and "InfoSubMenuDuzavDetails_1280" in
// the other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class InfoSubMenuDuzavDetails : public Menu
{
public:
    bool create(uint32_t parent) override
    {
        return create_layout_dialog("InfoSubMenuDuzavDetails", parent);
    }
    void update() {}
    int32_t firm = 0; // the hotel shown
};
