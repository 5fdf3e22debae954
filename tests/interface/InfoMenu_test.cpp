// The information menu's tab bar on a dialog store made in the test: which
// sub-menu each tab and opener shows, the page it reopens, the hotel details
// tab without a floor, the scenario's market research switch, the modal count,
// and the area graph's columns.
#include "MenuFixture.h"

#include "detail/i_detailsupplier.h"
#include "detail/i_infomenu.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "support/TestFloor.h"
#include "world/WorldView.h"

#include <array>
#include <vector>

namespace {

using namespace menu_test;

// A button's place here is its tab number, and tab n belongs to menu 52 + n. Reordering the names
// would break every test that speaks of tabs by number.
constexpr const char* tab_buttons[] = {
    "InfoMenuDuzavListButton",   "InfoMenuDuzavComparisonButton", "InfoMenuDuzavDetailsButton",
    "InfoMenuCompanyInfoButton", "InfoMenuScoreAndGoalButton",    "InfoMenuMarketreSearchButton",
    "InfoMenuSecretItemButton",
};
// Keyboard scan codes of Escape and F1. Both close the bar, so the tests of closing use one or the
// other.
constexpr int scan_escape = 0x01;
constexpr int scan_f1 = 0x3b;

// Builds the bar and its seven sub-menus as bare dialogs, so that tests watch only visibility,
// enabled state and page numbers. The focus floor, the scenario and the menus are globals, and
// each test must hand them back as it found them.
class InfoMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        saved_focus_ = world_view.focus_floor;
        // Zero means no floor is looked at. Tests that need one call look_at_a_floor().
        world_view.focus_floor = 0;
        group("MainDummy", {}, 0, 0, 1024, 768);
        DialogDesc& bar = group("InfoMenu", {}, 0, 0, 1024, 60);
        int32_t x = 0;
        // Buttons stand 130 apart, so tab n starts at x = 130 * n. The rectangle test relies on
        // this when it expects tab 3 at 390.
        for (const char* b : tab_buttons) {
            add(1, b, x, 10, 120, 40);
            bar.add_child(dialog_res_sets.intern(b));
            x += 130;
        }
        // The seven sub-menu groups take their names from the game's own screen table, so the
        // menus find their dialogs without the names being repeated here.
        for (int n = 52; n <= 58; ++n)
            group(screen_descriptions()[static_cast<size_t>(index_of(n))].second, {}, 0, 60, 1024,
                  700);
    }
    void TearDown() override
    {
        // Menus go first, while the floor they were opened on still exists. Only then is the floor
        // list emptied and the focus put back.
        menu_manager.release();
        floor_list.free();
        world_view.focus_floor = saved_focus_;
        // Undoes scenario_with(), which only some tests call. A scenario left set would switch the
        // tab buttons of the next test.
        game.scenario = 0;
        scenario_res.unload();
        MenuTest::TearDown();
    }
    static int index_of(int menu)
    {
        const auto& d = screen_descriptions();
        for (size_t i = 0; i < d.size(); ++i)
            if (d[i].first == menu)
                return static_cast<int>(i);
        // A number missing from the table gives the first entry, not an error, so ask only for
        // menus that are in it.
        return 0;
    }
    // A floor of firm 7 that the player looks at.
    void look_at_a_floor()
    {
        Floor* f = new Floor();
        f->firm = 7;
        // The focus takes the number that add_test_floor returns, so the floor must be in the list
        // before it can be looked at.
        world_view.focus_floor = add_test_floor(f);
    }
    static InfoMenu& bar() { return set().info_menu; }
    // The pointer is used unchecked, so the tab must be 0 to 6 and the menus must already be made
    // by menu_manager.init().
    static Menu& sub(int tab)
    {
        Menu* m = nullptr;
        menu_manager.get_menu(52 + tab, m);
        return *m;
    }
    // The tabs whose sub-menu is visible.
    static std::vector<int> shown_tabs()
    {
        // Collecting all visible tabs lets one comparison prove two things: the expected sub-menu
        // is shown and no other one is. An empty list means that all are hidden.
        std::vector<int> tabs;
        for (int t = 0; t < 7; ++t)
            if (sub(t).is_visible())
                tabs.push_back(t);
        return tabs;
    }
    void close_with(int scan)
    {
        // The key only takes effect when a frame is run, so both steps belong together.
        frames.key(scan);
        frames.frame();
    }

    int32_t saved_focus_ = 0;
};

