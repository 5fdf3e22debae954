// Menu 6, the campaign setup. The front-end screens build it; until then it only
// makes its dialog "CampaignMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class CampaignMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("CampaignMenu", parent); }
    void update() {}
};
