// The game cycle's own steps: the data load's animation phase on the
// loading bar, what the system orders leave in the record, and the way
// back to the main menu.
#include "flow/EconomyIndex.h"
#include "flow/EndCon.h"
#include "flow/Game.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "enfx/AnimRes.h"
#include "ensound/SoundFx.h"
#include "firms/FirmClient.h"
#include "firms/FirmFile.h"
#include "firms/Group.h"
#include "firms/Staff.h"
#include "flow/MessageCenter.h"
#include "flow/TriggerList.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/TrafficSys.h"
#include "rooms/Layout.h"
#include "rooms/LayoutLibrary.h"
#include "support/RecordingScreenServices.h"
#include "support/RecordingServices.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tests change the global record and the animation slots; the destructor restores the one and
// empties the other, even after a failed assertion.
class GameCycle : public testing::Test
{
protected:
    Game saved = game;
    ~GameCycle() override
    {
        game = saved;
        anim_res.free();
    }
};

// The bar is moved after rows 4, 8 and so on, in proportion to the rows done, towards a target of
// the starting percent plus 82, capped at 98.
TEST_F(GameCycle, TheAnimationPhaseMovesTheBarAfterEveryFourth)
{
    struct Case
    {
        int32_t rows;
        int32_t from;
        // For 8 rows from 10 the target is 92, so row 4 gives 10 + 82 * 4 / 8 = 51; from 40 the
        // target is capped at 98 and row 4 gives 40 + 58 * 4 / 8 = 69.
        std::vector<int32_t> percents;
    } cases[] = {
        {3, 10, {}},       // no fourth row: the bar stays
        {8, 10, {51, 92}}, // half way, then the target a + 82
        {8, 16, {57, 98}}, // from 16 on the target is 98
        {8, 40, {69, 98}}, // never above 98
        {0, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // Drops the rows of the case before, so that the slots count from 1 again and the row
        // total is this case's own.
        anim_res.free();
        for (int32_t i = 0; i < c.rows; ++i)
            anim_res.add();
        RecordingScreenServices screen;
        // The phase continues from wherever the bar stands, so the start has to be set before the
        // call.
        screen.percent = c.from;
        game.acquire_animations();
        EXPECT_EQ(screen.percents(), c.percents);
        EXPECT_EQ(Game::animation_count, c.rows);
        // One reference each: no row is skipped and none is acquired twice.
        for (int32_t i = 1; i <= c.rows; ++i)
            EXPECT_EQ(anim_res.get_slot(i)->refs, 1);
    }
}

TEST_F(GameCycle, FreeingTheSystemsClearsTheScenarioAndNothingElseOfTheRecord)
{
    RecordingServices recording;
    // Records across both the freeing and the making, so the steps counted at the end are 10 for
    // the first and 5 for the second.
    RecordingScreenServices screen;
    game = Game();
    game.scenario = 10;
    game.campaign_chapter = 3;
    game.main_goal_count = 2;
    game.goal_period = 12;
    // Neither 0 nor 30, so the later 30 can come only from the reset.
    game.souvenirs = 7;
    game.free_systems();
    EXPECT_EQ(game.scenario, 0);
    EXPECT_EQ(game.campaign_chapter, 3);
    EXPECT_EQ(game.main_goal_count, 2);
    game.init_systems();
    // The reset at the end of the order.
    EXPECT_EQ(game.souvenirs, 30);
    // The reset refills the souvenirs but leaves the chapter and the goal period, so these two
    // survive a whole round of freeing and making.
    EXPECT_EQ(game.campaign_chapter, 3);
    EXPECT_EQ(game.goal_period, 12);
    EXPECT_LT(recording.log.position("menu.release"), recording.log.position("menu.init"));
    // One loading step after each group of systems.
    EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "step"), 10 + 5);
}