TEST_F(InfoMenuTest, WithoutAFloorItOpensOnTheCompanyAndTheDetailsTabIsDisabledAndInert)
{
    menu_manager.init();
    menu_manager.show_menu(51);
    frames.frame();
    // With no floor the bar falls back to tab 3, the company, because tab 2 would have no firm to
    // show.
    EXPECT_EQ(shown_tabs(), std::vector<int>{3});
    EXPECT_EQ(bar().current_tab, 3);
    EXPECT_FALSE(named("InfoMenuDuzavDetailsButton")->is_enabled());
    // Clicking a disabled button reports nothing; select it by hand to test the process guard.
    named("InfoMenuDuzavDetailsButton")->enable();
    ASSERT_TRUE(frames.click("InfoMenuDuzavDetailsButton"));
    frames.frame();
    // The click arrived, yet tab 3 stays: the bar checks for a current firm itself and does not
    // rely on the button being disabled.
    EXPECT_EQ(shown_tabs(), std::vector<int>{3}) << "no current firm, no details";
    ASSERT_TRUE(frames.click("InfoMenuScoreAndGoalButton"));
    frames.frame();
    EXPECT_EQ(shown_tabs(), std::vector<int>{4});

    look_at_a_floor();
    // The button is enabled by the running frame, without the bar being shown again.
    frames.frame();
    EXPECT_TRUE(named("InfoMenuDuzavDetailsButton")->is_enabled());
    ASSERT_TRUE(frames.click("InfoMenuDuzavDetailsButton"));
    frames.frame();
    EXPECT_EQ(shown_tabs(), std::vector<int>{2});
}

TEST_F(InfoMenuTest, ItReopensTheSubMenuAndPageItWasClosedOn)
{
    menu_manager.init();
    menu_manager.show_menu(51);
    // Tab 4 with page 2 differs from the defaults on both counts, so a memory that was never
    // written cannot pass.
    bar().select_tab(4);
    set().info_sub_menu_score_and_goal.select_page(2, true);
    close_with(scan_escape);
    EXPECT_FALSE(bar().is_visible());
    EXPECT_EQ(shown_tabs(), std::vector<int>{});
    EXPECT_EQ(bar().remembered_tab, 4);
    EXPECT_EQ(bar().remembered_page, 2);

    set().info_sub_menu_score_and_goal.select_page(0, true);
    // The page was set to 0 while the bar was closed, so finding 2 again shows that opening
    // restores it.
    menu_manager.show_menu(51);
    EXPECT_EQ(shown_tabs(), std::vector<int>{4});
    EXPECT_EQ(set().info_sub_menu_score_and_goal.current_page, 2);

    // The hotel list is never remembered: the earlier memory stays.
    bar().select_tab(0);
    close_with(scan_f1);
    menu_manager.show_menu(51);
    EXPECT_EQ(shown_tabs(), std::vector<int>{4});
    EXPECT_EQ(set().info_sub_menu_score_and_goal.current_page, 2);
}

TEST_F(InfoMenuTest, TheDetailsTabIsForgottenOnceNoFloorIsLookedAt)
{
    look_at_a_floor();
    menu_manager.init();
    menu_manager.show_menu(51);
    // With a floor in focus and nothing remembered yet, the first opening goes to the details.
    EXPECT_EQ(shown_tabs(), std::vector<int>{2});
    set().info_sub_menu_duzav_details.select_page(3, true);
    close_with(scan_escape);
    EXPECT_EQ(bar().remembered_tab, 2);
    EXPECT_EQ(bar().remembered_page, 3);

    // The remembered tab 2 is now unusable. Opening falls back to tab 3 and resets both memories
    // to -1, so looking at a floor later does not bring page 3 back.
    world_view.focus_floor = 0;
    menu_manager.show_menu(51);
    EXPECT_EQ(shown_tabs(), std::vector<int>{3});
    EXPECT_EQ(bar().remembered_tab, -1);
    EXPECT_EQ(bar().remembered_page, -1);
}

