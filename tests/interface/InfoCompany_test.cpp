// The information menu's company page on the demo pack's descriptions, with
// the player's group, firms, awards and scenario made in the test: the
// profile's figures and stars, the ranking's order and its redraws, the
// statements, the graphs' series, the loan controls and the awards list.
#include "MenuFixture.h"

#include "detail/i_infosubmenucompanyinfo.h"
#include "dialog/DialogGroup.h"
#include "en/DisplayModes.h"
#include "en/GameClock.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/AwardList.h"
#include "flow/EconomyIndex.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "ilib/Date.h"
#include "ilib/Misc.h"
#include "support/TestFirm.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// Prefix of the page's control names. name_of() and stars() put it in front, so the tests below
// name a control by its suffix alone.
constexpr const char* P = "InfoSubMenuCompanyInfo";

std::string name_of(const char* suffix)
{
    return std::string(P) + suffix;
}

// The page reads its figures from global lists, tables and the clock, so SetUp fills them and
// TearDown empties or restores them for the next test. A test changes that state first, calls
// open(), then reads the result back through the controls' names with text_of(), set_of() and
// shown().
class InfoCompanyTest : public MenuTest
{
protected:
    void SetUp() override
    {
        // Kept before the change of directory: the description file below is named by a relative
        // path, which resolves only while the demo pack's directory is current.
        saved_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
        MenuTest::SetUp();
        ASSERT_TRUE(dialog_res_sets.load_desc_file("RESOURCE\\interface\\infocompany.dlg"));
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("STD_Scroll_Space", {}, 0, 0, 792, 0);
        // A label list whose number picks one entry, counting from 1: row 1 is "Company" and row
        // 16 is "Won". The profile's value rows follow the same order, so profile(2) stands beside
        // "Hotels", profile(5) beside "Today" and profile(11) beside "Margin".
        text("ISM_04_01", "INFO_L",
             "%1j{Company|Hotels|Rooms|Staff|Today|Month|IY|PY|IM|PM|Margin|Class|Occ|Rating|Held|"
             "Won}");
        text("ISM_04_02", "RANK_T", "%1j{Place|Name|A|B|C|Income|Profit}");
        text("ISM_04_03", "IS_T", "%1j{Statement|This|Last|Year}");
        text("ISM_04_05", "BL_RT", "%1j{Loans|Interest|Left|Rate}");
        text("ISM_04_05", "BorrowA", "Borrow %1,2f");
        text("ISM_04_05", "RepayA", "Repay %1,2f");
        // The whole clock is copied here and put back in TearDown, so the fixed date below does
        // not leak into other tests.
        saved_clock_ = game_clock;
        // The game's first days: the estimates are this month's figures.
        game_clock.day = game_clock.first_day = date.to_day(2009, 1, 5);
        game_clock.month_mod12 = 0;
        // The number returned by add_new is what player() looks the group up by and what a firm's
        // group field must hold to count as the player's.
        group_list.player_group_number = group_list.add_new("Quill Hotels", "QH", 0.0f);
        economy_index.index = 6.0f;
    }
    // The menus are released while the lists and tables they show are still filled. The working
    // directory goes back last, after the base class has finished its own cleanup.
    void TearDown() override
    {
        menu_manager.release();
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        award_list.free();
        award_res.unload();
        scenario_res.unload();
        game.scenario = 0;
        clear_test_firm_rows();
        game_clock = saved_clock_;
        MenuTest::TearDown();
        std::filesystem::current_path(saved_dir_);
    }

