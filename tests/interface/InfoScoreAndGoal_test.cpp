// The information menu's score and goals on a dialog store and a game record
// made in the test: the score lines and their colours, the history graph's
// values and range, the goal rows (a goal judged at twice its target shows
// the half), the page buttons by game kind, the time-limit bar, the sandbox
// title and the page switching.
#include "MenuFixture.h"

#include "detail/i_detailsupplier.h"
#include "detail/i_infosubmenuscoreandgoal.h"
#include "en/GameClock.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Staff.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "support/TestFirm.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// Buttons and groups share one index, the page number: 0 the score, 1 the goals, 2 the
// description.
constexpr const char* page_buttons[] = {"InfoSubMenuScoreAndGoalGameScoreButton",
                                        "InfoSubMenuScoreAndGoalGoalsButton",
                                        "InfoSubMenuScoreAndGoalScenarioDescriptionButton"};
constexpr const char* page_groups[] = {"InfoSubMenuScoreAndGoalGameScorePanelGroup",
                                       "InfoSubMenuScoreAndGoalGoalsPanelGroup",
                                       "InfoSubMenuScoreAndGoalScenarioDescriptionPanelGroup"};
constexpr int scan_escape = 0x01;

// Builds the two-digit names of numbered dialogs, so stem and 3 give "...03". A name longer than
// 95 characters would be cut short.
std::string name_of(const char* stem, int n)
{
    char b[96];
    std::snprintf(b, sizeof b, "%s%02d", stem, n);
    return b;
}