TEST_F(InfoMenuTest, TheCompanyTabHandsTheDetailsTheCurrentFirm)
{
    look_at_a_floor();
    menu_manager.init();
    menu_manager.show_menu(51);
    set().info_sub_menu_duzav_details.firm_number = 0;
    // The firm number was cleared just before, so the 7 can only come from this switch to the
    // company tab.
    bar().select_tab(3);
    EXPECT_EQ(set().info_sub_menu_duzav_details.firm_number, 7);
}

TEST_F(InfoMenuTest, ATabOutsideTheBarHidesEverySubMenuAndKeepsTheCurrentTab)
{
    menu_manager.init();
    menu_manager.show_menu(51);
    bar().select_tab(5);
    // One past the last tab, one before the first, and the two limits of int8_t.
    for (int t : {7, -1, 127, -128}) {
        // Selected again each time, because the previous bad tab hid everything and the check
        // needs something visible to hide.
        bar().select_tab(5);
        bar().select_tab(static_cast<int8_t>(t));
        EXPECT_EQ(shown_tabs(), std::vector<int>{}) << t;
        EXPECT_EQ(bar().current_tab, 5) << t;
    }
}

TEST_F(InfoMenuTest, OpeningAndClosingLeavesTheModalCountWhereItWas)
{
    menu_manager.init();
    // Starting from 1 instead of 0 shows that the bar adds and removes its own share and does not
    // overwrite the count.
    game_sys.modal_menus = 1; // another window's
    // Made again and hidden, as the menu set does: a new menu counts as visible.
    bar().create(0);
    EXPECT_TRUE(bar().is_visible());
    bar().hide();
    EXPECT_EQ(game_sys.modal_menus, 1) << "creating the menu hidden takes no count";
    for (int scan : {scan_escape, scan_f1}) {
        menu_manager.show_menu(51);
        EXPECT_EQ(game_sys.modal_menus, 2);
        menu_manager.show_menu(51);
        EXPECT_EQ(game_sys.modal_menus, 2) << "a second show counts once";
        close_with(scan);
        EXPECT_FALSE(bar().is_visible());
        EXPECT_EQ(game_sys.modal_menus, 1);
        // The closing key is consumed, so nothing else can act on it in the same frame.
        EXPECT_EQ(input.ev_char, 0);
    }
    bar().hide();
    EXPECT_EQ(game_sys.modal_menus, 1) << "a hidden menu lowers nothing";
    // Released open, as on a display-mode change, and made again.
    menu_manager.show_menu(51);
    menu_manager.release();
    EXPECT_EQ(game_sys.modal_menus, 1) << "a release while open gives its count back";
    menu_manager.init();
    menu_manager.show_menu(51);
    // One for the other window and one for the bar: had the release kept its count, this would be
    // 3.
    EXPECT_EQ(game_sys.modal_menus, 2);
    bar().hide();
    EXPECT_EQ(game_sys.modal_menus, 1);
}

