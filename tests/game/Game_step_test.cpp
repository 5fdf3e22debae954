// The calendar hooks through the clock and the shell, and the end check.
#include "flow/EndCon.h"
#include "flow/Game.h"
#include "flow/GameFlowSupplier.h"
#include "flow/GamePlay.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "flow/TriggerList.h"
#include "grounds/Town.h"
#include "grounds/TrafficSys.h"
#include "support/NullPixels.h"
#include "support/NullSys3D.h"
#include "support/RecordingScreenServices.h"
#include "support/RecordingServices.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// These are Julian day numbers, one per calendar day, so plain addition moves the date: first_day
// + 7 is 8 January 2009.
constexpr int32_t first_day = 2454833; // 1 January 2009

// Puts the global game, clock and speed into a known state for each test and hands the old values
// back afterwards.
class GameStep : public testing::Test
{
protected:
    // Member initialisers run before the constructor body, so these copies hold the globals as
    // they were before game is replaced below.
    Game saved = game;
    GameClock clock_saved = game_clock;
    float speed_saved = game_sys.speed;

    GameStep()
    {
        // The calendar tests call game_clock.new_day and expect the game to change, so the game's
        // hooks have to be installed before a day passes.
        install_game_flow_services(&game_flow_supplier);
        game = Game();
        game.reset();
    }
    ~GameStep() override
    {
        install_game_flow_services(nullptr);
        game = saved;
        game_clock = clock_saved;
        game_sys.speed = speed_saved;
    }

    void start_clock(int32_t y, int32_t m, int32_t d)
    {
        game_clock.init(y, m, d, 480.0f, 0, 0.0f, 1440.0f);
        // The weekly part counts its seven days from first_day, so it has to equal the start date
        // for the expected days below to hold.
        game_clock.first_day = game_clock.day;
    }
};

TEST_F(GameStep, TheWeeklyPartRunsEverySeventhDayFromTheStart)
{
    start_clock(2009, 1, 1);
    ASSERT_EQ(game_clock.day, first_day);
    std::vector<int32_t> souvenir_days;
    for (int i = 0; i < 14; ++i) {
        const int32_t before = game.souvenirs;
        game_clock.new_day();
        if (game.souvenirs != before)
            souvenir_days.push_back(game_clock.day);
    }
    // The seventh new day is 2454833 + 7 and the fourteenth 2454833 + 14. The two runs take the
    // souvenirs from the 30 that reset gives to 32.
    EXPECT_EQ(souvenir_days, std::vector<int32_t>({2454840, 2454847}));
    EXPECT_EQ(game.souvenirs, 32);
}

TEST_F(GameStep, NewYearsDayRunsDayMonthAndYearInThatOrder)
{
    RecordingServices recording;
    start_clock(2009, 12, 31);
    game_clock.new_day();
    // 2454833 + 365 is 1 January 2010, the one step that starts a day, a month and a year
    // together.
    ASSERT_EQ(game_clock.day, 2455198);
    std::vector<std::string> hooks;
    // rfind with position 0 is a prefix test; it drops the other recorded calls, so the comparison
    // covers just the calendar hooks and their order.
    for (const std::string& c : recording.log.calls)
        if (c.rfind("game_flow.on_", 0) == 0)
            hooks.push_back(c);
    EXPECT_EQ(hooks, std::vector<std::string>({"game_flow.on_new_day", "game_flow.on_new_month",
                                               "game_flow.on_new_year"}));
}

TEST_F(GameStep, FiftyTwoWeeksDropTheFirstRating)
{
    start_clock(2009, 1, 1);
    // Slot i holds i + 1, so a value tells where it came from: after one shift slot 0 holds 2 and
    // slot 49 holds 51, and slot 50 takes the new rating.
    for (int i = 0; i < Game::rating_weeks; ++i)
        game.rating_history[i] = static_cast<float>(i + 1);
    for (int i = 0; i < 7; ++i)
        game_clock.new_day();
    // One week: everything one place to the front, the newest at the end.
    EXPECT_EQ(game.rating_history[0], 2.0f);
    EXPECT_EQ(game.rating_history[49], 51.0f);
    EXPECT_EQ(game.rating_history[50], game_play.rating(0, 1));
    // With the week above this makes 52 weekly runs, enough to push the numbers filled in by hand
    // out at the front.
    for (int i = 0; i < 7 * 51; ++i)
        game_clock.new_day();
    for (float r : game.rating_history)
        EXPECT_NE(r, 1.0f);
}

