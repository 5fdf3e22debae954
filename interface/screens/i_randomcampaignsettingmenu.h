// Menu 9, the briefing of a random-campaign chapter: its number, capital,
// towns, time limit, prebuilt hotel and goals in a scrolled panel. OK
// starts the chapter; between chapters only OK is offered.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>

class RandomCampaignSettingMenu : public Menu
{
public:
    static constexpr int32_t goal_lines = 10;

    ScrollPanel goal_panel;
    uint32_t quit_button = 0, ok_button = 0, cancel_button = 0;
    // The chapter line, the four values, then the ten goal lines.
    uint32_t texts[15] = {};
    uint32_t scroll_area = 0, scroll_window = 0, scroll_content = 0;

    RandomCampaignSettingMenu();
    ~RandomCampaignSettingMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();
};
