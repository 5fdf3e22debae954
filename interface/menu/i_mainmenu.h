// Menu 4, the main menu: the town chooser and the buttons that start a free
// game, open the other game setups, the load screen, the options, the
// credits and the hall of fame, join another host's firm exchange and quit.
// A game in one of the backdrop towns ("MainMenuWorld" and a digit) runs
// behind it. It also watches the last 16 typed characters for the cheat
// word, which switches cheat mode on for the rest of the run.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"

#include <cstdint>

// The program-wide state the main menu owns.
constexpr int key_window_size = 16;
extern char key_window[key_window_size + 1];
extern int32_t key_window_count;
// 1 once the cheat word was typed; nothing clears it. The shortcuts read it.
extern int32_t cheat_mode;

class MainMenu : public Menu
{
public:
    static constexpr int32_t firm_exchange_port = 3067;

    uint32_t start_button = 0, prev_town_button = 0, next_town_button = 0;
    uint32_t join_button = 0, stop_join_button = 0, random_game_button = 0;
    uint32_t campaign_button = 0, sandbox_button = 0, load_button = 0, options_button = 0;
    uint32_t credits_button = 0, hall_button = 0, exit_button = 0;
    uint32_t town_name_text = 0;
    uint16_t town_choice = 0;     // the chosen town table row
    uint8_t test_phase = 0;       // 1 while the arrows visit the test towns
    uint8_t backdrop_started = 0; // the backdrop game runs
    PopupDialog popup;            // the cheat-mode notice

    MainMenu();
    ~MainMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    // Shows the menu, hides the bars, starts the backdrop game once and
    // sets the normal speed.
    void show() override;
    void update();
    void next_town();
    void prev_town();
    void show_town_name();

private:
    bool matches_phase(int32_t row) const;
    void start_backdrop();
    void start_game();
    void join_game();
    void watch_keys();
};