// Describes the whole page in a dialog store and runs it against the real global game, clock, firm
// and group records. SetUp copies what the tests overwrite and TearDown writes it back, so tests
// may change those records freely.
class InfoScoreAndGoalTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        saved_clock_ = game_clock;
        saved_game_ = std::make_unique<GameImage>();
        // The whole game record is copied, because the tests write many of its fields. It sits on
        // the heap and lives until TearDown loads it back.
        game.save_image(*saved_game_);
        game.scenario = 0;
        game.sandbox_row = 0;
        game.deadline = 0;
        game.wishes_granted = 0;
        game.main_goal_count = game.side_goal_count = 0;
        std::memset(game.rating_history, 0, sizeof game.rating_history);
        // Both days start at 1000, so no time has passed until a test moves the day. The deadlines
        // in the tables below are counted from this number.
        game_clock.first_day = game_clock.day = 1000;
        group_list.player_group_number = 0;
        describe();
    }
    void TearDown() override
    {
        // The menus are released before the firms, groups and game data they display are cleared
        // or replaced.
        menu_manager.release();
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        clear_test_firm_rows();
        sandbox_res.unload();
        game.load_image(*saved_game_);
        game_clock = saved_clock_;
        MenuTest::TearDown();
    }

    DialogDesc& node(int kind, const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h,
                     const std::vector<std::string>& children = {})
    {
        DialogDesc& d = add(kind, name.c_str(), x, y, w, h);
        // Children are linked by name only, so a parent may list dialogs that are described later,
        // as the page itself does. Their order is the order given.
        for (const std::string& c : children)
            d.add_child(dialog_res_sets.intern(c.c_str()));
        return d;
    }
    void goal_list(const std::string& stem, int32_t y)
    {
        // The stem ties the four parts together: the window with the rows, the slider and both
        // scroll buttons all take their names from it.
        node(2, stem + "Group", 0, y, 600, 150,
             {stem + "Window", stem + "Slider", stem + "ButtonUp", stem + "ButtonDown"});
        node(2, stem + "Window", 0, 0, 560, 150, {"STD_Scroll_Space"});
        node(7, stem + "Slider", 570, 20, 20, 110).size2 = {0, 0};
        node(1, stem + "ButtonUp", 570, 0, 20, 20);
        node(1, stem + "ButtonDown", 570, 130, 20, 20);
    }
    void describe()
    {
        group("MainDummy", {}, 0, 0, 1024, 768);
        const std::string p = "InfoSubMenuScoreAndGoal";
        node(2, p, 0, 60, 1024, 700,
             {page_buttons[0], page_buttons[1], page_buttons[2], page_groups[0], page_groups[1],
              page_groups[2]});
        for (int i = 0; i < 3; ++i)
            node(1, page_buttons[i], 10 + 130 * i, 0, 120, 30);
        node(2, page_groups[0], 0, 40, 1024, 600,
             {p + "GameScoreTextGroup", p + "GameScoreGraphGroup"});
        std::vector<std::string> score_children;
        for (int k = 1; k <= 6; ++k) {
            score_children.push_back(name_of("InfoSubMenuScoreAndGoalGameScoreTextL", k));
            score_children.push_back(name_of("InfoSubMenuScoreAndGoalGameScoreTextR", k));
        }
        score_children.push_back(p + "GameScoreTextTotalL");
        score_children.push_back(p + "GameScoreTextTotalR");
        node(2, p + "GameScoreTextGroup", 0, 0, 400, 400, score_children);
        // Even entries are labels at x = 0 and odd ones values at x = 200. Halving the index gives
        // the line, so the total's pair, 12 and 13, lands at y = 180.
        for (size_t i = 0; i < score_children.size(); ++i)
            node(3, score_children[i], i % 2 ? 200 : 0, static_cast<int32_t>(i / 2) * 30, 190, 24);
        node(2, p + "GameScoreGraphGroup", 420, 0, 520, 300, {p + "GameScoreGraph_Graph"});
        node(1, p + "GameScoreGraph_Graph", 10, 10, 500, 280);

        node(2, page_groups[1], 0, 40, 1024, 600,
             {p + "GoalsMainGoalsGroup", p + "GoalsSideGoalsGroup", p + "GoalsTimeLimitGroup"});
        goal_list(p + "GoalsMainGoals", 0);
        goal_list(p + "GoalsSideGoals", 160);
        const std::string t = p + "GoalsTimeLimit";
        node(2, t + "Group", 0, 320, 600, 200,
             {t + "Bar", t + "GameStartedText", t + "GameStartedDateText", t + "GameEndText",
              t + "GameEndDateText", t + "GameTimeText", t + "RealTimeText"});
        // The frame is 200 wide and the bar starts 50 wide. Both numbers are used in the widths
        // expected by the time bar test.
        node(2, t + "Bar", 0, 0, 200, 20, {t + "Bar_BlueBar"});
        node(1, t + "Bar_BlueBar", 3, 3, 50, 14);
        int32_t y = 30;
        for (const char* c : {"GameStartedText", "GameStartedDateText", "GameEndText",
                              "GameEndDateText", "GameTimeText", "RealTimeText"}) {
            node(3, t + c, 0, y, 300, 20);
            y += 24;
        }
        node(2, page_groups[2], 0, 40, 1024, 600,
             {p + "ScenarioDescriptionTextureGroup", p + "ScenarioDescriptionTextBlockGroup",
              p + "ScenarioDescriptionTextTitleGroup"});
        node(1, p + "ScenarioDescriptionTextureGroup", 0, 0, 200, 200);
        node(3, p + "ScenarioDescriptionTextBlockGroup", 220, 40, 600, 300);
        node(3, p + "ScenarioDescriptionTextTitleGroup", 220, 0, 600, 30);

        // The background comes first, at index 0, so that the five texts can use their own number
        // for their place: text i stands at x = 100 * i.
        std::vector<std::string> row_children = {p + "GoalsGoalRecord_BG"};
        for (int i = 1; i <= 5; ++i)
            row_children.push_back(name_of("InfoSubMenuScoreAndGoalGoalsGoalRecordText", i));
        node(2, p + "GoalsGoalRecord", 0, 0, 560, 30, row_children);
        node(1, p + "GoalsGoalRecord_BG", 0, 0, 560, 30);
        for (size_t i = 1; i < row_children.size(); ++i)
            node(3, row_children[i], static_cast<int32_t>(i) * 100, 4, 96, 22);

        // Short patterns in place of the game's wording, so the tests can compare whole strings.
        // The number after the percent sign says which argument is inserted.
        text("ISM_05_01", "GS_AVG_S", "Ratings %1d");
        text("ISM_05_01", "GS_AVG_H", "Stars %1f (%2d)");
        text("ISM_05_01", "GS_REV", "Income %1s");
        text("ISM_05_01", "GS_PRO", "Profit %1s");
        text("ISM_05_01", "GS_GOAL", "Goals");
        text("ISM_05_01", "GS_TIME", "Time");
        text("ISM_05_01", "TOTAL_S", "Total");
        text("ISM_05_02", "G_START", "Started");
        text("ISM_05_02", "G_END", "Ends");
        text("ISM_05_02", "GAMETIME", "Played %1s");
        text("ISM_05_02", "REALTIME", "Real %1s");
        // The braces hold a choice: a goal that is met prints the first word, otherwise the
        // second.
        text("ISM_05_02", "ACHIEVEDYN", "%1j{Yes|No}");
        text("HOTELCAMPAIGN", "SandBoxTitle", "Sandbox %1d: %2s");
    }

    static InfoSubMenuScoreAndGoal& page() { return set().info_sub_menu_score_and_goal; }
    // Opens the page directly, without the tab bar. The frame is needed because texts and button
    // states are filled in while a frame runs.
    void open()
    {
        menu_manager.init();
        page().show();
        frames.frame();
    }
    static std::string text_of(const char* name)
    {
        DialogObject* o = named(name);
        if (!o || o->kind != DialogText::kind_text)
            return "<none>";
        const char* s = static_cast<DialogText*>(o)->get_text();
        return s ? s : "";
    }
    static uint32_t set_of(const char* name)
    {
        // The tests expect sets 0 and 1 only, so 99 makes a missing text fail plainly.
        DialogObject* o = named(name);
        return o && o->kind == DialogText::kind_text ? static_cast<DialogText*>(o)->get_active_set()
                                                     : 99u;
    }
    // The texts of every goal row of a list, row by row.
    static std::vector<std::vector<std::string>> rows(ScrollList& list)
    {
        // Reads what the player would see, not the goal records behind it. Columns are title,
        // target, current value, achievement and points.
        std::vector<std::vector<std::string>> out;
        for (int32_t i = 0; i < list.row_count(); ++i) {
            ListRecord* r = nullptr;
            if (!list.get_row(i, r) || !r)
                continue;
            // The cast is unchecked, so pass only the main and side goal lists, whose rows are of
            // this type.
            auto* g = static_cast<InfoSubMenuScoreAndGoalGoalsGoalRecord*>(r);
            std::vector<std::string> texts;
            for (uint32_t t : g->texts) {
                DialogText* d = nullptr;
                // A text that cannot be found still adds an empty string, so the later columns
                // keep their places.
                texts.emplace_back(dialog_manager.find_text(t, d) && d->get_text() ? d->get_text()
                                                                                   : "");
            }
            out.push_back(texts);
        }
        return out;
    }
    // The player's group with one hotel whose staff average that skill.
    static void player_hotel(float skill)
    {
        const int32_t g = group_list.add_new("Player", "PL", 0.0f);
        // The group must be the player's before the page is drawn, as the scores and goals look at
        // the player's hotels.
        group_list.player_group_number = g;
        Firm* f = new Firm();
        // The firm's number is its place in the list, so it is known only after appending.
        // TearDown clears the list.
        f->number = firm_list.append(f);
        f->firm_row = add_test_firm_row(2);
        f->group = g;
        f->staff_roster = std::make_unique<StaffRoster>();
        f->staff_roster->average_skill = skill;
    }
    static void goal(GameGoal& g, int32_t type, int32_t target, const char* title, int32_t points)
    {
        // Clearing first keeps values from an earlier goal out of the fields that are not set
        // here.
        g = GameGoal{};
        g.type = type;
        g.target = target;
        g.points = points;
        std::snprintf(g.title, sizeof g.title, "%s", title);
    }

    GameClock saved_clock_{};
    std::unique_ptr<GameImage> saved_game_;
};

