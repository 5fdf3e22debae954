// Menu 3, the tutorial overlay. The front-end screens build it; until then it only
// makes its dialog "TutorialInterface".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class TutorialInterface : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("TutorialInterface", parent); }
};