TEST_F(GameStep, TheEndCheckSkipsFinishedSandboxAndDecidedGames)
{
    start_clock(2009, 1, 1);
    game.goal_period = 1;
    // With today one day past the deadline an undecided game would be lost, so an unchanged result
    // below can come just from the state each case sets.
    game.deadline = first_day; // lost the day after
    game_clock.day = first_day + 1;
    struct Case
    {
        const char* what;
        void (*set)();
    } cases[] = {
        {"finished", [] { game.finished = 1; }},
        {"sandbox", [] { game.sandbox_row = 1; }},
        {"decided", [] { game.end_result = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // reset clears finished, sandbox_row and end_result but keeps the period and the deadline.
        // It therefore has to come before set(), and the overdue deadline still applies in each
        // pass.
        game.reset();
        c.set();
        // The decided case starts at 1, so the comparison is with the value before the call and
        // not with 0.
        const int8_t before = game.end_result;
        RecordingServices recording;
        game_sys.speed = 1.0f;
        game.check_end();
        EXPECT_EQ(game.end_result, before);
        EXPECT_EQ(game_sys.speed, 1.0f);
        EXPECT_EQ(recording.log.count("menu.show_end_game"), 0);
    }
}

TEST_F(GameStep, AResultStopsTheClockAndShowsTheEndMenus)
{
    start_clock(2009, 1, 1);
    struct Case
    {
        const char* what;
        int32_t deadline;
        int8_t all_required;
        int8_t result;
    } cases[] = {
        // No required goal with the all-goals flag set: every one is met.
        {"won", first_day + 30, 1, 1},
        {"lost", first_day - 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts end_result back to 0; otherwise the result of the first case would make check_end
        // skip the second.
        game.reset();
        game.main_goal_count = 0;
        game.deadline = c.deadline;
        // With no main goals the flag alone separates the cases: set, the empty list counts as all
        // met; clear, it wins nothing and the passed deadline decides.
        game.all_goals_required = c.all_required;
        RecordingServices recording;
        RecordingScreenServices screen;
        game_sys.speed = 1.0f;
        game.check_end();
        EXPECT_EQ(game.end_result, c.result);
        EXPECT_EQ(game_sys.speed, 0.0f);
        EXPECT_EQ(recording.log.texts_of("menu.hide"), std::vector<std::string>({"17"}));
        EXPECT_EQ(recording.log.count("menu.show_end_game"), 1);
        EXPECT_EQ(screen.calls, std::vector<std::string>({"check_saves"}));
        // Decided: the next frames change nothing.
        recording.log.clear();
        game.check_end();
        EXPECT_EQ(recording.log.count("menu.show_end_game"), 0);
    }
}

// The frame step on two empty towns and the town view's cameras.
class GameFrame : public GameStep
{
protected:
    GameFrame()
    {
        // Towns are numbered from 1: the first added is current, and the second is the one the
        // switching test enters.
        town_array.add_empty();
        town_array.add_empty();
        town_array.current = 1;
        world_view.reset();
        world_view.set_view(WorldView::view_overview);
    }
    // Runs before the base destructor, so cameras, towns and roads are gone by the time the saved
    // game and clock return.
    ~GameFrame() override
    {
        world_view.free_cameras();
        town_array.current = 0;
        town_array.clear();
        traffic_sys.free();
    }
    // Follows the view selected at the moment of the call, so fetch it again after set_view.
    static CamMan& camera() { return *world_view.camera(world_view.view); }
    static CameraView away()
    {
        // Starts from the camera's present state and moves just the focus and distance, leaving
        // the other fields as the camera had them.
        CameraView v;
        camera().get_current_state(v);
        v.focus = {4000.0f, 3000.0f, 0.0f};
        v.distance = 900.0f;
        return v;
    }
};

TEST_F(GameFrame, ATownChosenWithTheArrowsIsEnteredAtItsStoredCamera)
{
    CameraView stored = away();
    float state[Town::camera_floats];
    // The town keeps its camera as plain floats in the order of CameraView's fields, so a change
    // to that order changes what a stored camera means. The focus x lies at index 1, which the
    // start camera test relies on.
    std::memcpy(state, &stored, sizeof state);
    town_array.get(2)->set_start_camera(state);
    traffic_sys.add_road_in_view(5);
    traffic_sys.add_road_out_of_view(6);
    RecordingServices recording;
    recording.menu.town_choice = 2;
    // A town switch happens also while the information menu shows.
    recording.menu.visible_menus = {51};
    game.step();
    EXPECT_EQ(town_array.current, 2);
    CameraView target;
    // The target is compared, not the current state, so the check doesn't depend on how far the
    // camera has travelled in one step.
    camera().get_target_state(target);
    EXPECT_EQ(target.focus.x, 4000.0f);
    EXPECT_EQ(target.distance, 900.0f);
    EXPECT_EQ(world_view.view, WorldView::view_overview);
    EXPECT_EQ(view_input.mode, 2);
    // The roads register again in the new town.
    EXPECT_TRUE(traffic_sys.roads_in_view.empty());
    EXPECT_TRUE(traffic_sys.roads_out_of_view.empty());
}

TEST_F(GameFrame, TheTownViewsCameraBecomesTheTownsStartCameraOffTheFloors)
{
    struct Case
    {
        int32_t focus_floor, view;
        bool kept;
    } cases[] = {
        {0, WorldView::view_overview, true},
        {3, WorldView::view_overview, false},
        {0, WorldView::view_free, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view * 10 + c.focus_floor);
        Town& t = *town_array.get(1);
        // Zeroed in each pass, so 4000 at index 1 can come just from remember_town_camera in that
        // pass.
        std::memset(t.start_camera, 0, sizeof t.start_camera);
        world_view.set_view(c.view);
        world_view.focus_floor = c.focus_floor;
        CamMan& m = camera();
        // Current and target state are equal, so it doesn't matter which of them is remembered.
        m.init_states(away(), away());
        RecordingServices recording;
        game.remember_town_camera();
        EXPECT_EQ(t.start_camera[1] == 4000.0f, c.kept);
        world_view.focus_floor = 0;
    }
}

TEST_F(GameFrame, WhileTheInformationMenuShowsTheViewStandsStill)
{
    // The open menu has to come first: once the closed pass has moved the camera to away(), a
    // later pass would start there and couldn't notice a movement.
    for (bool info_open : {true, false}) {
        SCOPED_TRACE(info_open);
        CamMan& m = camera();
        CameraView here;
        m.get_current_state(here);
        m.set_target_state(away());
        // Lets the camera reach its target within the single step below, so a missing movement
        // means the view was held.
        m.mode = CamMan::mode_instant;
        RecordingServices recording;
        if (info_open)
            recording.menu.visible_menus = {51};
        game.step();
        CameraView now;
        m.get_current_state(now);
        EXPECT_EQ(now.focus.x == here.focus.x, info_open);
    }
}

// The view stands still under the information menu, and the screen it
// would have drawn is cleared to black instead: what the menu's windows
// leave uncovered shows no earlier frame. Drawn, the view clears it itself.
TEST_F(GameFrame, WhileTheInformationMenuShowsTheScreenIsClearedToBlack)
{
    NullSys3D device;
    ASSERT_TRUE(device.ok());
    const NullPixels pixels;
    IDirect3DSurface9 *back = nullptr, *depth = nullptr;
    // This call and the next each add a reference to the surface they return, which the Release
    // calls at the end give back.
    ASSERT_EQ(sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    ASSERT_EQ(sys3d.device->GetDepthStencilSurface(&depth), D3D_OK);
    ASSERT_EQ(sys3d.device->SetRenderTarget(0, back), D3D_OK);
    Scene scene;
    world_view.camera3d->set_render_list(&scene);
    world_view.camera3d->set_viewport(back, depth, 0, 0, 639, 479);
    constexpr uint32_t earlier = 0xFF123456u, black = 0xFF000000u;
    for (bool info_open : {true, false}) {
        SCOPED_TRACE(info_open);
        // Repainted in each pass, so black left by the first can't pass for a clear in the second.
        ASSERT_EQ(sys3d.device->ColorFill(back, nullptr, earlier), D3D_OK);
        // The last frame's 2D pass left a small viewport set.
        const D3DVIEWPORT9 clip{10, 10, 20, 20, 0.0f, 1.0f};
        // A Direct3D clear is confined to the current viewport. With this one it would reach x and
        // y from 10 to 29, and the three points read below, two of them screen corners, would keep
        // the earlier colour.
        sys3d.device->SetViewport(&clip);
        RecordingServices recording;
        if (info_open)
            recording.menu.visible_menus = {51};
        game.step();
        for (auto [x, y] : {std::pair{0, 479}, {639, 0}, {320, 240}}) {
            SCOPED_TRACE(x * 1000 + y);
            const uint32_t c = texel32(back, x, y);
            EXPECT_NE(c, earlier);
            // The view's own clear uses a colour other than black, which tells the two ways of
            // clearing apart.
            EXPECT_EQ(c == black, info_open);
        }
    }
    // The camera outlives this test's local scene, so its pointer is dropped before the scene is
    // destroyed.
    world_view.camera3d->set_render_list(nullptr);
    depth->Release();
    back->Release();
}

TEST_F(GameStep, TheTickFiresDueTriggersAndEndsWithTheEndCheck)
{
    start_clock(2009, 1, 1);
    // Leaves the added trigger as the sole entry, so a count of 0 after the tick means it fired
    // and was removed.
    trigger_list.free_all();
    trigger_list.add(Trigger::play_sound, Trigger::sound, 1, Trigger::item, 0, 1, 0.0f, 0.0f, 0.0f,
                     500.0f, 0, 0, 0, 1);
    game.deadline = first_day - 1;
    RecordingServices recording;
    // A decided game also calls the screen services, as the result test shows, so a recorder has
    // to be in place before the tick.
    RecordingScreenServices screen;
    game.tick();
    EXPECT_EQ(trigger_list.count(), 0);
    EXPECT_EQ(game.end_result, -1);
    EXPECT_EQ(recording.log.count("menu.show_end_game"), 1);
}

} // namespace
