// The real program in-process on the demo pack, played by a script: the
// pack linked into a temporary install with its own user folder and a
// 1024 x 768 window, the program's own services, and a clock the test
// runs: twenty times as fast as the machine's, and each frame a whole
// second further on top of that, so that the game advances a second of
// game time times its speed every frame, however long the machine needs
// for it (a frame's game time is capped at one second), and the main loop
// hardly waits. The random generator's seed comes
// from the calendar, which stands still at the moment the test gives.
#pragma once

#include "Player.h"
#include "Script.h"

#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace play {

class PlayShell : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program until the script ends (then the window is closed)
    // or max_frames have passed (the test fails); the program's exit code.
    int run(Script script, int max_frames);
    // The same on the gl device in a child process under a private X
    // server, the screenshots taken as BMP files; true when it ended
    // cleanly with the script done. Skips the test without Xvfb (then
    // false, with skipped set).
    bool run_on_gl(Script script, int max_frames, bool& skipped);
    // The run's screenshots in the order they were taken (the Print key
    // takes them), read back from its folder; kept as PNG files under the
    // given names in the test output folder when there is one.
    std::vector<std::string> screenshot_files() const;

    // The calendar moment the game starts at, which seeds its randomness.
    uint64_t calendar_seed = 134100000000000000ull;
    // Game-time milliseconds the clock adds to each frame.
    static uint32_t frame_step_ms;
    static constexpr uint32_t usual_frame_step_ms = 1000;

public:
    // The clock leaves the machine's time out: each game step moves it on
    // by twice frame_step_ms, and each reading of the main thread by a
    // millisecond (from the game step to the frame's ticks by a tenth of
    // one), so that every frame measures the same time whatever the machine
    // takes for it: a run repeats itself.
    static bool frame_clock;

protected:
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_pack{pack.path()};
    // The user folder of the run: saves, settings, screenshots.
    std::string user_dir() const { return pack / "user/My Games/Tavrin"; }

private:
    ServiceLog flow_log_;
    std::optional<RecordingGameFlowServices> flow_;
    GameFlowServices* inner_flow_ = nullptr;
};

// A run on the frame clock: what it sees after so many frames is the same
// however busy the machine is.
class FrameClockShell : public PlayShell
{
protected:
    void SetUp() override
    {
        PlayShell::SetUp();
        frame_clock = true;
    }
    void TearDown() override
    {
        frame_clock = false;
        frame_step_ms = usual_frame_step_ms;
        PlayShell::TearDown();
    }

public:
    // From now on a frame measures half a second: a box that stays a while
    // of the clock stays the frames a person needs to read and click it.
    // The next test starts at the usual pace.
    static void reading_pace() { frame_step_ms = 250; }
};

} // namespace play