    static InfoSubMenuCompanyInfo& page() { return set().info_sub_menu_company_info; }
    static Group& player() { return *group_list.get(group_list.player_group_number); }
    // show() goes back to page 0 and clears the offered amounts, so the page is selected after it;
    // the other order would lose the choice. The closing frame lets the controls take up their
    // texts before a test reads them.
    void open(int8_t p = 0)
    {
        menu_manager.init();
        page().show();
        page().select_page(p, true);
        frames.frame();
    }
    // Gives "?" for a control that is missing or is not a text (kind 3), which also guards the
    // cast. The mark differs from an empty text, so a test that expects "" still fails on a wrong
    // name.
    static std::string text_of(const std::string& name)
    {
        DialogObject* o = named(name.c_str());
        if (!o || o->kind != 3)
            return "?";
        return static_cast<DialogText*>(o)->get_text();
    }
    // 0 is the set of ordinary figures and 1 that of negative ones; 99 stands for a missing or
    // non-text control and matches no expected value.
    static uint32_t set_of(const std::string& name)
    {
        DialogObject* o = named(name.c_str());
        return o && o->kind == 3 ? static_cast<DialogText*>(o)->get_active_set() : 99;
    }
    // The row number is padded to two digits, so profile(5) reads the control whose name ends in
    // Row05R.
    static std::string profile(int row)
    {
        char n[120];
        std::snprintf(n, sizeof n, "CorporateProfileInfoTableTextRow%02dR", row);
        return text_of(name_of(n));
    }
    // A missing control counts as not shown, so a check for false does not prove that the control
    // exists.
    static bool shown(const std::string& name)
    {
        DialogObject* o = named(name.c_str());
        return o && o->is_shown();
    }
    // The star row as letters: F full, H half, B blank, ? when not exactly one shows.
    static std::string stars()
    {
        std::string s;
        for (int i = 1; i <= 5; ++i) {
            char f[80], h[80], b[80];
            std::snprintf(f, sizeof f, "%s_AverageDuzavClassof_Full%02d", P, i);
            std::snprintf(h, sizeof h, "%s_AverageDuzavClassof_Half%02d", P, i);
            std::snprintf(b, sizeof b, "%s_AverageDuzavClassof_Blank%02d", P, i);
            // The three bools add up to the number of pictures visible at this place. Anything but
            // 1 gives '?', which covers overlapping pictures, none at all, and names that find no
            // control.
            const int n = shown(f) + shown(h) + shown(b);
            s += n != 1 ? '?' : shown(f) ? 'F' : shown(h) ? 'H' : 'B';
        }
        return s;
    }
    // Runs a frame in which the named control is clicked.
    void click(const char* suffix)
    {
        // A failed ASSERT leaves only this helper and not the test that called it; the suffix in
        // the message tells which click found no control.
        ASSERT_TRUE(frames.click(name_of(suffix).c_str())) << suffix;
        frames.frame(2);
    }

    std::filesystem::path saved_dir_;
    GameClock saved_clock_;
};

// With no hotels and no income there is nothing to divide by, so the margin (row 11) and the
// averages (rows 13 and 14) must come out as 0% and not as an invalid number.
TEST_F(InfoCompanyTest, ACompanyWithoutHotelsShowsZerosAndNoMargin)
{
    open();
    EXPECT_EQ(text_of(name_of("CorporateProfileInfoTableTextRow01L")), "Company");
    EXPECT_EQ(text_of(name_of("CorporateProfileInfoTableTextRow16L")), "Won");
    EXPECT_EQ(profile(1), "Quill Hotels");
    EXPECT_EQ(profile(2), "0");
    EXPECT_EQ(profile(3), "0");
    EXPECT_EQ(profile(11), "0%");
    EXPECT_EQ(profile(13), "0%");
    EXPECT_EQ(profile(14), "0%");
    EXPECT_EQ(stars(), "BBBBB");
}

// Profit is income less expense, and the margin is that profit over income: 1000 - 2234 = -1234,
// and -1234 / 1000 is -123%, shown as (123%). Each figure chooses its set by itself, so the third
// case has a negative profit in set 1 beside a zero margin in set 0.
TEST_F(InfoCompanyTest, ANegativeMonthlyProfitShowsInParenthesesInTheSecondSet)
{
    struct Case
    {
        float income, expense;
        const char* profit;
        uint32_t profit_set;
        const char* margin;
        uint32_t margin_set;
    } cases[] = {
        {1000.0f, 2234.0f, "($1,234)", 1, "(123%)", 1},
        {1000.0f, 250.0f, "$750", 0, "75%", 0},
        {0.4f, 100.0f, "($100)", 1, "0%", 0}, // income rounds to 0: no margin
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profit);
        player().this_month[0] = c.income;
        player().this_month[1] = c.expense;
        // A frame alone refreshes the open profile; the page need not be selected again after the
        // group's figures change.
        frames.frame();
        EXPECT_EQ(profile(10), c.profit);
        EXPECT_EQ(set_of(name_of("CorporateProfileInfoTableTextRow10R")), c.profit_set);
        EXPECT_EQ(profile(11), c.margin);
        EXPECT_EQ(set_of(name_of("CorporateProfileInfoTableTextRow11R")), c.margin_set);
    }
}

