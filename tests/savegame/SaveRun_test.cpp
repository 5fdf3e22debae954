// Saved games on the demo pack, in-process as the program runs on the null
// device: a game in the demo town two days on is saved, restarted from its
// slot and saved again to the same bytes; the sandbox row's start save
// starts its game.
#include "Entry.h"
#include "SaveFixture.h"
#include "Services.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en3d/SceneSector.h"
#include "ensound/Photos.h"
#include "ensound/Sound3d.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/EndCon.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "r3u/R3u.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "savegame/GameFileList.h"
#include "support/RecordingServices.h"
#include "support/TestInstall.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"
#include "win32/Clock.h"
#include "win32/Module.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Each test here stores a script and calls run(), which starts the whole program through
// tavrin_entry, so the program's own frames drive the test. The recording services pass each
// logged call to on_call, which waits for the main menu and then gives the script one frame number
// per game step. When the script returns true, on_call posts the close request that lets
// tavrin_entry return. Scripts only act and store results in locals captured by reference; the
// expectations on them follow run(), while those locals are still alive.
void post_close_request();

namespace {

// The value counts units of 100 ns from 1601, and it never advances, so two saves made at
// different real moments cannot differ by their file time.
uint64_t held_file_time()
{
    return 128752416000000000ull; // 2009-01-01 UTC
}

// A file that cannot be opened gives an empty vector, not an error, because the stream iterator is
// then at its end at once. The tests therefore check that a first save is not empty before
// comparing it.
std::vector<uint8_t> bytes_of(const std::string& unix_path)
{
    std::ifstream in(unix_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unix form of a saved game's path.
std::string unix_path(const char* windows_path)
{
    // The standard streams and std::filesystem take a backslash on unix as an ordinary character
    // of a name, so a\b.sav has to become a/b.sav before the file can be found.
    std::string p = windows_path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

class SaveRun : public testing::Test
{
protected:
    void SetUp() override
    {
        dir.write("SKIPAVI.SYS");
        // Each module is copied under the name the platform gives it. An older file of that name
        // goes first, because copy_file without options fails when its target exists.
        for (const char* m : {"R3U_87.DLL", "R3U_SSE.DLL", "R3U_K3D.DLL", "R3U_X87.DLL"}) {
            const std::string file = plat::module_file_name(m);
            dir.remove(file);
            fs::copy_file(std::string(TAVRIN_TEST_MODULE_DIR) + "/" + file, dir / file);
        }
        plat::set_module_folder(dir.path().c_str());
        ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
        plat::set_file_time_override(held_file_time);
        // These flags are globals and outlive a run, so they are cleared before the next test of
        // the same process starts the program.
        game_sys.quit = 0;
        game_sys.close_requested = 0;
        no_sound = 0;
        // The services must be in place before the recording ones are made, since those wrap
        // whatever they find installed.
        install_services();
        services.emplace();
        services->log.on_call = [this](const std::string& call) { on_call(call); };
    }
    // This runs before the fixture's members are destroyed, so the install folder and its module
    // copies still exist during the unloading. The recording services, whose hook points back at
    // this fixture, go first.
    void TearDown() override
    {
        services.reset();
        r3u_unload();
        plat::set_file_time_override(nullptr);
        plat::set_module_folder("");
        ::unsetenv("TAVRIN_USER_DIR");
    }

    // The script runs from the frames once the main menu is shown; frame 0
    // is the first frame after that, and the run ends after the script.
    void on_call(const std::string& call)
    {
        ServiceLog& log = services->log;
        // The emptiness test guards back(). Once set, menu_up stays set for the rest of the run,
        // so later menu calls make no difference.
        if (call == "menu.show" && !log.texts.empty() && log.texts.back().second == "4")
            menu_up = true;
        // Game steps that still arrive between the script's end and the program's exit are ignored
        // here.
        if (call != "game_flow.game_step" || !menu_up || ended)
            return;
        if (script(frame++)) {
            // Set before the close request, so that no call logged while the request is posted can
            // run the script again.
            ended = true;
            post_close_request();
        }
    }

    // A zero exit code alone would not prove that the script ran: the program could leave before
    // the menu or halfway through. The check of ended catches that.
    void run()
    {
        std::vector<const char*> args = {"tavrin", "-sound", "0"};
        EXPECT_EQ(tavrin_entry(static_cast<int>(args.size()), args.data()), 0);
        EXPECT_TRUE(ended);
    }

    // A game in the demo town, as the main menu's start makes it.
    static void start_in_town()
    {
        game.free_systems();
        game.init_systems();
        game_sys.set_screen(GameSys::screen_game);
        game.new_game_in_town(town_res.find("Lakeport"));
    }

    // A free game in the demo town with the pack's inn built where the
    // game finds it a site, and a guest room on its top floor made the way
    // the build mode makes one; the inn, none when it could not be built.
    static Firm* start_with_inn()
    {
        game.free_systems();
        game.init_systems();
        game_sys.set_screen(GameSys::screen_game);
        // Both settings are globals that new_game reads. They are put back right after that call
        // and before the first early return, so every way out of this method leaves them as they
        // were.
        const int32_t kept_choice = duzav_type_choice;
        const int32_t kept_count = Game::town_count;
        duzav_type_choice = duzav_type_to_index(FirmType::id_of(firm_res.find("DEMOINN")));
        Game::town_count = 1;
        game.new_game();
        duzav_type_choice = kept_choice;
        Game::town_count = kept_count;
        // Firm numbers start at 1 and a number may have no firm, hence the null test in the loop.
        // The search stops at the first firm whose row is of a duzav type.
        Firm* inn = nullptr;
        for (int32_t n = 1; n <= firm_list.count() && !inn; ++n)
            if (Firm* f = firm_list.get(n); f && FirmType::is_duzav_type(f->firm_row))
                inn = f;
        // Floors are numbered from 1, so the count is also the number of the top one: with three
        // floors this asks for floor 3.
        Floor* floor = inn ? inn->get_floor(inn->floor_count()) : nullptr;
        if (!floor)
            return nullptr;
        const int32_t n = inn->new_layout(Layout::guest_room);
        Layout* l = layout_list.get(n);
        if (!l)
            return nullptr;
        // The layout gets its size before the search below, which tries that layout on the floor's
        // tiles.
        l->resize(0, 0, 5, 4);
        for (int32_t y = 0; y < floor->height; ++y)
            for (int32_t x = 0; x < floor->width; ++x)
                if (floor->check_new_room(x, y, floor->direction, n)) {
                    // Tiles are tried row by row from (0, 0), and the first that passes the check
                    // is final: if adding the room or hiring the clerk then fails, the result is
                    // null and no further tile is tried.
                    if (!floor->add_room_from_layout(x, y, floor->direction, n))
                        return nullptr;
                    // A desk clerk on the staff.
                    return inn->hire_staff(unit_res.find("CLERK_M")) ? inn : nullptr;
                }
        return nullptr;
    }

    // What a player sees of a firm: its world, its exterior sector in that
    // world's scene, its floors in their world sectors with their rooms.
    struct Seen
    {
        bool in_world = false;
        bool exterior_in_scene = false;
        int32_t floors = 0;
        int32_t floors_in_world = 0;
        int32_t rooms = 0;
        int32_t layouts = 0;
        int32_t units = 0;
        int32_t items = 0;
        int32_t items_in_world = 0;
        int32_t units_in_world = 0;
        int32_t at_camera = 0;
        // The defaulted comparison takes in every field, so a new one joins it by itself, but it
        // still has to be filled in seen() and printed below.
        bool operator==(const Seen&) const = default;
        // GoogleTest uses this operator to print both values when they differ; without it a
        // failure would show only raw bytes.
        friend std::ostream& operator<<(std::ostream& o, const Seen& s)
        {
            return o << "in world " << s.in_world << ", exterior in scene " << s.exterior_in_scene
                     << ", floors " << s.floors << " (" << s.floors_in_world << " in the world)"
                     << ", rooms " << s.rooms << ", layouts " << s.layouts << ", units " << s.units
                     << " (" << s.units_in_world << " in the world), items " << s.items << " ("
                     << s.items_in_world << " in the world), at the camera " << s.at_camera;
        }
    };
    // Without the firm or a current town the result is all zeros. Two such results are equal, so a
    // test must also check that the first one holds something.
    static Seen seen(int32_t firm)
    {
        Seen s;
        const Firm* f = firm_list.get(firm);
        const Town* t = town_array.current_town();
        if (!f || !t)
            return s;
        // The world is looked up anew on each call, and only flags and counts are kept from it.
        // That lets a result from before a restart be compared with one from after it, when the
        // objects may have other addresses.
        const World* w = world_array.get(t->world);
        // The test of w comes first because a firm without a world would otherwise match a town
        // without one, null against null.
        s.in_world = w && f->world == w;
        s.exterior_in_scene =
            w && w->scene && f->exterior_sector && f->exterior_sector->scene == w->scene;
        s.floors = f->floor_count();
        for (int32_t n = 1; n <= f->floor_count(); ++n)
            if (const Floor* fl = f->get_floor(n)) {
                // The comparison adds 1 or 0, so a floor without a sector still counts in floors
                // but not here.
                s.floors_in_world += fl->world_sector != nullptr;
                s.rooms += fl->room_count();
            }
        s.layouts = f->layout_count();
        s.units = f->unit_count();
        for (int32_t n = 1; n <= item_array.count(); ++n)
            if (const Item* it = item_array.get(n); it && it->firm == firm) {
                // Items are picked from the whole game's array by their firm number, so one that
                // belongs to the firm but stands outside its world is counted too, and shows as a
                // gap between the two totals.
                ++s.items;
                s.items_in_world += it->world == w;
            }
        for (int32_t n = 1; n <= f->unit_count(); ++n)
            if (const Unit* u = f->get_unit(n))
                s.units_in_world += u->world == w;
        s.at_camera = world_view.duzav_at_camera();
        return s;
    }

    // The order of these two members matters: the folder must exist before in_dir changes into it,
    // and as members are destroyed in reverse, in_dir is undone before the folder's object goes.
    TestInstall dir{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_dir{dir.path()};
    // Optional because it can be made only after install_services() in SetUp and must end early in
    // TearDown, not with the other members.
    std::optional<RecordingServices> services;
    std::function<bool(int)> script; // true when done
    bool menu_up = false;
    bool ended = false;
    int frame = 0;
};

TEST_F(SaveRun, AGameTwoDaysOnRestartsFromItsSlotAndSavesToTheSameBytes)
{
    int32_t start_day = 0;
    int32_t day = 0;
    int16_t slot = -1;
    bool restarted = false;
    std::vector<uint8_t> first, second, third;
    script = [&](int f) {
        if (f == 0) {
            start_in_town();
            start_day = game_clock.day;
        }
        // A day has 1440 minutes, so from 1439.999 the clock is about to pass midnight. Doing this
        // in frames 2 and 4 gives two day changes with frames between them, and by frame 7 the day
        // is start_day + 2.
        if (f == 2 || f == 4)
            game_clock.minute = 1439.999f;
        if (f < 7)
            return false;
        day = game_clock.day;
        slot = game_file_list.save_game(0, "TEST", "two days on");
        // Returning true ends the run early. The slot stays below 1, and the assertion after run()
        // reports it with the list's last error.
        if (slot < 1)
            return true;
        // The path is copied while the slot still names this entry. Later steps find the entry by
        // path, since its place in the list may change.
        const std::string windows_path = game_file_list.path(slot);
        first = bytes_of(unix_path(windows_path.c_str()));
        restarted = game.restart(slot);
        // The same entry again, wherever the list now holds it; then once
        // more from that save.
        for (std::vector<uint8_t>* out : {&second, &third}) {
            const GameFile* e = game_file_list.find_by_path(windows_path.c_str());
            // Leaving the loop here keeps the remaining vectors empty, which the checks after
            // run() turn into a failure.
            if (!e || game_file_list.save_game(e->index, "", "two days on") < 1)
                break;
            *out = bytes_of(unix_path(windows_path.c_str()));
            // Only the second save is followed by a restart, as the third must come from a game
            // loaded from it; after the third nothing is left to load.
            if (out == &second && !game.restart(e->index))
                break;
        }
        return true;
    };
    run();
    EXPECT_EQ(day, start_day + 2);
    ASSERT_GE(slot, 1) << game_file_list.last_error;
    EXPECT_TRUE(restarted) << game_file_list.last_error;
    ASSERT_FALSE(first.empty());
    // Every section comes back as it was saved, and a game restarted from a
    // restarted game's save saves the very same bytes.
    EXPECT_EQ(save_test::first_difference(first, second), "");
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(save_test::first_difference(second, third), "");
}

TEST_F(SaveRun, ASavedInnComesBackInItsWorldWithTheSameBytes)
{
    int32_t firm = 0;
    Seen before, after;
    bool restarted = false;
    std::vector<uint8_t> first, second;
    script = [&](int f) {
        if (f == 0) {
            const Firm* inn = start_with_inn();
            firm = inn ? inn->number : 0;
            // If the inn could not be built this ends the run in frame 0; otherwise it is false
            // and the frames go on.
            return firm == 0;
        }
        // The camera reaches the inn first.
        if (f < 40)
            return false;
        before = seen(firm);
        const int16_t slot = game_file_list.save_game(0, "TEST", "inn");
        if (slot < 1)
            return true;
        const std::string windows_path = game_file_list.path(slot);
        first = bytes_of(unix_path(windows_path.c_str()));
        restarted = game.restart(slot);
        // Taken in the same frame as the restart, before another game step can move a unit or the
        // camera, so it can be compared with before field by field.
        after = seen(firm);
        if (const GameFile* e = game_file_list.find_by_path(windows_path.c_str());
            e && game_file_list.save_game(e->index, "", "inn") >= 1)
            second = bytes_of(unix_path(windows_path.c_str()));
        return true;
    };
    run();
    ASSERT_NE(firm, 0) << "the inn could not be built";
    // These checks on before come ahead of the comparison with after, which two empty results
    // would pass as well.
    EXPECT_TRUE(before.in_world);
    EXPECT_TRUE(before.exterior_in_scene);
    EXPECT_EQ(before.at_camera, firm);
    EXPECT_GE(before.rooms, 1);
    EXPECT_GE(before.layouts, 1);
    EXPECT_GE(before.units, 1);
    EXPECT_EQ(before.floors_in_world, before.floors);
    EXPECT_TRUE(restarted) << game_file_list.last_error;
    EXPECT_EQ(after, before);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(save_test::first_difference(first, second), "");
}

TEST_F(SaveRun, ARefusedSaveLeavesTheInnGameAsItWas)
{
    int32_t firm = 0;
    bool refused = false;
    std::string error;
    std::vector<uint8_t> before, after;
    std::string album_before, album_after;
    script = [&](int f) {
        if (f == 0) {
            const Firm* inn = start_with_inn();
            firm = inn ? inn->number : 0;
            return firm == 0;
        }
        // The game is saved and cut in frame 10 but runs on to frame 30, so the running game has
        // moved past the state in the cut file when the restart is tried.
        if (f == 10) {
            // A save of this game, cut in half on the disk.
            const int16_t slot = game_file_list.save_game(0, "CUT", "cut");
            if (slot < 1)
                return true;
            const std::string path = unix_path(game_file_list.path(slot));
            // Half is rounded down, so a file of 1001 bytes keeps its first 500.
            fs::resize_file(path, fs::file_size(path) / 2);
            return false;
        }
        if (f < 30)
            return false;
        // The images go into vectors and not through the save list, so the cut save keeps its
        // number there. If the first one fails, before must not be relied on, and refused stays
        // false.
        GameFile image;
        if (!image.save_image(before))
            return true;
        album_before = album.folder;
        // The cut save is the save list's only entry.
        refused = !game.restart(1);
        // Read before the second image is made, so that nothing done for that image can replace
        // the message.
        error = game_file_list.last_error;
        image.save_image(after);
        album_after = album.folder;
        return true;
    };
    run();
    ASSERT_NE(firm, 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(error, "Error loading file.");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(save_test::first_difference(before, after), "");
    EXPECT_EQ(album_after, album_before);
}

TEST_F(SaveRun, TheSandboxRowStartsItsSave)
{
    int32_t row = 0;
    bool started = false;
    int32_t town_row = 0;
    bool world_entered = false;
    int8_t sandbox_row = 0;
    std::string save;
    // The loop compares row addresses to turn the row numbered 1 into its position in the table,
    // which is what start_sandbox is given. If there is no match, row stays 0 and the assertion
    // after run() fails.
    script = [&](int) {
        // The browser opens on the row numbered 1.
        for (int32_t n = 1; n <= sandbox_res.count; ++n)
            if (sandbox_res.row(n) == sandbox_res.find(1))
                row = n;
        if (row != 0)
            save = sandbox_res.row(row)->save;
        started = game.start_sandbox(row);
        sandbox_row = game.sandbox_row;
        if (const Town* t = town_array.current_town()) {
            town_row = t->town_row;
            // A town's world number of 0 means none. The current world is tested for null as well,
            // so two missing worlds cannot pass as the same one.
            world_entered = t->world != 0 && world_array.current != nullptr &&
                            world_array.get(t->world) == world_array.current;
        }
        return true;
    };
    run();
    ASSERT_NE(row, 0);
    EXPECT_EQ(save, "DEMOSBX1.SAV");
    EXPECT_TRUE(started) << game_file_list.last_error;
    EXPECT_EQ(sandbox_row, row);
    EXPECT_NE(town_row, 0);
    EXPECT_TRUE(world_entered);
}

} // namespace
