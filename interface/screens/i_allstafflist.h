// Menu 36, the list of a firm's staff. The front-end screens build it; until then it only
// makes its dialog "AllStaffList".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class AllStaffList : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("AllStaffList", parent); }
    void update() {}
    int32_t firm = 0; // the firm listed, set by its opener
};
