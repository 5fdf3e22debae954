// Menu 28, the unit detail window. The detail windows build it; until then it only
// makes its dialog "UnitDetail".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class UnitDetail : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("UnitDetail", parent); }
    void update() {}
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}
    int32_t unit = 0; // the unit shown, set before the window shows
};
