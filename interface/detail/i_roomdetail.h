// Menu 29, the room detail window. The detail windows build it; until then it only
// makes its dialog "RoomDetail".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class RoomDetail : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("RoomDetail", parent); }
    void update() {}
};