// The two pages hold the value at different limits. The profile reaches the exact 32-bit ends,
// while the ranking stops at 2147483520 = 2^31 - 128, the largest float below 2^31, and at its
// negative. NaN becomes 0 on both.
TEST_F(InfoCompanyTest, MoneyBeyondThirtyTwoBitsIsHeldAtTheLimits)
{
    struct Case
    {
        float income;
        const char* shown;
        const char* yearly; // the ranking's whole number
    } cases[] = {
        {1e12f, "$2,147,483,647", "2147483520"},
        {-1e12f, "($2,147,483,648)", "-2147483520"},
        {NAN, "$0", "0"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        player().this_month[0] = c.income;
        player().this_year[0] = c.income;
        page().select_page(0, true);
        EXPECT_EQ(profile(9), c.shown);
        page().select_page(1, true);
        // Column 6 is "Income" in the title list. The player's group is the only one here, so the
        // first record is its own.
        EXPECT_EQ(text_of(name_of("RankingListRecordText06")), c.yearly);
    }
}

// Of the four firms, one belongs to the rival and one has type 8, which does not count as a hotel.
// Types 2 and 3 remain, giving 2 hotels and 5 + 7 = 12 guests today.
TEST_F(InfoCompanyTest, TheProfileCountsThePlayersHotelsAlone)
{
    const int32_t other = group_list.add_new("Rival", "RV", 0.0f);
    struct Firms
    {
        // Group 1 in this table is a mark for the player, exchanged for the real group number in
        // the loop.
        int32_t group, type, today;
    } firms[] = {{1, 2, 5}, {1, 3, 7}, {other, 2, 100}, {1, 8, 50}};
    for (const Firms& d : firms) {
        Firm* f = new Firm();
        f->number = firm_list.append(f);
        f->firm_row = add_test_firm_row(d.type);
        f->group = d.group == 1 ? group_list.player_group_number : d.group;
        f->guests_today_count = d.today;
    }
    open();
    EXPECT_EQ(profile(2), "2");
    EXPECT_EQ(profile(5), "12");
}

// Full stars come first, then at most one half, then blanks up to five: 3.5 gives three full, one
// half and one blank, while 4.0 gives no half.
TEST_F(InfoCompanyTest, TheClassShowsAsFullHalfAndBlankStars)
{
    open();
    const std::pair<float, const char*> cases[] = {
        {0.0f, "BBBBB"}, {0.5f, "HBBBB"}, {3.5f, "FFFHB"}, {4.0f, "FFFFB"}, {5.0f, "FFFFF"}};
    for (const auto& [rating, expected] : cases) {
        page().show_class_stars(rating);
        EXPECT_EQ(stars(), expected) << rating;
    }
}

TEST_F(InfoCompanyTest, TheRankingSortsByTheFirstFigureThenByTheNamesBytes)
{
    // More groups than first figures: ties must occur. Names with high bytes
    // sort after plain letters.
    const char* names[] = {"beta", "Alpha", "\xC4rger", "Zed", "alpha"};
    // With the player's group there are 151 entries for at most 100 first figures (0 to 99), so
    // ties are certain whatever is drawn. The names repeat after 35 groups (5 words by 7 digits),
    // so tied entries can also have equal names.
    for (int i = 0; i < 150; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "%s%d", names[i % 5], i % 7);
        group_list.add_new(n, "G", 0.0f);
    }
    // The figures are drawn at random when the ranking opens, so the seed is set before that to
    // make each run the same.
    misc.set_seed(11);
    open(1);
    ASSERT_EQ(page().ranking_count(), group_list.count());
    int ties = 0;
    RankingEntry a{}, b{};
    // Entries are numbered from 1, and each is compared with its successor, so the loop stops one
    // before the last.
    for (int32_t n = 1; n < page().ranking_count(); ++n) {
        ASSERT_TRUE(page().ranking_entry(n, a));
        ASSERT_TRUE(page().ranking_entry(n + 1, b));
        // Packed fields are read into locals: no reference binds to them.
        const int32_t first_a = a.first, first_b = b.first;
        const int32_t second = a.second, third = a.third;
        ASSERT_LE(first_a, first_b) << n;
        if (first_a == first_b) {
            ++ties;
            // strcmp compares bytes as unsigned values, so "Zed" comes before "alpha" and the name
            // starting with 0xC4 after both. Equal names give 0, which is why the check allows it.
            EXPECT_LE(std::strcmp(a.name, b.name), 0) << a.name << " " << b.name;
        }
        EXPECT_GE(first_a, 0);
        EXPECT_LT(first_a, 100);
        EXPECT_LT(second, 10);
        EXPECT_LT(third, 200);
    }
    EXPECT_GT(ties, 0);
    // Numbers just outside 1 to the count are refused; the test below relies on that to end its
    // loop over the entries.
    EXPECT_FALSE(page().ranking_entry(0, a));
    EXPECT_FALSE(page().ranking_entry(page().ranking_count() + 1, a));
    EXPECT_EQ(text_of(name_of("RankingListTitleText07")), "Profit");
    EXPECT_EQ(text_of(name_of("RankingListRecordText01")), "1");
}

