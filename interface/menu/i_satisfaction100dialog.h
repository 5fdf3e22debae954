// Menu 21, the full-satisfaction notice. The interface menus build it; until then it only
// makes its dialog "Satisfaction100Dialog".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class Satisfaction100Dialog : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("Satisfaction100Dialog", parent); }
    void update() {}
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}
};
