// Menu 60, the gallery. The front-end screens build it; until then it only
// makes its dialog "Gallery".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class Gallery : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("Gallery", parent); }
    void update() {}
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}
    // Marks the photo panel for a refresh of its list.
    void panel_call() {}
};