// Clicking the ranking button while its page is already open must not draw again; leaving for
// another page and coming back must.
TEST_F(InfoCompanyTest, TheRankingKeepsItsFiguresOnAReclickAndDrawsNewOnesAfterLeaving)
{
    for (int i = 0; i < 20; ++i)
        group_list.add_new("G", "G", 0.0f);
    misc.set_seed(3);
    open();
    click("RankingButton");
    ASSERT_EQ(page().current_page, 1);
    // Collects the three figures of each entry in rank order. With 21 groups that is 63 numbers,
    // so two separate draws agreeing by chance is very unlikely, and the fixed seed keeps the
    // outcome steady.
    auto figures = [] {
        std::vector<int32_t> v;
        RankingEntry e{};
        for (int32_t n = 1; page().ranking_entry(n, e); ++n)
            v.insert(v.end(), {e.first, e.second, e.third});
        return v;
    };
    const std::vector<int32_t> first = figures();
    click("RankingButton");
    EXPECT_EQ(figures(), first);
    click("CorporateProfileButton");
    click("RankingButton");
    EXPECT_NE(figures(), first);
}

TEST_F(InfoCompanyTest, ThePageSelectorShowsOnePanelAndIgnoresPagesOutside)
{
    open();
    DialogGroup* g = nullptr;
    ASSERT_TRUE(dialog_manager.find_group(page().dialog, g));
    EXPECT_EQ(g->draw_hook, &InfoSubMenuCompanyInfo::draw_callback) << "the graphs' painter";
    // Listed in page order: the index here is the number given to select_page.
    const char* panels[] = {"CorporateProfilePanelGroup",    "RankingPanelGroup",
                            "FinancialStatementsPanelGroup", "FinancialGraphsPanelGroup",
                            "BankLoansPanelGroup",           "AwardsPanelGroup"};
    // Page 4 comes last on purpose, since the refused numbers below must leave that page current.
    for (int p : {3, 5, 0, 4}) {
        page().select_page(static_cast<int8_t>(p), false);
        for (int q = 0; q < 6; ++q)
            EXPECT_EQ(shown(name_of(panels[q])), q == p) << p << " " << q;
    }
    for (int p : {6, -1, 100}) {
        page().select_page(static_cast<int8_t>(p), true);
        EXPECT_EQ(page().current_page, 4);
    }
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The valid tabs run from 0 to 5, and both neighbours of that range are refused.
    const std::pair<int, bool> rects[] = {{0, true}, {4, true}, {5, true}, {6, false}, {-1, false}};
    for (const auto& [p, found] : rects)
        EXPECT_EQ(page().get_tab_rect(x1, y1, x2, y2, p), found) << p;
    ASSERT_TRUE(page().get_tab_rect(x1, y1, x2, y2, 4));
    EXPECT_LT(x1, x2);
    EXPECT_LT(y1, y2);

    // A set amount and a page other than 0 are in place here, so the checks after show() prove
    // that it clears both.
    page().borrow_amount = 10000.0f;
    page().show();
    EXPECT_EQ(page().current_page, 0);
    EXPECT_EQ(page().borrow_amount, 0.0f);

    frames.key(0x01);
    frames.frame();
    EXPECT_FALSE(page().is_visible());
}

