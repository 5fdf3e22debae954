// Menu 23, the room type list. The interface menus build it; until then it only
// makes its dialog "RoomTypeList".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class RoomTypeList : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("RoomTypeList", parent); }
    void update() {}
};
