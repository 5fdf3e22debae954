// The whole program in-process on the null device: start-up on the demo
// pack, frames of the main loop, a close request, the shut-down.
#include "Entry.h"
#include "Services.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "ensound/Sound3d.h"
#include "ilib/AsyncFile.h"
#include "r3u/R3u.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "win32/Module.h"
#include "window/WindowMsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

void post_close_request();

namespace {

constexpr int frames_before_close = 5;

class ShellRun : public testing::Test
{
protected:
    void SetUp() override
    {
        // The whole pack: the game cycle's data load reads every table.
        dir.write("SKIPAVI.SYS");
        for (const char* m : {"R3U_87.DLL", "R3U_SSE.DLL", "R3U_K3D.DLL", "R3U_X87.DLL"}) {
            const std::string file = plat::module_file_name(m);
            dir.remove(file);
            fs::copy_file(std::string(TAVRIN_TEST_MODULE_DIR) + "/" + file, dir / file);
        }
        plat::set_module_folder(dir.path().c_str());
        ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
        // The program's own services, each recorded; the window is asked to
        // close after a few processed frames.
        // The application object outlives a run here: the last run's close
        // must not end this one before its first frame.
        game_sys.quit = 0;
        game_sys.close_requested = 0;
        no_sound = 0; // an earlier run's "-sound 0"
        install_services();
        services.emplace();
        log().on_call = [this](const std::string& call) {
            if (call == "game_flow.game_step" && ++steps == frames_before_close)
                post_close_request();
        };
    }
    void TearDown() override
    {
        services.reset();
        // The vector-math library that start-up loaded lies in this test's folder.
        r3u_unload();
        plat::set_module_folder("");
        ::unsetenv("TAVRIN_USER_DIR");
    }

    int run(std::vector<const char*> args = {"tavrin"})
    {
        return tavrin_entry(static_cast<int>(args.size()), args.data());
    }

    ServiceLog& log() { return services->log; }
    size_t position(const std::string& call) { return log().position(call); }

    TestInstall dir{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_dir{dir.path()};
    std::optional<RecordingServices> services;
    int steps = 0;
};

using ShellRunDeathTest = ShellRun;

TEST_F(ShellRun, StartsRunsFramesAndEndsWithZeroWhenTheWindowCloses)
{
    EXPECT_EQ(run({"tavrin", "-sound", "0"}), 0);
    // The frame after the close request still runs; its end sets the quit flag.
    EXPECT_EQ(steps, frames_before_close + 1);
    EXPECT_EQ(no_sound, 1);

    // Start-up, the game cycle and the shut-down in their order.
    const std::vector<std::string> order = {
        "scene.reset_scene",         // the engine resources start
        "ui2d.dialog_res_sets_load", // the application object's dialogs
        "game_flow.profile_load",    "game_flow.game_init",   "game_flow.game_run",
        "game_flow.game_step",       "game_flow.game_deinit", "firm.client_close",
        "effect.effects_lists_free", // the engine resources stop
        "sound.sound3d_shutdown"};
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_LT(position(order[i]), log().calls.size());
        if (i > 0) {
            EXPECT_LT(position(order[i - 1]), position(order[i]));
        }
    }
    EXPECT_EQ(log().texts_of("game_flow.profile_load"), std::vector<std::string>({"PROFILE.DAT"}));
    EXPECT_EQ(log().count("sound.video_open"), 0); // "SKIPAVI.SYS" skips the videos

    EXPECT_EQ(game_sys.window, nullptr);
    EXPECT_EQ(game_sys.created, 0);
    EXPECT_EQ(game_sys.quit, 1);
    EXPECT_EQ(async_io.initialized, 0u);
    EXPECT_TRUE(fs::exists(dir / "user/My Games/Tavrin/CONFIG.DAT"));
}

TEST_F(ShellRun, WithoutTheSkipMarkerBothVideosAreTriedAndSkipped)
{
    fs::remove(dir / "SKIPAVI.SYS");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(log().count("sound.video_open"), 2);
    EXPECT_EQ(log().count("sound.delete_source"), 2);
    EXPECT_LT(position("sound.video_open"), position("game_flow.game_init"));
}

TEST_F(ShellRun, WithSoundTheDeviceIsOpenWhileTheGameRunsAndClosedAfter)
{
    bool on_while_running = false;
    const auto step = log().on_call;
    log().on_call = [&, step](const std::string& call) {
        if (call == "game_flow.game_step")
            on_while_running = sound3d.on() && sound3d.listener != nullptr;
        step(call);
    };
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(on_while_running);
    EXPECT_FALSE(sound3d.on());
    EXPECT_EQ(sound3d.source_count, 0);
}

TEST_F(ShellRunDeathTest, MissingStartFilesEndWithAMessageNamingTheFile)
{
    struct Case
    {
        const char* file;
        const char* message;
    } cases[] = {
        {"RESOURCE/PAL_STD.RES", "PAL_STD\\.RES"},
        {"RESOURCE/T_BASIC.TXR", "T_BASIC\\.TXR"},
        {"RESOURCE/STD.SET", "STD\\.SET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path moved = dir / "moved";
        fs::rename(dir / c.file, moved);
        EXPECT_EXIT(run(), testing::ExitedWithCode(254), c.message);
        fs::rename(moved, dir / c.file);
    }
}

} // namespace
