// The whole program in-process on the null device: start-up on the demo
// pack, frames of the main loop, a close request, the shut-down.
#include "Entry.h"
#include "en/GameSys.h"
#include "en/SeamTrace.h"
#include "en/UserFolder.h"
#include "ilib/AsyncFile.h"
#include "support/TempDir.h"
#include "win32/Module.h"
#include "window/WindowMsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

void post_close_request();

namespace {

std::vector<std::string> calls;
int steps = 0;
constexpr int frames_before_close = 5;

// Counts the processed frames and asks the window to close after a few.
void watch(const char* call)
{
    calls.emplace_back(call);
    if (std::strcmp(call, "game.step") == 0 && ++steps == frames_before_close)
        post_close_request();
}

size_t position(const std::string& call)
{
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

class ShellRun : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::copy(std::string(TAVRIN_DEMO_PACK_DIR) + "/RESOURCE", dir / "RESOURCE",
                 fs::copy_options::recursive);
        dir.write("SKIPAVI.SYS");
        for (const char* m : {"R3U_87.DLL", "R3U_SSE.DLL", "R3U_K3D.DLL", "R3U_X87.DLL"}) {
            const std::string file = plat::module_file_name(m);
            fs::copy_file(std::string(TAVRIN_TEST_MODULE_DIR) + "/" + file, dir / file);
        }
        plat::set_module_folder(dir.path().c_str());
        ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
        calls.clear();
        steps = 0;
        seam_trace_hook = watch;
    }
    void TearDown() override
    {
        seam_trace_hook = nullptr;
        plat::set_module_folder("");
        ::unsetenv("TAVRIN_USER_DIR");
    }

    int run(std::vector<const char*> args = {"tavrin"})
    {
        return tavrin_entry(static_cast<int>(args.size()), args.data());
    }

    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};

using ShellRunDeathTest = ShellRun;

TEST_F(ShellRun, StartsRunsFramesAndEndsWithZeroWhenTheWindowCloses)
{
    EXPECT_EQ(run({"tavrin", "-sound", "0"}), 0);
    // The frame after the close request still runs; its end sets the quit flag.
    EXPECT_EQ(steps, frames_before_close + 1);
    EXPECT_EQ(no_sound, 1);

    // Start-up, the game cycle and the shut-down in their order.
    for (const char* call :
         {"resources.start", "dialog_res_sets.load", "profile.load", "game.init", "game.run",
          "game.step", "game.deinit", "firm_client.close", "resources.stop", "async_io.shutdown"})
        EXPECT_LT(position(call), calls.size()) << call;
    EXPECT_LT(position("resources.start"), position("game.init"));
    EXPECT_LT(position("game.run"), position("game.step"));
    EXPECT_LT(position("game.deinit"), position("firm_client.close"));
    EXPECT_LT(position("firm_client.close"), position("resources.stop"));
    EXPECT_EQ(position("video.open"), calls.size()); // "SKIPAVI.SYS" skips the videos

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
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "video.open"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "sound3d.delete_source"), 2);
    EXPECT_LT(position("video.open"), position("game.init"));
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
