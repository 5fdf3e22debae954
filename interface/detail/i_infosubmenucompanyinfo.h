// Menu 55, the information menu's company page: the player's group on six
// pages, 0 corporate profile, 1 ranking, 2 financial statements, 3 financial
// graphs, 4 bank loans, 5 awards. Pages 0, 2, 4 and 5 follow the game every
// frame; the ranking is drawn anew each time its page is selected; the
// graphs are painted by the dialog's after-draw hook. Every name, rows
// included, takes "_1280" outside the 1024 x 768 mode.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class DialogGroup;
class Dynarr;
class Group;

#pragma pack(push, 1)
// One group of the ranking (53 bytes).
struct RankingEntry
{
    char name[33];  // at most 32 characters, zero-padded
    int32_t first;  // 0..99, the sort key
    int32_t second; // 0..9
    int32_t third;  // 0..199
    float yearly_income;
    float yearly_profit;
};
#pragma pack(pop)
static_assert(sizeof(RankingEntry) == 53, "ranking entries are 53 bytes");
static_assert(offsetof(RankingEntry, first) == 33);
static_assert(offsetof(RankingEntry, second) == 37);
static_assert(offsetof(RankingEntry, third) == 41);
static_assert(offsetof(RankingEntry, yearly_income) == 45);
static_assert(offsetof(RankingEntry, yearly_profit) == 49);

class InfoSubMenuCompanyInfoRankingListRecord : public ListRecord
{
public:
    uint32_t texts[7] = {};

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row from the menu given as context.
    void tick(void* context) override;
    void process() override {}
};

class InfoSubMenuCompanyInfoAwardsListRecord : public ListRecord
{
public:
    uint32_t texts[3] = {};

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override {}
};

class InfoSubMenuCompanyInfo : public Menu
{
public:
    static constexpr int32_t page_count = 6;
    static constexpr int32_t page_profile = 0, page_ranking = 1, page_statements = 2,
                             page_graphs = 3, page_loans = 4, page_awards = 5;
    static constexpr int32_t profile_rows = 16;
    static constexpr int32_t ranking_columns = 7;
    static constexpr int32_t statement_rows = 10, balance_rows = 7;
    static constexpr int32_t months = 12;
    static constexpr int32_t loan_days = 364, loan_points = 365;
    static constexpr int32_t amount_step = 10000;
    // The scenario flag that allows bank loans.
    static constexpr uint8_t scenario_bank_loans = 0x08;

    ScrollList ranking_list;
    float borrow_amount = 0.0f;
    float repay_amount = 0.0f;
    ScrollList awards_list;
    int8_t current_page = 0;
    std::unique_ptr<Dynarr> ranking; // RankingEntry elements

    // The frame and pages 0, 1 and 5.
    uint32_t page_buttons[page_count] = {};
    uint32_t panels[page_count] = {};
    uint32_t profile_table = 0;
    uint32_t profile_labels[profile_rows] = {}, profile_values[profile_rows] = {};
    uint32_t stars_full[5] = {}, stars_half[5] = {}, stars_blank[5] = {};
    uint32_t ranking_title_group = 0, ranking_titles[ranking_columns] = {};
    uint32_t ranking_list_group = 0, awards_list_group = 0;
    // Pages 2, 3 and 4.
    uint32_t income_group = 0, income_titles[4] = {}, income_labels[statement_rows] = {};
    uint32_t income_values[3][statement_rows] = {}; // this month, last month, this year
    uint32_t balance_group = 0, balance_labels[balance_rows] = {},
             balance_values[balance_rows] = {};
    uint32_t graph_groups[4] = {}, graph_areas[4] = {}; // revenue, profit, cash, assets
    uint32_t loan_detail_group = 0, loan_labels[4] = {}, loan_values[4] = {};
    uint32_t borrow_group = 0, borrow_text = 0, borrow_minus = 0, borrow_plus = 0,
             borrow_button = 0;
    uint32_t repay_group = 0, repay_text = 0, repay_minus = 0, repay_plus = 0, repay_button = 0;
    uint32_t loan_graph_group = 0, loan_graph = 0, loan_min_text = 0, loan_max_text = 0;

    InfoSubMenuCompanyInfo();
    ~InfoSubMenuCompanyInfo() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();

    // The page selector of the tab bar: force refills a page already shown.
    void select_page(int8_t page, bool force);
    // The page button's screen rectangle; false outside 0..5 or without the button.
    bool get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int page) const;

    // The dialog's after-draw hook: the graphs of menu 55 while it shows.
    static void draw_callback(DialogGroup& dialog);
    void draw_graphs();
    static ListRecord* make_ranking_row(Menu& list);
    static ListRecord* make_awards_row(Menu& list);

    void fill_profile();
    // Stars of a class 0..5 in half steps: full, half or blank for each of the five.
    void show_class_stars(float rating);
    void build_ranking();
    void fill_ranking_titles();
    // Entry n (1-based) copied out; false outside the entries.
    bool ranking_entry(int32_t n, RankingEntry& out) const;
    int32_t ranking_count() const;

    void fill_statements();
    void fill_loans();
    void set_borrow_amount(int32_t amount);
    void set_repay_amount(int32_t amount);
    void draw_financial_graphs();
    void draw_loan_graph();

    // The player's group; none before the game made it.
    static Group* player_group();
    // The four graphs' series of the last twelve months, oldest first (revenue, profit,
    // cash, assets), with each series' top and bottom.
    static void financial_series(const Group& g, int32_t month, int64_t (&series)[4][months],
                                 int64_t (&top)[4], int64_t (&bottom)[4]);
    // The loan balance of the last 364 days and today, oldest first; returns the axis top.
    static int64_t loan_series(const Group& g, int64_t (&values)[loan_points]);
    // The axis top for the largest loan: the next whole step of its power of ten, 1 at 0.
    static int64_t loan_axis_top(float largest);
    // The credit a group has left, never below 0.
    static float credit_left(const Group& g);

private:
    void bind_controls();
    void show_panels_of_current(bool only_when_needed);
    // The bank loans button follows the scenario's flag while one is played.
    void apply_scenario_rule();
    void process_loan_buttons();
    void refill_awards();
};
