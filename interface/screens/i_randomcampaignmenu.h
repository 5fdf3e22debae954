// Menu 8, the start of a random campaign: the company name and the level
// 1..8 on a slider; every show and every change of level starts a new
// campaign. OK goes on to the first chapter's briefing.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_slider.h"

#include <cstdint>

class RandomCampaignMenu : public Menu
{
public:
    uint32_t ok_button = 0, cancel_button = 0, name_input = 0;
    SliderControl level_slider;

    RandomCampaignMenu();
    ~RandomCampaignMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void update();
};