// The sums are made from the unrounded figures. The costs are 200 + 300.4 + 50 + 25 = 575.4, shown
// as ($575); 1250.6 - 575.4 = 675.2 gives $675, where the rounded figures would give 1251 - 575 =
// 676. Less 10 of interest, the result is $665.
TEST_F(InfoCompanyTest, TheStatementsSumTheCostsAndShowNegativesInTheSecondSet)
{
    text("ISM_04_03", "IS_RT",
         "%1j{Income|Running|Wages|Training|Ads|Removal|Costs|Operating|Interest|Result}");
    Group& g = player();
    const float month[9] = {1250.6f, 200.0f, 300.4f, 50.0f, 25.0f, 0.0f, 0.0f, 0.0f, 10.0f};
    std::memcpy(g.this_month, month, sizeof month);
    g.this_year[0] = 5000.0f;
    // The first three accounts add up to the balance sheet's $6,000 in row 1 and the fourth is the
    // loan of $7,000, so row 7 is their difference, -1,000.
    g.accounts[0] = 1000.0f;
    g.accounts[1] = 2000.0f;
    g.accounts[2] = 3000.0f;
    g.accounts[3] = 7000.0f;
    open(2);
    // Column 1 holds the row names, 2 this month, 3 last month and 4 this year.
    auto cell = [](int col, int row) {
        char n[120];
        std::snprintf(n, sizeof n, "FinancialStatementsIncomeStatementCol%02dRow%02dText", col,
                      row);
        return name_of(n);
    };
    // Rows 2 and 3 do not follow the array's order: row 2 shows this_month[2] (300.4) and row 3
    // shows this_month[1] (200).
    const std::pair<int, const char*> this_month[] = {
        {1, "$1,251"}, {2, "($300)"}, {3, "($200)"}, {7, "($575)"},
        {8, "$675"},   {9, "($10)"},  {10, "$665"},
    };
    for (const auto& [row, expected] : this_month) {
        EXPECT_EQ(text_of(cell(2, row)), expected) << row;
        EXPECT_EQ(set_of(cell(2, row)), expected[0] == '(' ? 1u : 0u) << row;
    }
    EXPECT_EQ(text_of(cell(1, 10)), "Result");
    EXPECT_EQ(text_of(cell(3, 1)), "$0");
    EXPECT_EQ(text_of(cell(4, 1)), "$5,000");
    auto balance = [](int row) {
        char n[120];
        std::snprintf(n, sizeof n, "FinancialStatementsBalanceSheetCol02Row%02dText", row);
        return name_of(n);
    };
    EXPECT_EQ(text_of(balance(1)), "$6,000");
    EXPECT_EQ(text_of(balance(6)), "$7,000");
    EXPECT_EQ(text_of(balance(7)), "($1,000)");
    EXPECT_EQ(set_of(balance(7)), 1u);
}

// Each series runs from the oldest month at 0 to the current one at 11. Series 0 is income, series
// 1 income less expense (5000 - 7000 = -2000) and series 2 the cash.
TEST_F(InfoCompanyTest, TheFirstMonthShowsElevenEmptyMonthsAndTheCurrentOneLast)
{
    Group& g = player();
    const int32_t m = 4;
    g.income_by_month[m] = 5000.0f;
    g.expense_by_month[m] = 7000.0f;
    g.cash = 1500.0f;
    int64_t series[4][12], top[4], bottom[4];
    InfoSubMenuCompanyInfo::financial_series(g, m, series, top, bottom);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(series[0][i], 0) << i;
        EXPECT_EQ(series[1][i], 0) << i;
    }
    EXPECT_EQ(series[0][11], 5000);
    EXPECT_EQ(series[1][11], -2000);
    EXPECT_EQ(series[2][11], 1500);
    EXPECT_EQ(top[0], 5000);
    // The range always includes 0: the bottom is 0 when no value is negative, and the top is at
    // least 1, so even an all-zero series has a span to be drawn on.
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(top[1], 1) << "a series without a positive value spans up to 1";
    EXPECT_EQ(bottom[1], -2000);
    EXPECT_EQ(top[3], 1);
    EXPECT_EQ(bottom[3], 0);
    // The month before the current one is the slot before it, round the year.
    g.income_by_month[11] = 300.0f;
    // With month 0 current, column 10 steps back over the start of the array to slot 11, where the
    // 300 was put.
    InfoSubMenuCompanyInfo::financial_series(g, 0, series, top, bottom);
    EXPECT_EQ(series[0][10], 300);
    // Graph areas are painted without complaint on both pages.
    open(3);
    page().draw_graphs();
    page().select_page(4, false);
    page().draw_graphs();
}

