// Menu 5, the set-up of a free game with generated goals: difficulty on a
// slider, the number of towns, the start town, the time limit and the
// prebuilt hotel's class, a reroll of the goals, the company name and the
// start. The choices live in the settings and in the game's goals.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_slider.h"

#include <cstdint>

class RandomGameMenu : public Menu
{
public:
    static constexpr int32_t goal_lines = 10;
    static constexpr int32_t max_towns = 3;
    static constexpr int32_t min_months = 6, max_months = 36;

    uint32_t random_button = 0, start_button = 0, cancel_button = 0;
    uint32_t towns_up = 0, towns_down = 0, town_prev = 0, town_next = 0;
    uint32_t months_up = 0, months_down = 0;
    uint32_t no_prebuilt = 0, prebuilt_prev = 0, prebuilt_next = 0;
    // The company name, the five values, then the ten goal lines.
    uint32_t texts[16] = {};
    SliderControl level_slider;

    RandomGameMenu();
    ~RandomGameMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void update();

    uint32_t name_input() const { return texts[0]; }
    uint32_t goal_line(int32_t i) const { return texts[6 + i]; }

private:
    bool start();
    bool buttons();
    // The goals again for the difficulty, keeping the chosen towns and time.
    static void reset_goals_keeping_choices();
};

// The goal lines of the game's goals from the first line on: the main-goal
// heading, the main goals numbered from 1, the side-goal heading, the side
// goals numbered on, then empty lines; the last line written, 0 for none.
// With text sets the headings take set 1 and the goals set 0.
uint32_t fill_goal_lines(const uint32_t* lines, int32_t count, const char* section, bool text_sets);