TEST_F(InfoMenuTest, TheOpenersShowTheirTabAndPage)
{
    look_at_a_floor();
    menu_manager.init();
    struct Case
    {
        // Member pointers let one loop drive all the openers. Pages differ between the a and b
        // variants of the same tab.
        void (InfoMenu::*open)();
        int tab;
        int page;
    } cases[] = {
        {&InfoMenu::open_duzav_details_a, 2, 1},  {&InfoMenu::open_duzav_details_b, 2, 4},
        {&InfoMenu::open_company_info, 3, 5},     {&InfoMenu::open_score_and_goal_a, 4, 1},
        {&InfoMenu::open_score_and_goal_b, 4, 0}, {&InfoMenu::open_market_research, 5, 0},
        {&InfoMenu::open_secret_item, 6, 0},
    };
    auto page_of = [](int tab) -> int {
        MenuSet& s = set();
        const std::array<int, 5> pages = {
            s.info_sub_menu_duzav_details.current_page, s.info_sub_menu_company_info.current_page,
            s.info_sub_menu_score_and_goal.current_page,
            s.info_sub_menu_market_research.current_page, s.info_sub_menu_secret_item.current_page};
        // The array starts at tab 2, so tab 6 reads index 4. Tabs 0 and 1 have no page here and
        // must not be passed.
        return pages[static_cast<size_t>(tab - 2)];
    };
    // The bar is not closed between openers, so each must replace the previous sub-menu, and the
    // modal count must stay 1 through all seven.
    for (const Case& c : cases) {
        (bar().*c.open)();
        EXPECT_TRUE(bar().is_visible());
        EXPECT_EQ(shown_tabs(), std::vector<int>{c.tab});
        EXPECT_EQ(page_of(c.tab), c.page) << c.tab;
        EXPECT_EQ(game_sys.modal_menus, 1);
    }
    bar().hide();
    EXPECT_EQ(game_sys.modal_menus, 0);
}

// The game's keys reach the bar through the detail services.
TEST_F(InfoMenuTest, TheGamesOpenersReachTheBarThroughTheDetailServices)
{
    look_at_a_floor();
    menu_manager.init();
    struct Case
    {
        void (DetailSupplier::*open)();
        int tab;
    } cases[] = {
        {&DetailSupplier::info_menu_open_score_and_goal_a, 4},
        {&DetailSupplier::info_menu_open_score_and_goal_b, 4},
        {&DetailSupplier::info_menu_open_duzav_details_a, 2},
        {&DetailSupplier::info_menu_open_market_research, 5},
    };
    // Same check one level higher: the calls go through detail_supplier, and the bar must end up
    // on the same tabs.
    for (const Case& c : cases) {
        (detail_supplier.*c.open)();
        EXPECT_TRUE(bar().is_visible());
        EXPECT_EQ(shown_tabs(), std::vector<int>{c.tab});
    }
    bar().hide();
    EXPECT_EQ(game_sys.modal_menus, 0);
}

TEST_F(InfoMenuTest, AScenarioWithoutMarketResearchDisablesItsTabAndF10)
{
    menu_manager.init();
    // Disabled by hand to tell "left alone" from "enabled": without a scenario, opening the bar
    // must not touch it.
    named("InfoMenuMarketreSearchButton")->disable();
    menu_manager.show_menu(51);
    EXPECT_FALSE(named("InfoMenuMarketreSearchButton")->is_enabled())
        << "without a scenario the dialog's state stays";
    EXPECT_TRUE(named("InfoMenuSecretItemButton")->is_enabled());
    bar().hide();

    struct Case
    {
        uint8_t permissions;
        bool research, secret;
    } cases[] = {
        {0x00, false, false}, {0x20, true, false}, {0x40, false, true}, {0x60, true, true}};
    for (const Case& c : cases) {
        scenario_with(c.permissions);
        bar().open_market_research();
        // Without the permission the opener does nothing at all, so the bar stays hidden. It is
        // then opened through menu 51, so that the button states can still be checked.
        EXPECT_EQ(bar().is_visible(), c.research) << int(c.permissions);
        if (c.research)
            EXPECT_EQ(shown_tabs(), std::vector<int>{5});
        else
            menu_manager.show_menu(51);
        EXPECT_EQ(named("InfoMenuMarketreSearchButton")->is_enabled(), c.research);
        EXPECT_EQ(named("InfoMenuSecretItemButton")->is_enabled(), c.secret);
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        EXPECT_EQ(bar().get_tab_rect(x1, y1, x2, y2, 5), c.research);
        bar().hide();
    }
}

