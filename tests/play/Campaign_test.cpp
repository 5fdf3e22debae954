// The campaigns played through as a person plays them: each learning
// chapter started from the campaign browser and read to its last page by
// the clicks its pages ask for, the sandbox started and a day played, and
// the hotel campaign's scenarios started from their browser, one won and
// one lost through their goals, each to its score sheet, the won one on to
// the hall of fame.
#include "Campaign.h"
#include "PlayShell.h"
#include "Road.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "floors/Floor.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "savegame/GameFileList.h"
#include "savegame/HallOfFame.h"

#include <gtest/gtest.h>

namespace {

using namespace play;
namespace c = play::campaign;

class Campaign : public PlayShell
{
protected:
    void plays_to_its_end(Script script)
    {
        EXPECT_EQ(run(std::move(script), 2000), 0);
        EXPECT_TRUE(player().ok);
    }
};

using c::text_of;

// A chapter whose pages are read with Next, its last one closed.
Script read_chapter(Player& p, int32_t chapter, int pages)
{
    PLAY(c::start_chapter(p, chapter));
    for (int page = 1; page < pages; ++page)
        PLAY(c::next(p, page));
    PLAY(c::close(p, pages));
}

Script chapter6(Player& p)
{
    PLAY(c::start_chapter(p, 6));
    PLAY(c::next(p, 1));
    // The information button, the hotel's page and its fourth tab.
    PLAY(c::follow(p, 2));
    PLAY(c::next(p, 3));
    PLAY(c::next(p, 4));
    PLAY(c::close(p, 5));
}

Script chapter3(Player& p)
{
    PLAY(c::start_chapter(p, 3));
    PLAY(c::next(p, 1));
    // A second front desk in the lobby: two of them. The page points the
    // way into the build mode; the lobby's floor clicked, on into the item
    // browser to the desks.
    PLAY(c::follow_until(
        p, 2, [] { return shown_control("ItemMenu") != nullptr; }, "the item menu", 1));
    PLAY(road::click_cell(p, 12.5f, 8.5f));
    PLAY(c::follow_until(
        p, 2, [] { return road::item_shown("DEMO\\FDESK01"); }, "the front desk in the browser",
        6));
    PLAY(road::pick_item(p, "FRONTDSK", "FDESK", "DEMO\\FDESK01"));
    const Floor* lobby = viewed_floor();
    PLAY_REQUIRE(lobby, "the lobby in view");
    int32_t x = 0, y = 0;
    PLAY_REQUIRE(screen_of_cell(*lobby, 20.5f, 6.5f, x, y), "the lobby's cell 20, 6 on the screen");
    PLAY(p.hover_world(x, y));
    PLAY(p.click_world(x, y));
    p.note("front desks in the lobby: " + std::to_string(lobby->count_items_of_class(20)));
    PLAY(c::page_opens(p, 3));
    PLAY(c::next(p, 3));
    PLAY(c::next(p, 4));
    PLAY(c::close(p, 5));
}

TEST_F(Campaign, ChapterThreeIsPlayedToItsEnd)
{
    plays_to_its_end(chapter3(player()));
}

TEST_F(Campaign, ChapterFiveIsReadToItsEnd)
{
    plays_to_its_end(read_chapter(player(), 5, 4));
}

TEST_F(Campaign, ChapterSixIsPlayedToItsEnd)
{
    plays_to_its_end(chapter6(player()));
}

TEST_F(Campaign, ChapterSevenIsReadToItsEnd)
{
    plays_to_its_end(read_chapter(player(), 7, 2));
}

// The fastest speed until the game ends by its goals.
Script play_to_the_end(Player& p, int max_days)
{
    PLAY(p.click("TopMenuFast2SpeedButton"));
    int32_t logged = game_clock.day;
    PLAY(p.wait_for(
        [&] {
            if (game_clock.day != logged) {
                logged = game_clock.day;
                p.note(road::day_figures());
            }
            return shown_control("EndGameMenu") != nullptr;
        },
        max_days * 400, "the game's end"));
    p.note(game.end_result == 1 ? "the game is won" : "the game is lost");
}

struct Ending
{
    int8_t result = 0;
    std::string score;
    int32_t days = 0;
    // The hall of fame's first row, when it opens.
    std::string name, revenue;
    double value = 0.0;
};

Script won_scenario(Player& p, Ending& e)
{
    PLAY(c::start_scenario(p, 11));
    const int32_t first = game_clock.day;
    // Its goal: a day with a guest.
    PLAY(play_to_the_end(p, 2));
    e.result = game.end_result;
    e.days = game_clock.day - first;
    PLAY(c::end_screens(p, e.score));
    PLAY(p.wait_for([] { return shown_control("HallofFameMenuBackButton") != nullptr; }, 20,
                    "the hall of fame"));
    co_await frames(2);
    e.name = text_of("HallofFameMenuRecordPlayerNameT");
    e.revenue = text_of("HallofFameMenuRecordRevenueTValue");
    const HallOfFameRecord& h = game_file_list.hall_of_fame.record;
    if (h.scenario_count > 0)
        e.value = h.scenario_games[0].value;
    p.note("the hall of fame's first row: " + e.name + ", " + e.revenue);
}

TEST_F(Campaign, AScenarioWonByItsGoalReachesTheHallOfFame)
{
    Player& p = player();
    Ending e;
    EXPECT_EQ(run(won_scenario(p, e), 6000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(e.result, 1);
    EXPECT_FALSE(e.score.empty());
    EXPECT_EQ(e.name, "Lantern Inns");
    EXPECT_NE(e.value, 0.0);
    EXPECT_FALSE(e.revenue.empty());
}

// The top bar's week skip, a week at a time, until the game ends.
Script skip_weeks_to_the_end(Player& p, int max_weeks)
{
    for (int w = 0; w < max_weeks && !shown_control("EndGameMenu"); ++w) {
        PLAY(p.click("TopMenuFast7DayButton"));
        PLAY(p.wait_for([] { return !game_sys.fast_forward; }, 400, "the week skipped"));
        co_await frames(2);
        p.note(road::day_figures());
    }
    PLAY(p.wait_for([] { return shown_control("EndGameMenu") != nullptr; }, 10, "the game's end"));
    p.note(game.end_result == 1 ? "the game is won" : "the game is lost");
}

Script lost_scenario(Player& p, Ending& e)
{
    PLAY(c::start_scenario(p, 12));
    const int32_t first = game_clock.day;
    PLAY(skip_weeks_to_the_end(p, 8));
    e.result = game.end_result;
    e.days = game_clock.day - first;
    PLAY(c::end_screens(p, e.score));
}

TEST_F(Campaign, AScenarioLostWhenItsMonthRunsOut)
{
    Player& p = player();
    Ending e;
    EXPECT_EQ(run(lost_scenario(p, e), 4000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(e.result, -1);
    EXPECT_GE(e.days, 28);
    EXPECT_FALSE(e.score.empty());
}

Script sandbox(Player& p)
{
    PLAY(c::start_sandbox(p, "Lakeport"));
    PLAY(road::run_days(p, 1));
}

TEST_F(Campaign, TheSandboxIsListedStartedAndADayPlayed)
{
    Player& p = player();
    EXPECT_EQ(run(sandbox(p), 3000), 0);
    EXPECT_TRUE(p.ok);
}

} // namespace
