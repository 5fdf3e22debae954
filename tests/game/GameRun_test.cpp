// The game cycle end to end, in-process as the program runs it on the demo
// pack and the null device: the main menu's show starts a game in the demo
// town, frames run across noon and two day changes, and the close request
// ends the run with 0.
#include "Entry.h"
#include "Services.h"
#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "enfx/AnimRes.h"
#include "ensound/GameMusic.h"
#include "ensound/Sound3d.h"
#include "ensound/VideoStream.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/GameFirmServices.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/GameFloorServices.h"
#include "flow/EndCon.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/GamePlay.h"
#include "grounds/GameTownServices.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "ilib/Misc.h"
#include "r3u/R3u.h"
#include "support/ProgramInstall.h"
#include "support/RecordingScreenServices.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "tables/FirmDefTables.h"
#include "tables/GameTableServices.h"
#include "tables/ObjectRes.h"
#include "tables/TextureRes.h"
#include "world/CamLimits.h"
#include "world/GameWorldServices.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
        install_program(dir, TAVRIN_TEST_MODULE_DIR);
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
        uninstall_program();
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
            if (start)
                start();
            else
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
            if (on_last_frame)
                on_last_frame();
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
    // The main menu's start; the game in Lakeport unless a test gives one.
    std::function<void()> start;
    std::function<void()> on_last_frame;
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

// What the data load and free have done when a loading step is drawn: d
// direction table, g game-play settings, r tables registered and not yet
// loaded (SET_T last; the load adds the sub-tables), l tables loaded, a animations acquired, c
// settings written.
std::string data_done()
{
    std::string d;
    const uint8_t* a = Game::direction_angles;
    d += a[0] == 0 && a[3] == 64 && a[1] == 128 && a[2] == 192 ? "d" : "";
    d += game_play.section_count() > 0 && camera_limits.max_zoom_ext > 0.0f ? "g" : "";
    // The two name tables, the 54 game tables, then SET_T.
    d += ObjectRes::registry_exists() && ObjectRes::level_count(2) == 57 &&
                 ObjectRes::level_get(3, 2) == &end_con_res &&
                 ObjectRes::level_get(57, 2) == &set_t_res
             ? "r"
             : "";
    d += end_con_res.loaded && end_con_res.count == 51 ? "l" : "";
    d += Game::animation_count > 0 && Game::animation_count == anim_res.count() ? "a" : "";
    d += Misc::file_exists((std::string(user_folder) + "CONFIG.DAT").c_str()) ? "c" : "";
    return d;
}

