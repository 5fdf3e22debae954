// Menu 33, the land mode menu. The interface menus build it; until then it only
// makes its dialog "LandModeMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class LandModeMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("LandModeMenu", parent); }
    void update() {}
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}
    // What the openers call before showing it.
    void reset() {}
    void update_for_firm() {}
};