TEST_F(InfoMenuTest, TabRectanglesAreThoseOfActiveButtonsOnly)
{
    menu_manager.init();
    menu_manager.show_menu(51);
    frames.frame();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(bar().get_tab_rect(x1, y1, x2, y2, 3));
    // 3 * 130, since the bar itself stands at 0, 0.
    EXPECT_EQ(x1, 390);
    EXPECT_EQ(y1, 10);
    for (int t : {-1, 7})
        EXPECT_FALSE(bar().get_tab_rect(x1, y1, x2, y2, t)) << t;
    EXPECT_FALSE(bar().get_tab_rect(x1, y1, x2, y2, 2)) << "disabled without a floor";
    bar().hide();
    EXPECT_FALSE(bar().get_tab_rect(x1, y1, x2, y2, 3)) << "hidden";
}

TEST(AreaGraphTest, ColumnsRiseFromTheZeroLineToTheirValues)
{
    std::vector<AreaGraphColumn> columns;
    bool band = false;
    int32_t b1 = 0, b2 = 0;
    const int64_t values[] = {0, 50};
    // The result is the height of the zero line: with a range of 0 to 100 over y 0 to 100, zero
    // lies on the bottom edge, 100.
    EXPECT_EQ(plan_area_graph(0, 0, 10, 100, values, 2, 100, 0, columns, band, b1, b2), 100);
    ASSERT_EQ(columns.size(), 11u);
    for (int x = 0; x <= 10; ++x) {
        EXPECT_EQ(columns[static_cast<size_t>(x)].x, x);
        EXPECT_EQ(columns[static_cast<size_t>(x)].y_to, 100) << x;
    }
    EXPECT_EQ(columns[0].y_from, 100);
    EXPECT_EQ(columns[1].y_from, 100);
    // The heights fit a rise spread over x = 1 to 10: at 5 it is 50 * 4 / 9 = 22, and 100 - 22 =
    // 78. Column 1 is therefore still at zero.
    EXPECT_EQ(columns[5].y_from, 78);
    EXPECT_EQ(columns[10].y_from, 50);
    EXPECT_TRUE(band);
    // The band reaches one pixel to each side of the zero line but is cut at the box, so 99 to 101
    // becomes 99 to 100.
    EXPECT_EQ(b1, 99);
    EXPECT_EQ(b2, 100);
}

TEST(AreaGraphTest, ValuesBeyondTheRangeAreCutAndAZeroLineOutsideHasNoBand)
{
    std::vector<AreaGraphColumn> columns;
    bool band = false;
    int32_t b1 = 0, b2 = 0;
    // Above the top: cut at y1. Zero in the middle: negative values hang below it.
    const int64_t values[] = {300, -100, 100};
    // Three values over five columns put value i at column 2 * i. The range -100 to 100 places
    // zero halfway, at 50.
    EXPECT_EQ(plan_area_graph(0, 0, 4, 100, values, 3, 100, -100, columns, band, b1, b2), 50);
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[0].y_from, 0);
    EXPECT_EQ(columns[2].y_from, 100);
    EXPECT_EQ(columns[2].y_to, 50);
    EXPECT_EQ(columns[4].y_from, 0);
    EXPECT_TRUE(band);
    EXPECT_EQ(b1, 49);
    EXPECT_EQ(b2, 51);

    // Every value above zero and the bottom above it: the zero line is below the box.
    const int64_t high[] = {150, 200};
    // The zero line is returned uncut: 100 below the range's bottom is another full box height,
    // 200. Only the columns are cut to the box.
    EXPECT_EQ(plan_area_graph(0, 0, 1, 100, high, 2, 200, 100, columns, band, b1, b2), 200);
    EXPECT_FALSE(band);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].y_from, 50);
    EXPECT_EQ(columns[0].y_to, 100) << "clamped to y2";

    // Nothing to draw from one value or a flat range.
    EXPECT_EQ(plan_area_graph(0, 0, 10, 100, high, 1, 200, 100, columns, band, b1, b2), 100);
    EXPECT_TRUE(columns.empty());
    // Top equals bottom here, so there is no height to scale by. The result is then y2, and
    // columns from the earlier call must be gone.
    EXPECT_EQ(plan_area_graph(0, 0, 10, 100, high, 2, 100, 100, columns, band, b1, b2), 100);
    EXPECT_TRUE(columns.empty());
    EXPECT_FALSE(band);
}

} // namespace
