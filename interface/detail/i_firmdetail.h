// Menu 30, the firm detail window. The detail windows build it; until then it only
// makes its dialog, "FirmDetail" in 1024 x 768 and "FirmDetail_1280" in the other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class FirmDetail : public Menu
{
public:
    bool create(uint32_t parent) override { return create_layout_dialog("FirmDetail", parent); }
    void update() {}
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}
};
