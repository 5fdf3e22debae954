// Goals: their targets, points and met tests, the random goals, and the
// end test that decides a game.
#include "flow/EndCon.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Goals : public testing::Test
{
protected:
    Game saved = game;
    GameClock clock_saved = game_clock;
    uint32_t seed_saved = misc.get_seed();

    Goals()
    {
        game = Game();
        game_clock.init(2009, 1, 1, 480.0f, 0, 0.0f, 1440.0f);
        game_clock.first_day = game_clock.day;
        misc.set_seed(55);
    }
    ~Goals() override
    {
        game = saved;
        game_clock = clock_saved;
        misc.set_seed(seed_saved);
    }

    // A required main goal of type 36 (guests moved) with the target.
    static void add_moved_goal(int32_t target, int8_t optional)
    {
        GameGoal& g = game.main_goals[game.main_goal_count++];
        EndCon::set(g, 36, optional, 1, 0, target, 0);
    }
};

TEST_F(Goals, LargeTargetsRoundDownToTwoDigits)
{
    const int32_t cases[][2] = {{99, 99},         {100, 100},         {101, 100},
                                {999, 990},       {4567, 4500},       {123456, 120000},
                                {999999, 990000}, {9999999, 9900000}, {12345678, 12345678}};
    for (const auto& c : cases)
        EXPECT_EQ(EndCon::round_target(c[0]), c[1]) << c[0];
}

TEST_F(Goals, GeneratedTargetsStayInTheirBounds)
{
    for (int32_t b : {-20, 0, 50, 100, 300}) {
        GameGoal g{};
        EndCon::generate(g, 20, 0, b);
        EXPECT_LE(g.target, 5) << b;
        EXPECT_EQ(g.active, 1);
        EXPECT_EQ(g.param1, 0);
        EndCon::generate(g, 7, 0, b);
        EXPECT_GE(g.target, 10) << b;
        EXPECT_LE(g.target, 30) << b;
    }
}

TEST_F(Goals, TheMetTestOfEachKindOfType)
{
    game.guests_moved = 6;
    struct Case
    {
        int32_t type;
        int32_t target;
        bool met;
    } cases[] = {
        {36, 6, true},                // above 21: at least the target
        {36, 7, false}, {0, 1, true}, // no type: value 0, judged as "below the target"
        {52, 0, true},                // outside 1..51 the value is 0
        {52, 1, false},
    };
    for (const Case& c : cases) {
        GameGoal g{};
        g.type = c.type;
        g.target = c.target;
        EXPECT_EQ(EndCon::is_met(g), c.met) << c.type << " " << c.target;
    }
    // Type 3 counts half stars: the target 3 needs the value 6.
    GameGoal stars{};
    stars.type = 3;
    stars.target = 3;
    EXPECT_FALSE(EndCon::is_met(stars)); // no hotel: value 0
    // Type 21 is met while its value stays below the target.
    GameGoal below{};
    below.type = 21;
    below.target = 5;
    EXPECT_TRUE(EndCon::is_met(below));
    below.target = 0;
    EXPECT_FALSE(EndCon::is_met(below));
}

TEST_F(Goals, PointsScaleWithTheTargetAndTheShortPeriodAddsSome)
{
    game.goal_period = 12;
    GameGoal g{};
    struct Case
    {
        int32_t type, target, points;
    } cases[] = {
        {1, 110, 0},     // the overall rating scores nothing itself
        {7, 10, 3},      // at the minimum: clamped up to 3
        {7, 30, 20},     // at the maximum
        {4, 600000, 10}, // half way
        // A scenario's target far above the range scores the most, one far
        // below it the least, whatever 20 times it comes to.
        {4, 199800000, 20},
        {4, INT32_MAX, 20},
        {4, INT32_MIN, 3},
        {60, 100, 0}, // no such type
    };
    for (const Case& c : cases) {
        EndCon::set(g, c.type, 0, 1, 0, c.target, 0);
        EXPECT_EQ(g.points, c.points) << c.type;
    }
    game.goal_period = 6;
    for (int i = 0; i < 50; ++i) {
        EndCon::set(g, 4, 0, 1, 0, 600000, 0);
        EXPECT_GE(g.points, 11);
        EXPECT_LE(g.points, 15);
    }
}

