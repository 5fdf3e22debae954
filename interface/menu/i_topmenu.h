// Menu 16, the top bar of the game screen: cash, the 30-day profit, date and
// time, the town or hotel shown and its floor; the speed, floor, enter and
// leave buttons, the hotel and town arrows, the information and in-game
// menu buttons and the one-week skip. It also holds the town the arrows
// chose, which the game step takes once the player stopped clicking.
#pragma once

#include "menu/i_menu.h"

#include <cstddef>
#include <cstdint>

class TopMenu : public Menu
{
public:
    static constexpr uint32_t town_choice_wait_ms = 1000;
    static constexpr uint32_t profit_up_colour = 0xFF02F741;
    static constexpr uint32_t profit_down_colour = 0xFF021EF7;
    static constexpr uint32_t profit_even_colour = 0xFFFFFFFF;

    uint32_t up_button = 0, down_button = 0, leave_firm_button = 0, stop_button = 0;
    uint32_t normal_speed_button = 0, fast_speed_button = 0, fastest_speed_button = 0;
    uint32_t game_menu_button = 0, info_button = 0, next_firm_button = 0;
    uint32_t enter_firm_button = 0, floor_button = 0, left_arrow_button = 0;
    uint32_t right_arrow_button = 0, week_skip_button = 0;
    uint32_t floor_text = 0, cash_text = 0, profit_text = 0, time_text = 0, town_text = 0;
    int32_t town_choice = 0; // a town number; 0 none pending
    uint32_t last_arrow_time = 0;
    // Which help texts the information button carries (-1 none yet): they
    // are looked up again only when they change.
    int8_t info_help_shown = -1;

    TopMenu();
    ~TopMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();

    // The chosen town once the arrows rested for a second; 0 while none is
    // pending, while the wait runs and when the choice ended on the current
    // town (dropped then). clear drops what is returned.
    int32_t take_town_choice(bool clear);
    void week_skip();

    // The tutorial's anchors: left, top, right, bottom on screen.
    bool get_enter_firm_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_normal_speed_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_floor_buttons_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_up_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_info_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_main_menu_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;

    // "<date>   h:mm AM" of the day number and minute of the day, on the
    // 12-hour clock; the time-advance box shows the same.
    static const char* clock_text(char* out, size_t size, int32_t day, float minute);
    // "$1,234" or "-$1,234", rounded half away from zero, saturated.
    static const char* cash_text_of(char* out, size_t size, double cash);
    // "+$n", "-$n" or "$0" and the colour that goes with it.
    static const char* profit_text_of(char* out, size_t size, double profit, uint32_t& colour);

private:
    void step_hotel_or_town(int32_t d);
};
