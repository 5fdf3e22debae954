// The game cycle end to end, in-process as the program runs it on the demo
// pack and the null device: the main menu's show starts a game in the demo
// town, frames run across noon and two day changes, and the close request
// ends the run with 0.
#include "Entry.h"
#include "Services.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "ensound/Sound3d.h"
#include "firms/Group.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "r3u/R3u.h"
#include "support/RecordingScreenServices.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "win32/Module.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

void post_close_request();

namespace {

// What the running game held in its last frame.
struct Seen
{
    int32_t start_day = 0;
    int32_t day = 0;
    int32_t groups = 0;
    int32_t main_goals = 0;
    int32_t deadline = 0;
    int32_t souvenirs = 0;
    uint8_t screen = 0;
    int32_t towns = 0;
    int32_t town_row = 0;
    bool world_entered = false;
};

class GameRun : public testing::Test
{
protected:
    void SetUp() override
    {
        // The whole pack: the game's data load reads every table.
        dir.write("SKIPAVI.SYS");
        for (const char* m : {"R3U_87.DLL", "R3U_SSE.DLL", "R3U_K3D.DLL", "R3U_X87.DLL"}) {
            const std::string file = plat::module_file_name(m);
            dir.remove(file);
            fs::copy_file(std::string(TAVRIN_TEST_MODULE_DIR) + "/" + file, dir / file);
        }
        plat::set_module_folder(dir.path().c_str());
        ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
        game_sys.quit = 0;
        game_sys.close_requested = 0;
        no_sound = 0;
        install_services();
        services.emplace();
        services->log.on_call = [this](const std::string& call) { on_call(call); };
    }
    void TearDown() override
    {
        services.reset();
        r3u_unload();
        plat::set_module_folder("");
        ::unsetenv("TAVRIN_USER_DIR");
    }

    // The main menu's start when it is shown; then the clock is moved to
    // just before noon and before two day ends, and the window closed.
    void on_call(const std::string& call)
    {
        ServiceLog& log = services->log;
        if (call == "menu.show" && !log.texts.empty() && log.texts.back().second == "4")
            start_asked = true;
        if (call != "game_flow.game_step")
            return;
        ++steps;
        if (start_asked && !started) {
            started = true;
            start_frame = steps;
            game.free_systems();
            game.init_systems();
            game_sys.set_screen(GameSys::screen_game);
            lakeport = town_res.find("Lakeport");
            if (const ScenarioRow* r = scenario_res.find(10)) {
                scenario_goals = r->goal_count;
                scenario_rooms = r->room_kind_count;
                scenario_title = r->title;
                if (const ScenarioLists* l = scenario_res.lists(*r))
                    scenario_goal_types = {l->goal_types.begin(), l->goal_types.end()};
            }
            game.new_game_in_town(lakeport);
            seen.start_day = game_clock.day;
            return;
        }
        if (!started)
            return;
        const int frame = steps - start_frame;
        if (frame == 2)
            game_clock.minute = 719.999f;
        if (frame == 4 || frame == 6)
            game_clock.minute = 1439.999f;
        if (frame == 9) {
            seen.day = game_clock.day;
            seen.groups = group_list.count();
            seen.main_goals = game.main_goal_count;
            seen.deadline = game.deadline;
            seen.souvenirs = game.souvenirs;
            seen.screen = game_sys.screen;
            seen.towns = town_array.count();
            if (const Town* t = town_array.current_town()) {
                seen.town_row = t->town_row;
                seen.world_entered = t->world != 0 && world_array.current != nullptr &&
                                     world_array.get(t->world) == world_array.current;
            }
            post_close_request();
        }
    }

    TestInstall dir{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_dir{dir.path()};
    std::optional<RecordingServices> services;
    bool start_asked = false;
    bool started = false;
    int steps = 0;
    int start_frame = 0;
    int32_t lakeport = 0;
    int32_t scenario_goals = 0;
    int32_t scenario_rooms = 0;
    std::string scenario_title;
    std::vector<int32_t> scenario_goal_types;
    Seen seen;
};

TEST_F(GameRun, TheMainMenuStartsAGameThatRunsAcrossNoonAndTwoDays)
{
    std::vector<const char*> args = {"tavrin", "-sound", "0"};
    EXPECT_EQ(tavrin_entry(static_cast<int>(args.size()), args.data()), 0);
    ASSERT_TRUE(started);

    const ServiceLog& log = services->log;
    // The cycle shows the main menu once its systems stand.
    EXPECT_LT(log.position("game_flow.game_init"), log.position("menu.init"));
    EXPECT_LT(log.position("menu.init"), log.position("menu.show"));
    EXPECT_LT(log.position("menu.show"), log.position("game_flow.game_run"));

    EXPECT_EQ(seen.start_day, 2454833); // 1 January 2009
    EXPECT_EQ(seen.day, seen.start_day + 2);
    EXPECT_GE(log.count("game_flow.on_noon"), 1);
    EXPECT_GE(log.count("game_flow.on_new_day"), 2);
    EXPECT_GE(log.count("game_flow.game_tick"), 9);
    EXPECT_EQ(seen.groups, 1); // the player's
    EXPECT_GE(seen.main_goals, 3);
    EXPECT_GT(seen.deadline, seen.start_day);
    EXPECT_EQ(seen.souvenirs, 30);
    EXPECT_EQ(seen.screen, GameSys::screen_game);
    // The game runs in the one town it was started in, inside its world.
    EXPECT_EQ(seen.towns, 1);
    EXPECT_NE(lakeport, 0);
    EXPECT_EQ(seen.town_row, lakeport);
    EXPECT_TRUE(seen.world_entered);
    // The pack's scenario: every room kind, two main goals and a side goal,
    // each of a goal type the pack has.
    EXPECT_EQ(scenario_goals, 3);
    EXPECT_EQ(scenario_rooms, ScenarioRow::every);
    EXPECT_EQ(scenario_title, "The Lakeside Inn");
    EXPECT_EQ(scenario_goal_types, (std::vector<int32_t>{1, 4, 9}));

    // The end of the cycle freed the systems and the game.
    EXPECT_EQ(group_list.count(), 0);
    EXPECT_EQ(game.scenario, 0);
    EXPECT_LT(log.position("game_flow.game_run"), log.position("game_flow.game_deinit"));
    EXPECT_EQ(game_sys.quit, 1);
}

} // namespace