// The scores in money style: parentheses and set 1 below zero, two decimals
// only below 1000, and the total coloured by its own sign.
TEST_F(InfoScoreAndGoalTest,
       ScoreLinesShowTheirSignInParenthesesAndTextSetAndDecimalsBelowAThousand)
{
    struct Case
    {
        int32_t deadline, day, wishes;
        const char* time_score;
        uint32_t time_set;
        const char* goal_score;
        const char* total;
        uint32_t total_set;
    };
    // Day 1000 is the first: the time penalty is -10 x elapsed / span.
    const Case cases[] = {
        {1099, 13344, 61, "(1,234)", 1, "12.20", "(1,222)", 1},
        {10999, 13344, 0, "(12.35)", 1, "0.00", "(12.35)", 1},
        {0, 5000, 5, "0.00", 0, "1.00", "1.00", 0},
    };
    open();
    for (const Case& c : cases) {
        game.deadline = c.deadline;
        game_clock.day = c.day;
        game.wishes_granted = c.wishes;
        // The page stays open over all rows, so this also shows that the score is worked out anew
        // in each frame.
        frames.frame();
        SCOPED_TRACE(c.time_score);
        EXPECT_EQ(text_of("InfoSubMenuScoreAndGoalGameScoreTextR06"), c.time_score);
        EXPECT_EQ(set_of("InfoSubMenuScoreAndGoalGameScoreTextR06"), c.time_set);
        EXPECT_EQ(text_of("InfoSubMenuScoreAndGoalGameScoreTextR05"), c.goal_score);
        EXPECT_EQ(set_of("InfoSubMenuScoreAndGoalGameScoreTextR05"), 0u);
        EXPECT_EQ(text_of("InfoSubMenuScoreAndGoalGameScoreTextTotalR"), c.total);
        EXPECT_EQ(set_of("InfoSubMenuScoreAndGoalGameScoreTextTotalR"), c.total_set);
    }
    // There are no hotels in this test, so the other lines show zero and only their patterns are
    // checked.
    EXPECT_EQ(text_of("InfoSubMenuScoreAndGoalGameScoreTextL03"), "Income $0");
    EXPECT_EQ(text_of("InfoSubMenuScoreAndGoalGameScoreTextL01"), "Ratings 0");
    EXPECT_EQ(text_of("InfoSubMenuScoreAndGoalGameScoreTextTotalL"), "Total");
}

