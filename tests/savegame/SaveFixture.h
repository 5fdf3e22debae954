// A save-game fixture: the user folder in a fresh temporary folder, the
// save-game services installed, the file clock held, and the systems freshly
// initialised; everything put back afterwards.
#pragma once

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "firms/Group.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "flow/Game.h"
#include "ilib/File.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "savegame/GameSaveServices.h"
#include "support/NullSys3D.h"
#include "support/RecordingScreenServices.h"
#include "support/RecordingServices.h"
#include "support/SaveBytes.h"
#include "support/TempDir.h"
#include "support/TestUnits.h"
#include "units/UnitArray.h"
#include "win32/Clock.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace save_test {

using save_bytes::first_difference;
using save_bytes::header_size;
using save_bytes::section_starts;

inline uint64_t file_clock = 125911584000000000ull; // 2000-01-01 UTC
inline uint64_t held_file_clock()
{
    return file_clock;
}

// Installed before the recording services wrap whatever is in place.
struct SaveServicesInstalled
{
    SaveServicesInstalled() { install_save_services(&game_save_services); }
    ~SaveServicesInstalled() { install_save_services(nullptr); }
};

class SaveTest : public testing::Test
{
protected:
    // The game's start loads the traffic's car models, which want a device.
    NullSys3D device;
    TempDir dir;
    SaveServicesInstalled installed;
    RecordingServices recording;
    RecordingScreenServices screen;
    Game saved_game = game;

    SaveTest()
    {
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
        file_clock = 125911584000000000ull;
        plat::set_file_time_override(held_file_clock);
        game.free_systems();
        game.init_systems();
        start_game();
        game_file_list.clear_last_error();
    }
    // What a started game has beyond its empty lists: a running clock and
    // the view's cameras.
    static void start_game()
    {
        game_clock.init(2000, 1, 1, 480.0f, 0, 360.0f, 1440.0f);
        game_sys.game_sound = 1;
        world_view.reset();
    }
    ~SaveTest() override
    {
        game.free_systems();
        user_folder[0] = 0;
        game.init_systems();
        game_file_list.clear_last_error();
        plat::set_file_time_override(nullptr);
        game = saved_game;
    }

    // A Windows path below the user folder.
    std::string user_path(const std::string& rel) const { return std::string(user_folder) + rel; }

    static std::vector<uint8_t> bytes_of(const std::string& windows_path)
    {
        File f;
        std::vector<uint8_t> out;
        if (!f.try_open(windows_path.c_str(), 0))
            return out;
        out.resize(static_cast<size_t>(f.size()));
        if (!out.empty() && !f.read(out.data(), static_cast<int32_t>(out.size())))
            out.clear();
        return out;
    }
    // Every file below a folder with its size, sorted.
    static std::vector<std::string> files_below(const std::string& folder)
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                out.push_back(e.path().string() + " " + std::to_string(e.file_size()));
        std::sort(out.begin(), out.end());
        return out;
    }
    static void write_bytes(const std::string& windows_path, const std::vector<uint8_t>& bytes)
    {
        File f;
        ASSERT_EQ(f.try_create_safe(windows_path.c_str(), 0), 1);
        if (!bytes.empty())
            ASSERT_EQ(f.write(bytes.data(), static_cast<int32_t>(bytes.size())), 1);
        ASSERT_EQ(f.commit(), 1);
    }

    // The running game saved to that path; its bytes.
    std::vector<uint8_t> save_to(const std::string& windows_path)
    {
        GameFile e;
        e.set_path(windows_path.c_str());
        e.set_name("fixture");
        EXPECT_TRUE(e.save()) << game_file_list.last_error;
        return bytes_of(windows_path);
    }

    // The systems rebuilt and the file loaded into them.
    bool reload(const std::string& windows_path)
    {
        game.free_systems();
        game.init_systems();
        game_file_list.clear_last_error();
        GameFile e;
        e.set_path(windows_path.c_str());
        return e.load();
    }
};

// A small game: groups 1 and 3 with 2 freed, units 1 and 3 with 2 freed, a
// stair and a lift; gaps and free lists in lists of each form.
class SmallGameTest : public SaveTest
{
protected:
    void build_fixture()
    {
        group_list.add_new("First", "FIRST", 1000.0f);
        group_list.add_new("Second", "SECOND", 2000.0f);
        group_list.add_new("Third", "THIRD", 3000.0f);
        group_list.array().remove(2);
        group_list.player_group_number = 3;
        add_test_unit_of_class();
        add_test_unit_of_class();
        add_test_unit_of_class();
        unit_array.remove_unit(2);
        stair_list.add_new();
        Lift* lift = lift_list.get(lift_list.add_new(3));
        lift->first_floor = lift->current_floor = 1;
        lift->last_floor = 3;
        start_game();
        game.souvenirs = 12;
        game.scenario = 0;
    }
    ~SmallGameTest() override { unit_res.unload(); }
};

} // namespace save_test
