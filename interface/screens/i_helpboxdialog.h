// Menu 65, the help box. The front-end screens build it; until then it only
// makes its dialog "HelpBoxDialog".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class HelpBoxDialog : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("HelpBoxDialog", parent); }
    void update() {}
};
