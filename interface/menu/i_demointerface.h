// Menu 1, the debug panel. The interface menus build it; until then it only
// makes its dialog "DemoInterface".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class DemoInterface : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("DemoInterface", parent); }
    // The 3D code rebuilds the tangents of bumped planes every pass while on.
    uint8_t tangent_switch = 0;
};
