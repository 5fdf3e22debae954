// The game-play settings' text format and look-ups, and the star scale.
#include "flow/EndCon.h"
#include "flow/Game.h"
#include "flow/GamePlay.h"

#include "en/GameClock.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "support/TestFirm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class GamePlayText : public testing::Test
{
protected:
    GamePlay play;

    void parse(const std::string& text)
    {
        play.parse_text(text.data(), static_cast<int32_t>(text.size()));
    }
    std::string value(const char* section, const char* key) const
    {
        const GamePlayEntry* e = play.find_entry(play.find_section(section), key);
        return e ? e->value : "<none>";
    }
};

TEST_F(GamePlayText, ATildeLineEndsTheText)
{
    parse("{CAMERA}\r\n[MF_MAXV]1.5\r\n~\r\n[AFTER]2\r\n{LATER}\r\n");
    EXPECT_EQ(play.section_count(), 1);
    EXPECT_EQ(value("CAMERA", "MF_MAXV"), "1.5");
    EXPECT_EQ(value("CAMERA", "AFTER"), "<none>");
    EXPECT_EQ(play.find_section("LATER"), nullptr);
}

TEST_F(GamePlayText, LinesAndTheirFirstCharacter)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* key;
        const char* expected;
    } cases[] = {
        {"blank comment with brackets", "{S}\n [K]1\n", "K", "<none>"},
        {"tab comment", "{S}\n\t[K]1\n", "K", "<none>"},
        {"slash comment", "{S}\n/[K]1\n", "K", "<none>"},
        {"value keeps its blanks", "{S}\n[K] a b \n", "K", " a b "},
        {"empty value", "{S}\n[K]\n", "K", ""},
        {"key up to the first bracket", "{S}\n[K]x]y\n", "K", "x]y"},
        {"entry before any section goes nowhere", "[K]1\n{S}\n", "K", "<none>"},
        {"a character above 126 stops the text", "{S}\n\xe9[J]1\n[K]2\n", "K", "<none>"},
        {"another first character stops it", "{S}\nX\n[K]2\n", "K", "<none>"},
        {"zero bytes end lines", std::string("{S}\0[K]3\0", 9), "K", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play.free();
        parse(c.text);
        EXPECT_EQ(value("S", c.key), c.expected);
    }
}

TEST_F(GamePlayText, LongLinesAreSplitAt289Characters)
{
    // The value is cut at 255 characters; the rest of the run is a line of
    // its own, whose first character ('v') ends the text.
    const std::string long_value(400, 'v');
    parse("{S}\n[K]" + long_value + "\n[L]2\n");
    const std::string v = value("S", "K");
    EXPECT_EQ(v.size(), 255u);
    EXPECT_EQ(value("S", "L"), "<none>");
}

TEST_F(GamePlayText, SectionsOfTwoTextsMergeAndLookUpsAreSorted)
{
    parse("{ZONE}\n[B]2\n{CAMERA}\n[Z]26\n[A]1\n");
    parse("{ZONE}\n[A]1\n");
    EXPECT_EQ(play.section_count(), 2);
    EXPECT_EQ(value("ZONE", "A"), "1");
    EXPECT_EQ(value("ZONE", "B"), "2");
    EXPECT_EQ(value("CAMERA", "A"), "1");
    EXPECT_EQ(value("CAMERA", "Z"), "26");
    EXPECT_EQ(value("camera", "A"), "<none>"); // names are case-sensitive
    EXPECT_EQ(play.find_entry(nullptr, "A"), nullptr);
    play.free();
    EXPECT_EQ(play.find_section("ZONE"), nullptr);
}

TEST(GamePlayStars, AScenarioPlaysAtFullValue)
{
    const int32_t kept = game.scenario;
    game.scenario = 0;
    EXPECT_FLOAT_EQ(game_play.scale_by_stars(100.0f, 8), 170.0f);
    EXPECT_FLOAT_EQ(game_play.star_multiplier(1), 0.3f);
    EXPECT_FLOAT_EQ(game_play.star_multiplier(9), 2.0f);
    EXPECT_FLOAT_EQ(game_play.star_multiplier(0), 0.0f);
    EXPECT_FLOAT_EQ(game_play.star_multiplier(10), 0.0f);
    game.scenario = 10;
    EXPECT_FLOAT_EQ(game_play.scale_by_stars(100.0f, 8), 100.0f);
    game.scenario = kept;
}

// Two hotels and a grounds firm of the player, and a hotel of another
// group, on the game's fifth day.
class GameRatings : public testing::Test
{
protected:
    Game saved = game;
    GameClock clock_saved = game_clock;

    GameRatings()
    {
        game = Game();
        game_clock.first_day = 1000;
        game_clock.day = 1004;
        group_list.player_group_number = group_list.add_new("Player", "PL", 0.0f);
        Group& g = *group_list.get(group_list.player_group_number);
        g.this_month[0] = 60000.0f; // income
        g.this_month[1] = 20000.0f; // an expense
        firm(2, 80.0f, 30, 3);
        firm(4, 40.0f, 10, 4);
        firm(7, 100.0f, 100, 5);
        firm(3, 100.0f, 1000, 50, group_list.add_new("Rival", "RV", 0.0f));
        game.wishes_granted = 5;
    }
    ~GameRatings() override
    {
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        clear_test_firm_rows();
        game = saved;
        game_clock = clock_saved;
    }
    static void firm(int32_t type_id, float overall, int32_t guests_month, int32_t guests_today,
                     int32_t group = 0)
    {
        auto* f = new Firm;
        firm_list.append(f);
        set_test_firm_type(*f, type_id);
        f->group = group ? group : group_list.player_group_number;
        f->state = Firm::state_open;
        f->overall_rating = overall;
        f->guests_this_month = static_cast<uint16_t>(guests_month);
        f->guests_today_count = guests_today;
    }
};

TEST_F(GameRatings, EachCategoryReadsThePlayersHotelsMoneyAndGoals)
{
    struct Case
    {
        int32_t category;
        float raw, scaled;
    } cases[] = {
        {1, 70.0f, 17.5f},   // (30 x 80 + 10 x 40) / 40, the grounds firm left out
        {2, 3.0f, 15.0f},    // grades 80 and 30: 5.5 rounds to 6 half stars
        {3, 60000.0f, 3.0f}, // the month's income
        {4, 40000.0f, 4.0f}, // less its expenses
        {5, 1.0f, 1.0f},     // no goals; 0.2 for each of five wishes
        {6, 0.0f, 0.0f},     // no deadline, no penalty
        {7, 0.0f, 0.0f},     // no such category
        {0, 40.5f, 40.5f},   // the scaled sum of 1..6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_FLOAT_EQ(game_play.rating(c.category, 0), c.raw);
        EXPECT_FLOAT_EQ(game_play.rating(c.category, 1), c.scaled);
    }
}

TEST_F(GameRatings, GoalsMeasureThePlayersBusiness)
{
    struct Case
    {
        int32_t type, value;
    } cases[] = {
        {1, 41},                                            // the overall rating, rounded
        {2, 70},  {3, 6},  {4, 60000}, {5, 40000}, {7, 67}, // 40000 of 60000 kept
        {8, 140},          // every firm of the player, the grounds firm too
        {9, 12},  {10, 2}, // the grounds firm is no hotel
        {13, 0},  {21, 0}, {37, 5},    {0, 0},     {52, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameGoal goal{};
        goal.type = c.type;
        EXPECT_EQ(EndCon::current_value(goal), c.value);
    }
}

} // namespace
