// Menu 10, the sandbox setup. The front-end screens build it; until then it only
// makes its dialog "SandBoxMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class SandBoxMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("SandBoxMenu", parent); }
    void update() {}
};
