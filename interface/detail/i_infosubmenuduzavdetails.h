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
    // The page shown; the tab bar remembers it and hands it back on reopening.
    void select_page(int8_t page, bool /*force*/)
    {
        if (page >= 0 && page <= 6)
            current_page = page;
    }
    int8_t current_page = 0;
    int32_t firm = 0; // the hotel shown
};
