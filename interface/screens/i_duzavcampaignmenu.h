// Menu 7, the scenario browser of the learning campaign (scenarios 1 to 9,
// the tutorial chapters) and of the hotel campaign (10 up to the table's
// count): one scenario at a time with its title, description and picture,
// stepping among the open ones, and its start under the typed company name,
// set up from its record or loaded from the saved game it names.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"

#include <cstdint>

// Set by the scenario cheat key: every scenario of the table may start.
extern int32_t all_scenarios_open;

class DuzavCampaignMenu : public Menu
{
public:
    static constexpr int32_t first_hotel_scenario = 10;
    static constexpr int32_t last_learning_scenario = 9;

    uint32_t start_button = 0, cancel_button = 0, prev_button = 0, next_button = 0;
    uint32_t name_input = 0, description = 0, title = 0, picture = 0;
    int32_t campaign_index = first_hotel_scenario;
    int32_t learning_index = 1;
    int32_t campaign_mode = 0; // 0 learning, 1 hotel campaign
    uint8_t skip_notice = 0;   // the tutorial-skip notice at the next show
    PopupDialog popup;

    DuzavCampaignMenu();
    ~DuzavCampaignMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void update();

    // The learning position; a higher one than the hall of fame opened is
    // opened for this run.
    void set_learning_scenario(int32_t n);
    // The first unfinished scenario of each campaign, within what is open.
    void init_learning_index();
    void init_campaign_index();
    bool can_go_back() const;
    bool can_go_forward() const;
    int32_t position() const { return campaign_mode != 0 ? campaign_index : learning_index; }
    void refresh();

private:
    int32_t& current() { return campaign_mode != 0 ? campaign_index : learning_index; }
    bool start();
};
