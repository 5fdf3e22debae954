// Menu 63, the final score. The front-end screens build it; until then it only
// makes its dialog, "FinalScoreMenu" in 1024 x 768 and "FinalScoreMenu_1280" in the other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class FinalScoreMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_layout_dialog("FinalScoreMenu", parent); }
    void update() {}
    // Enters the ended game in the hall of fame.
    void record_hall_of_fame() {}
};