TEST_F(Goals, AddingBeyondEightIsRefused)
{
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(game.add_main_goal(36, 0, 50));
    game.goal_period = 9;
    game.deadline = 7;
    EXPECT_FALSE(game.add_main_goal(36, 0, 50));
    EXPECT_FALSE(game.add_side_goal(36, 0, 50) && game.add_side_goal(36, 0, 50) &&
                 game.add_side_goal(36, 0, 50) && game.add_side_goal(36, 0, 50) &&
                 game.add_side_goal(36, 0, 50) && game.add_side_goal(36, 0, 50) &&
                 game.add_side_goal(36, 0, 50) && game.add_side_goal(36, 0, 50) &&
                 game.add_side_goal(36, 0, 50));
    EXPECT_EQ(game.main_goal_count, 8);
    EXPECT_EQ(game.side_goal_count, 8);
    // The period and deadline behind the side goals are untouched.
    EXPECT_EQ(game.goal_period, 9);
    EXPECT_EQ(game.deadline, 7);
}

TEST_F(Goals, RandomGoalsFollowTheirRules)
{
    for (int32_t level = 1; level <= 8; ++level) {
        for (int round = 0; round < 20; ++round) {
            game.clear_goals();
            game.random_main_goals(level);
            game.random_side_goals(level);
            SCOPED_TRACE(level);
            ASSERT_GE(game.main_goal_count, 3);
            ASSERT_LE(game.main_goal_count, 7);
            EXPECT_EQ(game.main_goals[0].type, 1);
            EXPECT_EQ(game.all_goals_required, 1);
            EXPECT_GE(game.goal_period, 6);
            EXPECT_LE(game.goal_period, 36);
            std::vector<int32_t> types;
            for (int i = 0; i < game.main_goal_count; ++i) {
                const GameGoal& g = game.main_goals[i];
                EXPECT_NE(g.type, 13);
                EXPECT_TRUE(g.type != 10 || g.optional);
                for (int32_t t : types) {
                    EXPECT_NE(t == 5 ? 4 : t, g.type == 5 ? 4 : g.type);
                    EXPECT_FALSE((t == 8 && g.type == 9) || (t == 9 && g.type == 8));
                    EXPECT_FALSE(t >= 14 && t <= 18 && g.type >= 14 && g.type <= 18);
                }
                types.push_back(g.type);
            }
            EXPECT_EQ(game.side_goal_count, 1);
        }
    }
}

TEST_F(Goals, TheSameSeedDrawsTheSameGoals)
{
    misc.set_seed(1234);
    game.random_main_goals(5);
    GameImage first{};
    game.save_image(first);
    game = Game();
    misc.set_seed(1234);
    game.random_main_goals(5);
    GameImage again{};
    game.save_image(again);
    EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
}

TEST_F(Goals, ThePeriodSetsTheDeadlineAndOneDayLaterIsALoss)
{
    game.goal_period = 24;
    game.update_deadline();
    EXPECT_EQ(game.deadline, 2455563); // 1 January 2011
    game.all_goals_required = 1;
    add_moved_goal(1, 0);
    game_clock.day = 2455563;
    EXPECT_EQ(game.evaluate_end(), 0);
    game_clock.day = 2455564;
    EXPECT_EQ(game.evaluate_end(), -1);
    // No period: no deadline, never lost by the date.
    game.goal_period = 0;
    game.update_deadline();
    EXPECT_EQ(game.deadline, 0);
    EXPECT_EQ(game.evaluate_end(), 0);
}

