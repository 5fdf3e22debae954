// Menu 35, the list of a firm's rooms. The front-end screens build it; until then it only
// makes its dialog "AllRoomList".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class AllRoomList : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("AllRoomList", parent); }
    void update() {}
    int32_t listed_firm = 0; // the firm listed, set by its opener
};
