// Menu 17, the time-advance box. The interface menus build it; until then it only
// makes its dialog, "TimeAdvancedDialog" in 1024 x 768 and "TimeAdvancedDialog_1280" in the other
// modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class TimeAdvancedDialog : public Menu
{
public:
    bool create(uint32_t parent) override
    {
        return create_layout_dialog("TimeAdvancedDialog", parent);
    }
    void update() {}
};
