// Menu 56, the information menu's score and goals. The detail windows build it; until then it only
// makes its dialog, "InfoSubMenuScoreAndGoal" in 1024 x 768 and "InfoSubMenuScoreAndGoal_1280" in
// the other modes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class InfoSubMenuScoreAndGoal : public Menu
{
public:
    bool create(uint32_t parent) override
    {
        return create_layout_dialog("InfoSubMenuScoreAndGoal", parent);
    }
    void update() {}
};
