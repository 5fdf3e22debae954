// Menu 2, the minimap inside the bottom bar. The interface menus build its
// map; until then it finds or makes its dialog "MinimapInterface" and keeps
// the repaint flag that the floors set when their cells change.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class MinimapInterface : public Menu
{
public:
    // Set: the next frame paints the static picture again.
    uint8_t repaint = 0;

    // The dialog "MinimapInterface" inside the parent when there is one
    // (not the menu's own), else one made from the description.
    bool create(uint32_t parent) override
    {
        release();
        if (const uint32_t inside = find_in(parent, "MinimapInterface")) {
            dialog = inside;
            return true;
        }
        return create_dialog("MinimapInterface", parent);
    }
    void update() {}
};