// The largest loan is rounded up to a whole multiple of its own power of ten: 2,340,000 goes to
// 3,000,000 and 99 to 100, while an exact 500,000 stays. Zero, negative, NaN and fractional values
// below 1 give 1, and a huge value stops at the 32-bit limit.
TEST_F(InfoCompanyTest, TheLoanAxisEndsAtTheNextStepOfItsPowerOfTen)
{
    const std::pair<float, int64_t> cases[] = {
        {2340000.0f, 3000000}, {500000.0f, 500000}, {0.0f, 1}, {0.4f, 1},         {1.0f, 1},
        {99.0f, 100},          {-50.0f, 1},         {NAN, 1},  {1e30f, INT32_MAX}};
    for (const auto& [largest, top] : cases)
        EXPECT_EQ(InfoSubMenuCompanyInfo::loan_axis_top(largest), top) << largest;
}

// The ring holds 364 past days and the index points at the oldest. Reading from slot 10,
// values[363] is slot (10 + 363) mod 364 = 9, which is yesterday, and today's loan from
// accounts[3] is added as values[364]. The returned axis top for 333 is 400.
TEST_F(InfoCompanyTest, TheLoanGraphReadsTheRingFromItsOldestDay)
{
    Group& g = player();
    g.loan_history_index = 10;
    g.loan_history[10] = 111.0f; // the oldest
    g.loan_history[9] = 222.0f;  // yesterday
    g.accounts[3] = 333.0f;
    int64_t values[365];
    EXPECT_EQ(InfoSubMenuCompanyInfo::loan_series(g, values), 400);
    EXPECT_EQ(values[0], 111);
    EXPECT_EQ(values[363], 222);
    EXPECT_EQ(values[364], 333);
    // A position a damaged save brought in is read as a valid one.
    g.loan_history_index = -1;
    EXPECT_EQ(InfoSubMenuCompanyInfo::loan_series(g, values), 400);
    EXPECT_EQ(values[0], 0);
    // One full turn of 364 past slot 10 reads the same slot, so the oldest value is 111 again.
    g.loan_history_index = 364 + 10;
    InfoSubMenuCompanyInfo::loan_series(g, values);
    EXPECT_EQ(values[0], 111);

    // No loan at all: the axis reads $0 to $1.
    g.loan_history_index = 0;
    std::memset(g.loan_history, 0, sizeof g.loan_history);
    g.accounts[3] = 0.0f;
    open(4);
    page().draw_graphs();
    EXPECT_EQ(text_of(name_of("BankLoansGraph_MinValue")), "$0");
    EXPECT_EQ(text_of(name_of("BankLoansGraph_MaxValue")), "$1");
}

