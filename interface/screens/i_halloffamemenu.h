// Menu 13, the hall of fame: the five best won scenario games and the five
// best won free games. Opened after a game that took a place, its Back asks
// how to go on; from the front end it returns to the main menu.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"

#include <cstdint>

class HallofFameMenu : public Menu
{
public:
    static constexpr int32_t places = 5;

    // A place's row group and its seven texts.
    struct Row
    {
        uint32_t group = 0, name = 0, score = 0, duzav_label = 0, duzav_count = 0;
        uint32_t room_label = 0, room_count = 0, revenue = 0;
    };

    uint32_t back_button = 0, campaign_button = 0, random_button = 0;
    Row rows[places];
    PopupDialog popup;        // how to go on, in a game
    uint8_t random_table = 0; // 1 the free games, 0 the scenario games

    HallofFameMenu();
    ~HallofFameMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();
};
