// Menu 59, the video capture screen. The front-end screens build it; until then it only
// makes its dialog "CaptureVideoMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class CaptureVideoMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("CaptureVideoMenu", parent); }
    void update() {}
};