TEST_F(Goals, TheEndTestTruthTable)
{
    game.deadline = game_clock.day + 100;
    struct Case
    {
        const char* what;
        int8_t all;
        std::vector<std::pair<int32_t, int8_t>> goals; // target (6 moved: met up to 6), optional
        int32_t result;
    } cases[] = {
        {"any: one met wins", 0, {{9, 0}, {6, 0}}, 1},
        {"any: none met runs", 0, {{9, 0}, {7, 0}}, 0},
        {"any: an optional one never decides", 0, {{9, 0}, {1, 1}}, 0},
        {"all: every one met wins", 1, {{6, 0}, {1, 0}, {9, 1}}, 1},
        {"all: one unmet runs", 1, {{6, 0}, {7, 0}}, 0},
        {"all: no required goal wins", 1, {{9, 1}}, 1},
        {"any: no goal runs", 0, {}, 0},
    };
    game.guests_moved = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.main_goal_count = 0;
        game.all_goals_required = c.all;
        for (const auto& [target, optional] : c.goals)
            add_moved_goal(target, optional);
        EXPECT_EQ(game.evaluate_end(), c.result);
    }
    // A count past eight judges the eight records there are.
    game.main_goal_count = 0;
    for (int i = 0; i < 8; ++i)
        add_moved_goal(1, 0);
    game.main_goal_count = 1000;
    game.all_goals_required = 1;
    EXPECT_EQ(game.evaluate_end(), 1);
}

} // namespace

namespace {

// The goal texts from the "EndCon" rows: the target in the row's format.
class GoalTexts : public testing::Test
{
protected:
    std::vector<EndConRow> rows;
    Game saved = game;

    void SetUp() override
    {
        rows.assign(22, EndConRow{});
        set(1, "Rating %1s", "Reach a rating of %1s.", "%1d");
        set(4, "Worth %1s", "Build the value up to %1s.", "%1,2d");
        set(6, "Occupancy %1s", "Keep %1s of the rooms taken.", "%1,3d");
        set(9, "%1s guests", "Welcome %1s guests.", "");
        set(21, "Below %1s", "Not written for this type.", "%1d");
        // A long text whose filled-in form runs past the description.
        std::string along(122, 'x');
        along += " %1s";
        set(20, "Level %1s", along.c_str(), "%1,4d");
        end_con_res.records = reinterpret_cast<uint8_t*>(rows.data());
        end_con_res.count = static_cast<int32_t>(rows.size());
        game.goal_period = 24;
    }
    void TearDown() override
    {
        end_con_res.records = nullptr;
        end_con_res.count = 0;
        game = saved;
    }
    void set(int32_t n, const char* short_text, const char* long_text, const char* format)
    {
        EndConRow& r = rows[static_cast<size_t>(n - 1)];
        std::snprintf(r.short_text, sizeof r.short_text, "%s", short_text);
        std::snprintf(r.long_text, sizeof r.long_text, "%s", long_text);
        std::snprintf(r.value_format, sizeof r.value_format, "%s", format);
    }
};

TEST_F(GoalTexts, TitlesAndDescriptionsCarryTheFormattedTarget)
{
    struct Case
    {
        int32_t type, target;
        const char* title;
        const char* text;
    } cases[] = {
        {1, 75, "Rating 75", "Reach a rating of 75."},
        {4, 800000, "Worth $800,000", "Build the value up to $800,000."},
        {6, 80, "Occupancy 80%", "Keep 80% of the rooms taken."},
        // Without a format the plain number.
        {9, 1500, "1500 guests", "Welcome 1500 guests."},
        // Above type 20 only the title is written.
        {21, 30, "Below 30", ""},
        // A type without a row, and one outside 1..51, have no texts.
        {22, 5, "", ""},
        {60, 5, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameGoal g{};
        std::memset(g.text, 'q', sizeof g.text);
        EndCon::set(g, c.type, 0, 1, 0, c.target, 0);
        EXPECT_STREQ(g.title, c.title);
        EXPECT_STREQ(g.text, c.text);
    }
    // A description is cut to its 128 characters.
    GameGoal g{};
    EndCon::set(g, 20, 0, 1, 0, 1234567, 0);
    EXPECT_EQ(std::strlen(g.text), 128u);
    EXPECT_EQ(std::string(g.text).substr(122), " 12345");
    EXPECT_STREQ(EndCon::format_value(nullptr, 1234567), "1234567");
}

TEST_F(GoalTexts, TheFirstGoalSaysItsGrownTarget)
{
    misc.set_seed(3);
    game.clear_goals();
    game.random_main_goals(5);
    ASSERT_GE(game.main_goal_count, 2);
    const GameGoal& first = game.main_goals[0];
    ASSERT_EQ(first.type, 1);
    const std::string target = std::to_string(first.target);
    EXPECT_EQ(std::string(first.title), "Rating " + target);
    EXPECT_EQ(std::string(first.text), "Reach a rating of " + target + ".");
}

} // namespace