// The offer moves in steps of 10,000 and a step is refused when the new offer would exceed the
// credit left. Borrowing itself takes the smaller of the offer and the credit left: first 20,000,
// then only 5,000 of the same 20,000 offer, which fills the limit of 25,000.
TEST_F(InfoCompanyTest, BorrowingStepsWithinTheCreditLeftAndBorrowsWhatIsLeft)
{
    Group& g = player();
    g.credit_limit = 25000.0f;
    open(4);
    click("BankLoansBorrowButtonPlus");
    click("BankLoansBorrowButtonPlus");
    EXPECT_EQ(page().borrow_amount, 20000.0f);
    click("BankLoansBorrowButtonPlus");
    EXPECT_EQ(page().borrow_amount, 20000.0f) << "30,000 is above the credit left";
    EXPECT_EQ(text_of(name_of("BankLoansBorrowAmountText")), "Borrow $20,000");

    // Taken before the first borrowing, so both later checks measure the total added to the cash.
    const float cash = g.cash;
    click("BankLoansBorrowButton");
    EXPECT_EQ(g.cash, cash + 20000.0f);
    EXPECT_EQ(g.accounts[3], 20000.0f);
    EXPECT_EQ(InfoSubMenuCompanyInfo::credit_left(g), 5000.0f);
    // Borrowing leaves the offer as it was, even though only 5,000 of credit remains.
    EXPECT_EQ(page().borrow_amount, 20000.0f);
    EXPECT_EQ(text_of(name_of("BankLoansBorrowAmountText")), "Borrow $20,000");
    EXPECT_EQ(text_of(name_of("BankLoansDetailRow03Col02Text")), "$5,000");
    click("BankLoansBorrowButton");
    EXPECT_EQ(g.accounts[3], 25000.0f);
    EXPECT_EQ(g.cash, cash + 25000.0f);

    // The offer of 20,000 is above the credit left now: each step from it is refused too.
    click("BankLoansBorrowButtonMinus");
    // Minus would lead to 10,000, still above the 0 left, so the offer stays at 20,000.
    EXPECT_EQ(page().borrow_amount, 20000.0f);
    // A new show offers 0, and with nothing left Plus is refused.
    page().show();
    page().select_page(4, false);
    click("BankLoansBorrowButtonPlus");
    EXPECT_EQ(page().borrow_amount, 0.0f);
    // A zero amount is written with cents, unlike the whole thousands above.
    EXPECT_EQ(text_of(name_of("BankLoansBorrowAmountText")), "Borrow $0.00");
    EXPECT_EQ(text_of(name_of("BankLoansDetailRow01Col01Text")), "Loans");
    EXPECT_EQ(text_of(name_of("BankLoansDetailRow01Col02Text")), "$25,000");
}

// The offer may step up to 10,000 without any cash, because the cash limit applies only when
// repaying. With no cash the loan stays at 50,000; with 4,000 it falls to 46,000 and the cash ends
// at 0, not below.
TEST_F(InfoCompanyTest, RepayingWithoutCashRepaysNothing)
{
    Group& g = player();
    g.credit_limit = 100000.0f;
    g.accounts[3] = 50000.0f;
    // The cash is kept both in its own field and in the first account, so the test sets the two
    // together.
    g.cash = g.accounts[0] = 0.0f;
    open(4);
    click("BankLoansRepayButtonPlus");
    EXPECT_EQ(page().repay_amount, 10000.0f);
    click("BankLoansRepayButton");
    EXPECT_EQ(g.accounts[3], 50000.0f);
    g.cash = g.accounts[0] = 4000.0f;
    click("BankLoansRepayButton");
    EXPECT_EQ(g.accounts[3], 46000.0f) << "at most the cash";
    EXPECT_EQ(g.cash, 0.0f);
}

TEST_F(InfoCompanyTest, HeldStepButtonsStepInEveryFrame)
{
    // The limit is far above what these few frames can reach, so no step is refused for lack of
    // credit.
    player().credit_limit = 1000000.0f;
    open(4);
    ASSERT_TRUE(frames.hold(name_of("BankLoansBorrowButtonPlus").c_str()));
    frames.frame();
    frames.skip(300);
    frames.frame(5);
    frames.release();
    frames.frame();
    // Five held frames at 10,000 each give at least 50,000. The press itself may add steps, so the
    // exact total is left open and the remainder check only asks for whole steps.
    EXPECT_GE(page().borrow_amount, 50000.0f);
    EXPECT_EQ(std::fmod(page().borrow_amount, 10000.0f), 0.0f);
}

