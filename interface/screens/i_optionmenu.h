// Menu 11, the options. The front-end screens build it; until then it only
// makes its dialog "OptionMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class OptionMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("OptionMenu", parent); }
    void update() {}
    // Copies the settings into the options menu.
    void open() {}
};
