// Menu 61, the introduction. The front-end screens build it; until then it only
// makes its dialog, "IntroMenu" in 1024 x 768 and "IntroMenu_1280" in the other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class IntroMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_layout_dialog("IntroMenu", parent); }
    void update() {}
};
