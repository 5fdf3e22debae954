// Menu 63, the score sheet of an ended game: six scored categories with
// their measures and points, the total, the difficulty factor and the final
// score, the dates, the game and real time, and how much of the time limit
// was used. OK leads to the hall of fame when the game took a place there,
// to the main menu after a retirement, and otherwise to the question how to
// go on. While it shows, the world behind it takes neither the pointer nor
// the keys.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "screens/i_filescreen.h"

#include <cstdint>

class FinalScoreMenu : public Menu
{
public:
    static constexpr int categories = 6;

    uint32_t ok_button = 0;
    uint32_t left[categories] = {}, left_total = 0;
    uint32_t right[categories] = {}, right_total = 0;
    uint32_t time_group = 0, start_date = 0, game_time = 0, real_time = 0, end_date = 0;
    uint32_t bar_background = 0, bar = 0;
    PopupDialog popup; // the closing question
    int8_t end_by_conditions = 0;
    int8_t hall_placed = 0; // the ended game took a place in the hall of fame
    ModalHold modal;

    FinalScoreMenu();
    ~FinalScoreMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();

    // The ended game entered in the hall of fame when it was won.
    void record_hall_of_fame();

    // The difficulty factor as a whole percentage: 30 .. 170, 100 in a
    // scenario game.
    static int32_t factor_percent(int32_t difficulty, int32_t scenario);
    // The bar's width for the background width and the days used of the
    // span; the width unchanged (returned as -1) without a span.
    static int32_t bar_width(int32_t background_width, int32_t elapsed, int32_t span);

private:
    void fill_categories(float& total);
};

// A random campaign goes on after its chapter ended: a chapter before the
// last, or any chapter lost.
bool campaign_goes_on();
// The question after a game's end: the next chapter, the same one, or
// whether to keep playing.
const char* closing_question_key();
// The answer to that question: the next or same chapter, playing on, or
// the main menu.
void answer_closing_question(int answer);
