// Menu 56, the information menu's score and goals, on three pages: the six
// score categories with their total and a graph of the score's history; the
// game's dates, time played, time-limit bar and its main and side goals; the
// description of the scenario or sandbox played. Pages 0 and 1 are computed
// again every frame while shown.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <memory>

class DialogGroup;
class Dynarr;
class InfoSubMenuScoreAndGoal;
struct GameGoal;

class InfoSubMenuScoreAndGoalGoalsGoalRecord : public ListRecord
{
public:
    InfoSubMenuScoreAndGoal* owner = nullptr;
    uint32_t texts[5] = {}; // name, target, current value, achieved, reward points

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the owning menu.
    void tick(void* context) override;
    void process() override {}
};

class InfoSubMenuScoreAndGoal : public Menu
{
public:
    static constexpr int page_count = 3;
    static constexpr int categories = 6;
    // Goal numbers below this are main goals, the others side goals.
    static constexpr int32_t side_goal_base = 8;

    ScrollList main_goals;
    ScrollList side_goals;
    // The goal numbers of the list being filled.
    std::unique_ptr<Dynarr> goal_list;
    int8_t current_page = 0;

    uint32_t page_buttons[page_count] = {};
    uint32_t page_groups[page_count] = {};
    uint32_t score_texts = 0;
    uint32_t label_lines[categories] = {};
    uint32_t score_lines[categories] = {};
    uint32_t total_label = 0, total_score = 0;
    uint32_t graph_frame = 0, graph = 0;
    uint32_t main_goals_group = 0, side_goals_group = 0;
    uint32_t time_group = 0, time_bar = 0, time_bar_fill = 0;
    uint32_t start_label = 0, start_date = 0, end_label = 0, end_date = 0;
    uint32_t game_time = 0, real_time = 0;
    uint32_t picture = 0, description = 0, title = 0;

    InfoSubMenuScoreAndGoal();
    ~InfoSubMenuScoreAndGoal() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override { Menu::hide(); }
    void update();

    // Fills a page 0..2 when it changes or when forced, then shows its group.
    void select_page(int8_t page, bool force);
    // The page button's screen rectangle while it is found and active.
    bool get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int n) const;

    // The goal of a goal number; none past the record's counts.
    static const GameGoal* goal_of(int32_t number);
    // The goal number at entry n (1-based) of the list; -1 outside.
    int32_t goal_at(int32_t n) const;
    // The graph's 52 values (the history and the current total, times 100)
    // and its range; the number of values.
    static int32_t score_graph(int64_t (&values)[52], int64_t& top, int64_t& bottom);
    // The blue bar's width for a bar frame of width w; false when the bar
    // keeps its size (no time limit after the start).
    static bool time_bar_width(int32_t w, int32_t& out);

    static ListRecord* make_goal_row(Menu& list);
    static void draw_callback(DialogGroup& group);

private:
    void fill_score();
    void fill_goals();
    void fill_description();
    void draw_graph();
};