TEST_F(InfoScoreAndGoalTest, TheGraphIsTheHistoryThenTheCurrentTotalWithARangeAroundBoth)
{
    int64_t v[52];
    int64_t top = 0, bottom = 0;
    // The function is static and reads the game record directly, so no menu has to be made. An
    // all-zero history still gets the range 0 to 1, never a flat one.
    ASSERT_EQ(InfoSubMenuScoreAndGoal::score_graph(v, top, bottom), 52);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 0);

    // The first weeks: zeros, and the current score (12.2, rounded) last.
    game.wishes_granted = 61;
    InfoSubMenuScoreAndGoal::score_graph(v, top, bottom);
    for (int i = 0; i < 51; ++i)
        EXPECT_EQ(v[i], 0) << i;
    // The score is rounded to a whole number first and then multiplied by 100: 12.2 becomes 12 and
    // then 1200. The top is the highest value plus one.
    EXPECT_EQ(v[51], 1200);
    EXPECT_EQ(top, 1201);
    EXPECT_EQ(bottom, 0);

    game.rating_history[3] = -3.5f; // half away from zero
    game.rating_history[4] = 40.4f;
    InfoSubMenuScoreAndGoal::score_graph(v, top, bottom);
    EXPECT_EQ(v[3], -400);
    EXPECT_EQ(v[4], 4000);
    // The current 1200 no longer sets the top: 40.4 gives 4000, plus one. The bottom is the lowest
    // value itself, with nothing taken off.
    EXPECT_EQ(top, 4001);
    EXPECT_EQ(bottom, -400);
}

