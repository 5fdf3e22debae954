// Menu 9, the random campaign settings. The front-end screens build it; until then it only
// makes its dialog "RandomCampaignSettingMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class RandomCampaignSettingMenu : public Menu
{
public:
    bool create(uint32_t parent) override
    {
        return create_dialog("RandomCampaignSettingMenu", parent);
    }
    void update() {}
};
