// The tutorial chapters on the demo pack, in-process as the program runs on
// the null device: each chapter's scenario row names a start save that
// loads as that chapter, opens its first page and holds what the chapter
// points at; chapter 1's Next turns to page 2 and its restart reloads it;
// chapter 9 keeps the player to one hotel.
#include "Entry.h"
#include "Services.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/UserFolder.h"
#include "ensound/Sound3d.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "floors/Floor.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "ilib/File.h"
#include "r3u/R3u.h"
#include "rooms/Room.h"
#include "savegame/GameFile.h"
#include "support/ProgramInstall.h"
#include "support/RecordingServices.h"
#include "support/TestInstall.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

void post_close_request();

namespace {

// What a chapter's start left the game with.
struct ChapterStart
{
    std::string save;
    bool loaded = false;
    int32_t scenario = 0;
    int16_t step = 0;
    size_t pages = 0;
    int32_t town_row = 0;
    int32_t hotels = 0;
    int32_t restaurants = 0;
    int32_t guest_rooms = 0;
};

class TutorialRun : public testing::Test
{
protected:
    void SetUp() override
    {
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

    // The script runs from the frames once the main menu is shown; frame 0
    // is the first frame after that, and the run ends after the script.
    void on_call(const std::string& call)
    {
        ServiceLog& log = services->log;
        if (call == "menu.show" && !log.texts.empty() && log.texts.back().second == "4")
            menu_up = true;
        if (call != "game_flow.game_step" || !menu_up || ended)
            return;
        if (script(frame++)) {
            ended = true;
            post_close_request();
        }
    }

    void run()
    {
        std::vector<const char*> args = {"tavrin", "-sound", "0"};
        EXPECT_EQ(tavrin_entry(static_cast<int>(args.size()), args.data()), 0);
        EXPECT_TRUE(ended);
    }

    // The chapter started from its scenario row, as the chapter list and
    // the game menu's restart start it.
    static ChapterStart start_chapter(int32_t chapter)
    {
        ChapterStart s;
        const ScenarioRow* r = scenario_res.find(chapter);
        if (!r)
            return s;
        s.save = r->start_save;
        game.free_systems();
        game.init_systems();
        game_sys.set_screen(GameSys::screen_game);
        s.loaded = game.load_saved(r->start_save);
        s.scenario = game.scenario;
        s.step = tutorial.step;
        s.pages = tutorial.pages.size();
        if (const Town* t = town_array.current_town())
            s.town_row = t->town_row;
        for (int32_t n = 1; n <= firm_list.count(); ++n)
            if (const Firm* f = firm_list.get(n); f && FirmType::is_duzav_type(f->firm_row))
                ++s.hotels;
        for (int32_t n = 1; n <= room_list.count(); ++n)
            if (const Room* room = room_list.get(n)) {
                s.guest_rooms += room->type_code == 1;
                s.restaurants += room->type_code == 2;
            }
        return s;
    }

    TestInstall dir{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_dir{dir.path()};
    std::optional<RecordingServices> services;
    std::function<bool(int)> script; // true when done
    bool menu_up = false;
    bool ended = false;
    int frame = 0;
};

TEST_F(TutorialRun, ChapterOneFromItsRowShowsPageOneNextTurnsAndRestartReloads)
{
    ChapterStart s;
    bool next_shown = false;
    int16_t after_next = 0;
    int16_t reloaded_step = 0;
    int32_t reloaded_scenario = 0;
    script = [&](int f) {
        if (f == 0)
            s = start_chapter(1);
        if (f < 3)
            return false;
        tutorial.frame();
        next_shown = tutorial.next_button.shown;
        const Tutorial::ButtonPlace& b = tutorial.next_button;
        input.ev_mouse = true;
        input.ev_kind = 0;
        input.buttons[0] = {};
        input.buttons[0].press_x = b.x + b.w / 2, input.buttons[0].press_y = b.y + b.h / 2;
        input.buttons[0].click_count = 1;
        input.x = b.x + b.w / 2, input.y = b.y + b.h / 2;
        tutorial.process_input();
        input.ev_mouse = false;
        input.buttons[0] = {};
        after_next = tutorial.step;
        // The game menu's restart: the chapter's own save again, page 1.
        tutorial.reload_chapter();
        reloaded_step = tutorial.step;
        reloaded_scenario = game.scenario;
        return true;
    };
    run();
    EXPECT_EQ(s.save, "TUTOR1.SAV");
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.scenario, 1);
    EXPECT_EQ(s.step, 1);
    EXPECT_EQ(s.pages, size_t(Tutorial::chapter_pages[1]));
    EXPECT_TRUE(next_shown);
    EXPECT_EQ(after_next, 2);
    EXPECT_EQ(reloaded_step, 1);
    EXPECT_EQ(reloaded_scenario, 1);
    // What its pages point at: the inn with a guest room and a restaurant.
    EXPECT_EQ(s.hotels, 1);
    EXPECT_EQ(s.guest_rooms, 1);
    EXPECT_EQ(s.restaurants, 1);
}

// A suite of its own: each program run takes seconds.
using TutorialRowsRun = TutorialRun;

// Every chapter's row names its own save, whose header is that chapter.
// Loaded, chapter 8's is the bare town, its land still to buy.
TEST_F(TutorialRowsRun, EveryChaptersRowNamesASaveOfThatChapter)
{
    std::vector<std::string> saves;
    std::vector<int32_t> header_scenarios;
    std::vector<ChapterStart> starts;
    int32_t lakeport = 0;
    script = [&](int f) {
        if (f == 0) {
            lakeport = town_res.find("Lakeport");
            for (int32_t n = 1; n <= 9; ++n) {
                const ScenarioRow* r = scenario_res.find(n);
                saves.push_back(r ? r->start_save : "");
                File file;
                GameFile header;
                const bool ok = r && file.try_open(r->start_save, 1) && header.peek(file);
                header_scenarios.push_back(ok ? header.scenario : -1);
            }
        }
        if (f == 1)
            starts.push_back(start_chapter(8));
        return !starts.empty();
    };
    run();
    ASSERT_EQ(saves.size(), 9u);
    for (int32_t n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(saves[size_t(n - 1)], "TUTOR" + std::to_string(n) + ".SAV");
        EXPECT_EQ(header_scenarios[size_t(n - 1)], n);
    }
    ASSERT_EQ(starts.size(), 1u);
    const ChapterStart& s = starts[0];
    EXPECT_TRUE(s.loaded);
    EXPECT_EQ(s.scenario, 8);
    EXPECT_EQ(s.step, 1);
    EXPECT_EQ(s.pages, size_t(Tutorial::chapter_pages[8]));
    EXPECT_EQ(s.town_row, lakeport);
    EXPECT_EQ(s.hotels, 0);
    EXPECT_EQ(s.guest_rooms + s.restaurants, 0);
}

// A suite of its own as well.
using TutorialLockRun = TutorialRun;

// Chapter 9 keeps the player in the inn: picking it is refused while a
// page is open and works once the tutorial has stopped.
TEST_F(TutorialLockRun, ChapterNineRefusesSwitchingHotelsUntilItStops)
{
    ChapterStart s;
    int32_t focus_before = -1, focus_locked = -1, focus_after = -1, inn_floor = 0;
    script = [&](int f) {
        if (f == 0)
            s = start_chapter(9);
        if (f < 2)
            return false;
        const Firm* inn = nullptr;
        for (int32_t n = 1; n <= firm_list.count() && !inn; ++n)
            if (const Firm* c = firm_list.get(n); c && FirmType::is_duzav_type(c->firm_row))
                inn = c;
        if (!inn)
            return true;
        world_view.set_focus_floor(0);
        focus_before = world_view.focus_floor;
        view_input.select_duzav(inn->number, true);
        focus_locked = world_view.focus_floor;
        tutorial.stop();
        view_input.select_duzav(inn->number, true);
        focus_after = world_view.focus_floor;
        if (const Floor* floor = inn->get_floor(1))
            inn_floor = floor->number;
        return true;
    };
    run();
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.scenario, 9);
    EXPECT_EQ(s.step, 1);
    EXPECT_EQ(focus_before, 0);
    EXPECT_EQ(focus_locked, 0) << "refused while the page is open";
    EXPECT_NE(inn_floor, 0);
    EXPECT_EQ(focus_after, inn_floor);
}

} // namespace