TEST_F(InfoScoreAndGoalTest, GoalRowsShowTargetHalvedCurrentValueAchievementAndPointsInTheirLists)
{
    // One hotel serves both kinds of goal: its staff skill for the main goals and its mere
    // existence for the side goal.
    player_hotel(210.0f);
    game.main_goal_count = 2;
    goal(game.main_goals[0], 20, 10, "Skilled staff", 12);
    goal(game.main_goals[1], 20, 11, "Very skilled staff", 1500);
    game.side_goal_count = 1;
    goal(game.side_goals[0], 10, 2, "Two hotels", 4);
    open();
    ASSERT_TRUE(frames.click("InfoSubMenuScoreAndGoalGoalsButton"));
    frames.frame();
    ASSERT_EQ(page().current_page, 1);
    // Skill 210 is level 21, judged against twice the target: shown as 10.
    const std::vector<std::vector<std::string>> main = {
        {"Skilled staff", "10", "10", "Yes", "12"},
        {"Very skilled staff", "11", "10", "No", "1,500"},
    };
    EXPECT_EQ(rows(page().main_goals), main);
    // Not every goal is halved: the single hotel is compared with the target 2 as it stands.
    const std::vector<std::vector<std::string>> side = {{"Two hotels", "2", "1", "No", "4"}};
    EXPECT_EQ(rows(page().side_goals), side);

    // A saved target of any size is judged, not overflowed.
    game.main_goals[1].target = 2147483647;
    // Doubled in 32 bits, this target would wrap to -2 and count as reached. The expected "No"
    // needs a wider calculation.
    frames.frame();
    EXPECT_EQ(rows(page().main_goals)[1][3], "No");
    // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot be
    // written directly.
    game.main_goals[1].target = -2147483647 - 1;
    frames.frame();
    EXPECT_EQ(rows(page().main_goals)[1][3], "Yes");

    // The lists follow the record every frame.
    game.main_goal_count = 1;
    // The second goal's row has to disappear, although the list was already filled with two.
    frames.frame();
    EXPECT_EQ(page().main_goals.row_count(), 1);
}

// The goals page needs a game that is no sandbox, and the description page needs a scenario or a
// sandbox. The score page has no such condition.
TEST_F(InfoScoreAndGoalTest, PageButtonsFollowTheKindOfGame)
{
    struct Case
    {
        int32_t scenario;
        int8_t sandbox;
        bool goals, description;
    };
    const Case cases[] = {
        {0, 0, true, false}, // a free game
        {0, 1, false, true}, // a sandbox
        {3, 0, true, true},  // a scenario
    };
    open();
    for (const Case& c : cases) {
        game.scenario = c.scenario;
        game.sandbox_row = c.sandbox;
        // The kind of game changes while the page is open, and one frame must be enough to switch
        // the buttons.
        frames.frame();
        EXPECT_EQ(named(page_buttons[1])->is_enabled(), c.goals) << c.scenario << c.sandbox;
        EXPECT_EQ(named(page_buttons[2])->is_enabled(), c.description) << c.scenario << c.sandbox;
        int32_t x1, y1, x2, y2;
        // A disabled button has no rectangle. Only the result is checked, so the coordinates may
        // stay unset.
        EXPECT_EQ(page().get_tab_rect(x1, y1, x2, y2, 2), c.description);
    }
    int32_t x1, y1, x2, y2;
    // Page 3 does not exist, and it is refused even though the last case was a scenario with all
    // pages open.
    EXPECT_FALSE(page().get_tab_rect(x1, y1, x2, y2, 3));
}

TEST_F(InfoScoreAndGoalTest,
       TheTimeBarGrowsFromTwentyToTheFrameLessSevenAndKeepsItsSizeWithoutALimit)
{
    struct Case
    {
        int32_t deadline, day, width;
    };
    // A 200-wide frame; the bar starts 50 wide.
    const Case cases[] = {
        {1100, 1000, 20},  {1100, 1050, 116}, {1100, 1100, 193},
        {1100, 1300, 193}, {1100, 900, 20},   {1000, 1000, 50}, // ends where it starts
        {0, 1500, 50},                                          // no deadline
    };
    for (const Case& c : cases) {
        game.deadline = c.deadline;
        game_clock.day = c.day;
        // Opened afresh for each row: a bar left at another width by the row before would hide
        // whether the 50 was really kept.
        open();
        ASSERT_TRUE(frames.click("InfoSubMenuScoreAndGoalGoalsButton"));
        frames.frame();
        int32_t w = 0, h = 0;
        named("InfoSubMenuScoreAndGoalGoalsTimeLimitBar_BlueBar")->get_size(w, h);
        EXPECT_EQ(w, c.width) << c.deadline << " " << c.day;
        // Only the width follows the time.
        EXPECT_EQ(h, 14);
        // Releasing here lets the next open() make the dialogs again from their descriptions.
        menu_manager.release();
    }
}

