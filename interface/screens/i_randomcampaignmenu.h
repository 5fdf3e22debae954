// Menu 8, the random campaign setup. The front-end screens build it; until then it only
// makes its dialog "RandomCampaignMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class RandomCampaignMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("RandomCampaignMenu", parent); }
    void update() {}
};