// Each loading step closes one group of the order: what the systems hold
// when it is recorded shows which groups ran before it.
TEST_F(GameCycle, TheSystemsAreFreedGroupByGroupInTheirOrder)
{
    RecordingServices recording;
    RecordingScreenServices screen;
    game = Game();
    game.scenario = 4;
    // One entry goes into each system, so that its letter in held() disappears at the step by
    // which that system has been freed.
    traffic_sys.add_road_in_view(7);
    trigger_list.add(Trigger::play_sound, Trigger::sound, 1, Trigger::item, 0, 1, 0.0f, 0.0f, 0.0f,
                     500.0f, 0, 100, 100, 1);
    message_center.init();
    message_center.add(std::make_unique<GameMessage>());
    const int32_t place = place_list.add_new();
    land_list.add_for_row(place, 1);
    group_list.add_new("Player", "PL", 0.0f);
    layout_list.add();
    staff_list.add_new(50.0f, 'M');
    world_array.add_new();
    // r roads, t triggers, m messages, p places, l lands, g groups, y
    // layouts, s staff, w worlds: what is still there.
    auto held = [] {
        std::string h;
        h += traffic_sys.roads_in_view.empty() ? "" : "r";
        h += trigger_list.count() ? "t" : "";
        h += message_center.count() ? "m" : "";
        h += place_list.count() ? "p" : "";
        h += land_list.count() ? "l" : "";
        h += group_list.count() ? "g" : "";
        h += layout_list.count() ? "y" : "";
        h += staff_list.count() ? "s" : "";
        // The slot count is tested first, so get(1) is not called on an array without slots.
        h += world_array.slot_count() && world_array.get(1) ? "w" : "";
        return h;
    };
    std::vector<std::string> at_steps;
    std::vector<int32_t> scenario_at_steps;
    // Called from inside free_systems at each step, so it sees the systems half freed.
    screen.on_call = [&](const std::string& call) {
        if (call == "step") {
            at_steps.push_back(held());
            scenario_at_steps.push_back(game.scenario);
        }
    };
    // Confirms that all nine are filled beforehand; otherwise a letter missing later would prove
    // nothing.
    EXPECT_EQ(held(), "rtmplgysw");
    game.free_systems();
    // A letter missing from one entry to the next was freed between those two steps: roads before
    // the second, triggers before the third, then messages, places and lands together before the
    // fifth. Two equal entries in a row mean that the group between them holds nothing tracked
    // here.
    EXPECT_EQ(at_steps, std::vector<std::string>({"rtmplgysw", "tmplgysw", "mplgysw", "mplgysw",
                                                  "gysw", "ysw", "ysw", "sw", "sw", ""}));
    // The menus go first, the scenario last, after the last step.
    EXPECT_EQ(recording.log.count("menu.release"), 1);
    EXPECT_EQ(scenario_at_steps.back(), 4);
    EXPECT_EQ(game.scenario, 0);
}

TEST_F(GameCycle, TheSystemsAreMadeGroupByGroupInTheirOrderAndTheRecordResetLast)
{
    RecordingServices recording;
    RecordingScreenServices screen;
    game = Game();
    // These globals may still be set from an earlier test, so each mark is cleared first;
    // otherwise made() would report a system before init_systems has reached it.
    world_array.initialised = 0;
    message_center.active = 0;
    layout_library.folder[0] = 0;
    firm_file_library.folder[0] = 0;
    firm_client.initialised = 0;
    sound_fx.range_culling = 0;
    // w worlds, c message centre, y layout library, f firm-file library,
    // n firm exchange client: what has been set up.
    auto made = [] {
        std::string m;
        m += world_array.initialised ? "w" : "";
        m += message_center.active ? "c" : "";
        m += layout_library.folder[0] ? "y" : "";
        m += firm_file_library.folder[0] ? "f" : "";
        m += firm_client.initialised ? "n" : "";
        return m;
    };
    std::vector<std::string> at_steps;
    std::vector<int32_t> souvenirs_at_steps;
    std::vector<size_t> menu_calls_at_steps;
    screen.on_call = [&](const std::string& call) {
        if (call != "step")
            return;
        at_steps.push_back(made());
        souvenirs_at_steps.push_back(game.souvenirs);
        menu_calls_at_steps.push_back(static_cast<size_t>(recording.log.count("menu.init")));
    };
    game.init_systems();
    // The first entry is empty because the first group has only the menus to show, which the next
    // check confirms; the layout and firm-file libraries share the fourth group.
    EXPECT_EQ(at_steps, std::vector<std::string>({"", "w", "wc", "wcyf", "wcyfn"}));
    EXPECT_EQ(menu_calls_at_steps.front(), 1u);
    EXPECT_EQ(sound_fx.range_culling, 1);
    EXPECT_STREQ(layout_library.folder, "SAVE\\LAYOUT");
    // The reset comes after the last step.
    EXPECT_EQ(souvenirs_at_steps.back(), 0);
    EXPECT_EQ(game.souvenirs, 30);
    // The systems are globals, so what was made here is freed again for the tests that follow.
    game.free_systems();
}

TEST_F(GameCycle, ReturningToTheMainMenuClearsTheChapterAndShowsMenuFour)
{
    RecordingServices recording;
    RecordingScreenServices screen;
    game.campaign_chapter = 4;
    game.scenario = 2;
    // Starts on the game screen so that the change to the front end can be seen.
    game_sys.set_screen(GameSys::screen_game);
    game.return_to_main_menu();
    EXPECT_EQ(game.campaign_chapter, 0);
    EXPECT_EQ(game.scenario, 0);
    EXPECT_EQ(recording.log.texts_of("menu.show"), std::vector<std::string>({"4"}));
    EXPECT_EQ(game_sys.screen, GameSys::screen_front_end);
    // The loading bar must be opened first and closed last, with the menu shown in between.
    EXPECT_EQ(screen.calls.front(), "begin 3");
    const std::vector<int32_t> percents = screen.percents();
    EXPECT_EQ(percents, std::vector<int32_t>({50, 100}));
    EXPECT_EQ(screen.calls.back(), "end");
}

