// Menu 55, the information menu's company page. The detail windows build it; until then it only
// makes its dialog, "InfoSubMenuCompanyInfo" in 1024 x 768 and "InfoSubMenuCompanyInfo_1280" in the
// other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class InfoSubMenuCompanyInfo : public Menu
{
public:
    bool create(uint32_t parent) override
    {
        return create_layout_dialog("InfoSubMenuCompanyInfo", parent);
    }
    void update() {}
    // The page shown; the tab bar remembers it and hands it back on reopening.
    void select_page(int8_t page, bool /*force*/)
    {
        if (page >= 0 && page <= 5)
            current_page = page;
    }
    int8_t current_page = 0;
};