TEST_F(GameRun, TheMainMenuStartsAGameThatRunsAcrossNoonAndTwoDays)
{
    // The loading screen records; each step shows how far the data load
    // (after "begin 1") and the data free (after "percent 50") have come.
    RecordingScreenServices screen;
    std::vector<std::string> load_steps, free_steps;
    std::vector<std::string>* steps = nullptr;
    int32_t top_percent = 0;
    screen.on_call = [&](const std::string& call) {
        if (call == "begin 1")
            steps = &load_steps;
        else if (call == "percent 90" || call == "begin 3")
            steps = nullptr;
        else if (call == "percent 50" && game_sys.quit)
            steps = &free_steps;
        else if (call == "step" && steps)
            steps->push_back(data_done());
        if (steps == &load_steps && call.rfind("percent ", 0) == 0)
            top_percent = std::max(top_percent, std::stoi(call.substr(8)));
    };
    std::vector<const char*> args = {"tavrin", "-sound", "0"};
    EXPECT_EQ(tavrin_entry(static_cast<int>(args.size()), args.data()), 0);
    ASSERT_TRUE(started);
    // Step 2 after the direction table, 8 after the registration, 11 after
    // the load, 18 after the animations and the profile's check.
    EXPECT_EQ(load_steps, std::vector<std::string>({"d", "dgr", "dgl", "dgla"}));
    EXPECT_LE(top_percent, 98);
    // Tables unloaded, the settings freed, then written, the animations
    // released last.
    EXPECT_EQ(free_steps, std::vector<std::string>({"dga", "da", "dac", "dc"}));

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

// A free game with the inn's hotel kind chosen builds an inn of the pack
// on the demo land and leaves the group the start money of difficulty 5.
TEST_F(GameRun, AFreeGameWithTheInnsKindChosenBuildsTheInnOnTheDemoLand)
{
    struct Hotel
    {
        std::string firm_row, land_row;
        int32_t floors = 0, floors_with_grids = 0;
        float cash = 0.0f;
    } hotel;
    start = [] {
        game_settings.cfg.difficulty = 5;
        duzav_type_choice = duzav_type_to_index(FirmType::id_of(firm_res.find("DEMOINN")));
        Game::town_count = 1;
        game.new_game();
    };
    on_last_frame = [&] {
        // The land bought has its own firm; the hotel is the other one.
        const Firm* f = nullptr;
        for (int32_t n = 1; n <= firm_list.count() && !f; ++n)
            if (const Firm* c = firm_list.get(n); c && FirmType::is_duzav_type(c->firm_row))
                f = c;
        if (!f)
            return;
        if (const FirmDefRow* d = firm_res.row(f->firm_row))
            hotel.firm_row = d->head.name;
        const Place* p = place_list.get(f->place);
        if (const Land* l = p ? p->get_land() : nullptr)
            if (const LandRecord* r = land_res.row(l->land_row))
                hotel.land_row = r->head.name;
        hotel.floors = f->floor_count();
        for (int32_t n = 1; n <= hotel.floors; ++n)
            if (const Floor* fl = f->get_floor(n); fl && fl->path_grid)
                ++hotel.floors_with_grids;
        if (const Group* g = group_list.get(group_list.player_group_number))
            hotel.cash = g->cash;
    };
    std::vector<const char*> args = {"tavrin", "-sound", "0"};
    EXPECT_EQ(tavrin_entry(static_cast<int>(args.size()), args.data()), 0);
    ASSERT_TRUE(started);
    duzav_type_choice = 0;
    EXPECT_EQ(hotel.firm_row, "DEMOINN");
    EXPECT_EQ(hotel.land_row, "DEMOLAND1");
    EXPECT_EQ(hotel.floors, 2);
    EXPECT_EQ(hotel.floors_with_grids, hotel.floors);
    EXPECT_EQ(hotel.cash, 3400000.0f);
    EXPECT_EQ(seen.day, seen.start_day + 2);
}

// With sound on (OpenAL Soft's null output) the music follows the view: the
// main menu's backdrop town plays its piece, and the game started in the
// demo town plays the town's, streamed from "MUSIC\" on its track.
TEST_F(GameRun, TheMenusAndTheTownsMusicPlay)
{
    auto piece = [] {
        if (!game_music.playlist || game_music.current < 1 ||
            game_music.current > int32_t(game_music.playlist->size()))
            return std::string();
        return std::string((*game_music.playlist)[size_t(game_music.current - 1)].file_name);
    };
    // What the music's choice reads: the game's own music rows, town, view,
    // floors and firms, where the other runs see none.
    install_table_services(&game_table_services);
    install_town_services(&game_town_services);
    install_world_services(&game_world_services);
    install_floor_services(&game_floor_services);
    install_firm_services(&game_firm_services);
    std::string at_menu, in_town;
    int playing = 0;
    start = [&] {
        at_menu = piece();
        game.new_game_in_town(lakeport);
    };
    on_last_frame = [&] {
        in_town = piece();
        if (in_town.empty())
            return;
        const MusicEntry& e = (*game_music.playlist)[size_t(game_music.current - 1)];
        if (e.track_slot < 0 || e.track_slot > 1)
            return;
        const MusicTrack* t = game_music.tracks[e.track_slot];
        if (t && t->stream && t->stream->has_sound_source() && t->source && t->source->state() == 2)
            playing = 1;
    };
    std::vector<const char*> args = {"tavrin"};
    EXPECT_EQ(tavrin_entry(static_cast<int>(args.size()), args.data()), 0);
    ASSERT_TRUE(started);
    EXPECT_EQ(at_menu, "menu_theme.wav");
    EXPECT_EQ(in_town, "town_theme.wav");
    EXPECT_EQ(playing, 1) << "its stream feeds a playing source";
}

} // namespace