// Bit 0x08 of the permissions alone decides: 0x08 turns the button on, and 0xF7, which has the
// other seven bits set, leaves it off.
TEST_F(InfoCompanyTest, AScenarioWithoutLoansKeepsTheLoansButtonOffInEveryFrame)
{
    struct Case
    {
        uint8_t permissions;
        bool enabled;
    } cases[] = {{0x00, false}, {0x08, true}, {0xF7, false}};
    for (const Case& c : cases) {
        scenario_with(c.permissions);
        open();
        DialogObject* b = named(name_of("BankLoansButton").c_str());
        ASSERT_TRUE(b);
        EXPECT_EQ(b->is_enabled(), c.enabled) << int(c.permissions);
        // The state is checked again after more frames, since the page's regular updates must not
        // turn the button back on.
        frames.frame(3);
        EXPECT_EQ(b->is_enabled(), c.enabled) << "after the page buttons' show";
        // Released in each round, so that the next open() sets the menus up again under the new
        // scenario.
        menu_manager.release();
    }
}

TEST_F(InfoCompanyTest, TheAwardsListShowsEachAwardWithItsTextsAndDay)
{
    // Builds an award table with a single row in memory, so that award type 1 is this row. The
    // second text is filled to prove that the list shows only the first and third.
    award_res.unload();
    award_res.open();
    award_res.loaded = 1;
    auto* row = reinterpret_cast<AwardRow*>(award_res.append(nullptr, 0, 0));
    std::snprintf(row->text1, sizeof row->text1, "Best Lobby");
    std::snprintf(row->text2, sizeof row->text2, "unused");
    std::snprintf(row->text3, sizeof row->text3, "For a lobby guests loved");
    award_list.init();
    const DateWords saved_words = date_words;
    // Replaces the date wording with plain numbers, so the check does not depend on a language.
    // The buffer is static because the caller receives a pointer to it after the call; the next
    // call overwrites it.
    date_words.date_text = [](int32_t form, int32_t d, int32_t m, int32_t y) -> const char* {
        static char t[40];
        std::snprintf(t, sizeof t, "%d:%02d.%02d.%d", form, d, m, y);
        return t;
    };
    open(5);
    EXPECT_EQ(page().awards_list.row_count(), 0);
    // Added while the page is open: the list takes in the new row at the next frame. The award
    // carries the clock's current day, 5 January 2009.
    ASSERT_EQ(award_list.add(1), 1);
    frames.frame();
    EXPECT_EQ(page().awards_list.row_count(), 1);
    EXPECT_EQ(text_of(name_of("AwardsListRecordText01")), "Best Lobby");
    EXPECT_EQ(text_of(name_of("AwardsListRecordText02")), "For a lobby guests loved");
    EXPECT_EQ(text_of(name_of("AwardsListRecordText03")), "1:05.01.2009");
    date_words = saved_words;
    ASSERT_EQ(award_list.add(1), 2);
    page().select_page(0, false);
    frames.frame();
    // The same type won twice counts twice in the "Won" row.
    EXPECT_EQ(profile(16), "2");
    // A type the table lacks (a save from another pack) shows empty texts.
    award_res.unload();
    page().select_page(5, false);
    frames.frame();
    EXPECT_EQ(text_of(name_of("AwardsListRecordText01")), "");
    EXPECT_EQ(text_of(name_of("AwardsListRecordText02")), "");
}

TEST_F(InfoCompanyTest, TheLargeLayoutFindsItsSuffixedControls)
{
    display_modes.select(3);
    ASSERT_TRUE(Menu::large_layout());
    menu_manager.init();
    EXPECT_NE(page().dialog, 0u);
    // A handle of 0 means that the control was not found, so these checks prove that the names
    // resolve in this layout.
    for (uint32_t b : page().page_buttons)
        EXPECT_NE(b, 0u);
    EXPECT_NE(page().loan_graph, 0u);
    EXPECT_NE(page().stars_blank[4], 0u);
    EXPECT_NE(page().graph_areas[3], 0u);
    // The lists find their moving space under its one name.
    page().show();
    page().select_page(1, false);
    EXPECT_EQ(page().ranking_list.row_count(), 1);
    // In the large layout the control's name ends in _1280. The one record is the player's group,
    // the only one in the list.
    EXPECT_EQ(text_of(name_of("RankingListRecordText02_1280")), "Quill Hotels");
    menu_manager.release();
    // Selects mode 2 again, since this fixture's TearDown does not touch the display mode; the
    // menus built for the large layout are released first.
    display_modes.select(2);
}

} // namespace