TEST_F(GameCycle, RestartRefusesASlotTheSaveListLacks)
{
    RecordingServices recording;
    RecordingScreenServices screen;
    game.campaign_chapter = 4;
    game.scenario = 2;
    // 0 and -3 can never be slots, while 1 would be the first one but the list is empty. The
    // refusal has to come before anything is torn down: no loading screen, no released menus, the
    // scenario kept.
    for (int32_t slot : {0, 1, -3}) {
        EXPECT_FALSE(game.restart(slot));
        EXPECT_TRUE(screen.calls.empty());
        EXPECT_EQ(recording.log.count("menu.release"), 0);
        EXPECT_EQ(game.scenario, 2);
    }
}

} // namespace

namespace {

TEST(GameStart, AFreeGameWithoutHotelChoiceStartsOnNewYearsMorning)
{
    const Game saved = game;
    RecordingServices recording;
    RecordingScreenServices screen;
    game = Game();
    game.reset();
    // Set off its starting value, so that the 10 checked below shows that new_game resets it.
    economy_index.index = 4.0f;
    duzav_type_choice = 0;
    game.new_game();
    // The day is a Julian day number, here 1 January 2009, and minute 480 is 8:00 in the morning.
    EXPECT_EQ(game_clock.day, 2454833);
    EXPECT_EQ(game_clock.first_day, 2454833);
    EXPECT_EQ(game_clock.minute, 480.0f);
    EXPECT_EQ(economy_index.index, 10.0f);
    EXPECT_EQ(game.souvenirs, 30);
    EXPECT_EQ(group_list.count(), 1);
    EXPECT_EQ(screen.calls, std::vector<std::string>({"push 95", "pop"}));
    // The player's group sits in a global list that restoring the record does not empty.
    group_list.clear();
    game = saved;
}

} // namespace

namespace {

// Three souvenirs cost 300000: with one less nothing changes hands, with exactly that sum the cash
// falls to 0 and the stock rises from 30 to 33.
TEST(GameSouvenirs, BuyingTakesTheWholePriceOrNothing)
{
    const Game saved = game;
    struct Case
    {
        float money;
        float left;
        int32_t stock;
    } cases[] = {{299999.0f, 299999.0f, 30}, {300000.0f, 0.0f, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        game.reset();
        group_list.player_group_number = group_list.add_new("Player", "PL", c.money);
        EXPECT_EQ(game.can_buy_souvenirs(3), c.stock == 33);
        // Called even when can_buy_souvenirs has said no, since the purchase must refuse by
        // itself.
        game.buy_souvenirs(3);
        EXPECT_EQ(group_list.get(group_list.player_group_number)->cash, c.left);
        EXPECT_EQ(game.souvenirs, c.stock);
        group_list.clear();
        // Leaves no player group for the check after the loop.
        group_list.player_group_number = 0;
    }
    // Without a player group nothing is bought.
    game.reset();
    game.buy_souvenirs(1);
    EXPECT_EQ(game.souvenirs, 30);
    game = saved;
}

} // namespace

namespace {

// Kind 2 changes its sound with the guests: 1 or 2, 3 to 5, and 6 or more. Kinds 3, 4 and 9 stay
// silent below two guests and kind 7 below two games; kinds 1 and 5 are silent even with nine of
// each.
TEST(GameAmbience, EachRoomKindSoundsByWhatGoesOnInside)
{
    struct Case
    {
        int32_t kind, guests, games;
        const char* sound; // null: silence
    } cases[] = {
        {2, 0, 0, nullptr},
        {2, 1, 0, "RESTAURANT_S_AMBIENCE"},
        {2, 2, 0, "RESTAURANT_S_AMBIENCE"},
        {2, 3, 0, "RESTAURANT_M_AMBIENCE"},
        {2, 5, 0, "RESTAURANT_M_AMBIENCE"},
        {2, 6, 0, "RESTAURANT_L_AMBIENCE"},
        {3, 1, 0, nullptr},
        {3, 2, 0, "RESTAURANT_M_AMBIENCE"},
        {4, 1, 0, nullptr},
        {4, 2, 0, "BAR_AMBIENCE"},
        {7, 9, 1, nullptr}, // the games count, not the guests
        {7, 0, 2, "GAMEROOM_AMBIENCE"},
        {9, 1, 0, nullptr},
        {9, 2, 0, "SWIMMING_POOL_AMBIENCE"},
        {1, 9, 9, nullptr},
        {5, 9, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.guests));
        const char* got = Game::room_ambience(c.kind, c.guests, c.games);
        // Silence is turned into "none" on both sides, so it compares and prints like any other
        // name.
        EXPECT_STREQ(got ? got : "none", c.sound ? c.sound : "none");
    }
}

} // namespace
