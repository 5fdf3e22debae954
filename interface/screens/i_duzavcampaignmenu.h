// Menu 7, the hotel campaign setup. The front-end screens build it; until then it only
// makes its dialog "DuzavCampaignMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class DuzavCampaignMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("DuzavCampaignMenu", parent); }
    void update() {}
};
