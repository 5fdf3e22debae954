// Menu 34, the performance list. The front-end screens build it; until then it only
// makes its dialog "PerformanceListMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class PerformanceListMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("PerformanceListMenu", parent); }
    void update() {}
};