TEST_F(InfoScoreAndGoalTest, TheSandboxDescriptionPageNamesTheSandboxAndKeepsThePictureWithoutOne)
{
    // Appending with no data gives a row that the test fills in itself.
    auto* r = reinterpret_cast<SandboxRow*>(sandbox_res.append(nullptr, 0, 0));
    std::snprintf(r->name, sizeof r->name, "Lagoon");
    // The row was made in memory, so the table is marked as loaded by hand.
    sandbox_res.loaded = 1;
    // Sandbox numbers start at 1, since 0 means that the game is no sandbox.
    game.sandbox_row = 1;
    open();
    ASSERT_TRUE(frames.click("InfoSubMenuScoreAndGoalScenarioDescriptionButton"));
    frames.frame();
    EXPECT_EQ(page().current_page, 2);
    EXPECT_EQ(text_of("InfoSubMenuScoreAndGoalScenarioDescriptionTextTitleGroup"),
              "Sandbox 1: Lagoon");
    EXPECT_EQ(text_of("InfoSubMenuScoreAndGoalScenarioDescriptionTextBlockGroup"), "");
}

TEST_F(InfoScoreAndGoalTest, PagesShowOneGroupAShowStartsOnTheScoreAndEscapeClosesAndIsConsumed)
{
    open();
    // Lists the active groups, so that a page left on beside the current one would be noticed too.
    auto shown = [] {
        std::vector<int> v;
        for (int p = 0; p < 3; ++p)
            if (named(page_groups[p])->is_active())
                v.push_back(p);
        return v;
    };
    EXPECT_EQ(shown(), std::vector<int>{0});
    ASSERT_TRUE(frames.click("InfoSubMenuScoreAndGoalGoalsButton"));
    frames.frame();
    EXPECT_EQ(shown(), std::vector<int>{1});
    // A page outside 0..2 keeps the page.
    page().select_page(5, true);
    EXPECT_EQ(page().current_page, 1);
    EXPECT_EQ(shown(), std::vector<int>{1});
    // Shown again while on the goals page, it must go back to the score.
    page().show();
    EXPECT_EQ(shown(), std::vector<int>{0});

    frames.key(scan_escape);
    frames.frame();
    EXPECT_FALSE(page().is_visible());
    // The key is taken out of the input, so that Escape does not close something else as well.
    EXPECT_EQ(input.ev_key, 0);
}

TEST_F(InfoScoreAndGoalTest, TheGoalsOpenerShowsTheGameGoals)
{
    game.main_goal_count = 1;
    goal(game.main_goals[0], 10, 1, "One hotel", 3);
    // The opener goes through the tab bar, which the other tests here do without, so its group has
    // to be described before the menus are made.
    group("InfoMenu", {}, 0, 0, 1024, 60);
    menu_manager.init();
    // The a opener leads to the goals page and the b opener, called while the page is still open,
    // back to the score.
    detail_supplier.info_menu_open_score_and_goal_a();
    frames.frame();
    EXPECT_TRUE(page().is_visible());
    EXPECT_EQ(page().current_page, 1);
    // Stops the test before the first row is read from an empty list.
    ASSERT_EQ(rows(page().main_goals).size(), 1u);
    EXPECT_EQ(rows(page().main_goals)[0][0], "One hotel");
    detail_supplier.info_menu_open_score_and_goal_b();
    frames.frame();
    EXPECT_EQ(page().current_page, 0);
}

} // namespace
