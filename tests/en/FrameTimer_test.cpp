/*
 * Drives the frame timer with made-up tick values, so its waiting, measuring and pausing are
 * checked without real time passing. The later tests go through the global game_sys, which starts
 * the equally global frame_timer and turns elapsed time into game time. Since that object outlives
 * each test, the fixture puts its fields into a known state before and after.
 */
#include "en/FrameTimer.h"
#include "en/GameSys.h"

#include <gtest/gtest.h>

namespace {

// The one application object with the fields these tests touch cleared;
// its running totals are given back afterwards, as other tests find them.
class AppTest : public testing::Test
{
protected:
    void SetUp() override { fresh_app(); }
    void TearDown() override
    {
        fresh_app();
        game_sys.total_real_time = saved_real_;
        game_sys.total_game_time = saved_game_;
        game_sys.last_frame_stamp = saved_stamp_;
        game_sys.free_running = saved_free_running_;
    }
    // Leaves the running totals, the frame stamp and free_running alone; a test that depends on
    // one of these sets it itself, and TearDown gives the old values back.
    static GameSys& fresh_app()
    {
        GameSys& app = game_sys;
        app.busy = app.force_frame = 0;
        app.busy_start = 0;
        app.frame_game_time = 0;
        app.speed = 1.0f;
        app.key_pause = 0;
        app.key_pause_countdown = 0;
        app.fast_forward = 0;
        return app;
    }

private:
    // Member initialisers run when the fixture is built, before SetUp and the test body, so these
    // hold the values from before the test changed anything. A new fixture is built for each test.
    const uint32_t saved_real_ = game_sys.total_real_time;
    const uint32_t saved_game_ = game_sys.total_game_time;
    const uint32_t saved_stamp_ = game_sys.last_frame_stamp;
    const uint8_t saved_free_running_ = game_sys.free_running;
};
using GameSysTimer = AppTest;
using GameSysFrame = AppTest;

TEST(FrameTimer, TimeLeftAtTheTwoRates)
{
    // A frame lasts 1000 / fps whole milliseconds, so 30 fps gives 33. At tick 1020 a frame begun
    // at 1000 has 33 - 20 = 13 ms left, and once the frame is over the answer stays 0 instead of
    // wrapping below it. In the last row 0x10 - 0xFFFFFFF0 is 32 in unsigned arithmetic, which
    // leaves 1.
    struct Case
    {
        int32_t fps;
        uint32_t start, now, want;
    } cases[] = {
        {500, 1000, 1000, 2},
        {500, 1000, 1001, 1},
        {500, 1000, 1002, 0},
        {500, 1000, 1500, 0},
        {30, 1000, 1000, 33},
        {30, 1000, 1020, 13},
        {30, 1000, 1033, 0},
        {30, 1000, 1100, 0},
        // The tick counter wraps: differences stay unsigned.
        {500, 0xFFFFFFFFu, 0, 1},
        {30, 0xFFFFFFF0u, 0x10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.now - c.start << " ms");
        FrameTimer t;
        t.start(c.fps, c.fps, 0, c.start);
        EXPECT_EQ(t.frame_ms, 1000 / c.fps);
        EXPECT_EQ(t.time_left(c.now), c.want);
    }
}

TEST(FrameTimer, SecondRateAndHoldCount)
{
    FrameTimer t;
    t.start(500, 30, 0, 100);
    EXPECT_TRUE(t.normal_rate());
    t.use_second_rate();
    EXPECT_FALSE(t.normal_rate());
    // The start at tick 100 is kept when the rate changes: 33 - 10 leaves 23 here, and back at the
    // first rate 2 - 1 leaves 1.
    EXPECT_EQ(t.time_left(110), 23u);
    t.use_first_rate();
    EXPECT_EQ(t.time_left(101), 1u);
    t.hold_count = 1; // a late frame in a row: no wait
    EXPECT_EQ(t.time_left(100), 0u);
}

TEST(FrameTimer, EndFrameNeverLeavesAFrameLateAndMeasuresOncePerSecond)
{
    FrameTimer t;
    t.start(500, 500, 0, 0);
    uint32_t now = 0;
    for (int i = 0; i < 250; ++i) {
        now += 2;
        // end_frame comes before count_frame, so a frame is not yet counted when its own end is
        // handled. The measured figure below depends on this order.
        t.end_frame(now);
        EXPECT_TRUE(t.on_time());
        EXPECT_EQ(t.time_left(now), 2u);
        t.count_frame();
    }
    // 250 frames in the first 500 ms: not measured yet.
    EXPECT_EQ(t.measured_fps, 0.0f);
    for (int i = 0; i < 250; ++i) {
        now += 2;
        t.end_frame(now);
        t.count_frame();
    }
    // The 500th frame's end saw 499 counted frames in 1000 ms.
    EXPECT_FLOAT_EQ(t.measured_fps, 499.0f);
    // The measurement empties the window, and the count_frame after it puts the 500th frame into
    // the new one. The two totals below run on over all 500.
    EXPECT_EQ(t.window_frames, 1);
    EXPECT_EQ(t.frames_first_rate, 500);
    EXPECT_EQ(t.frames_on_time, 500);
    EXPECT_EQ(t.hold_count, 0);
}

TEST(FrameTimer, PauseMovesTheLastFrameOnAndHistoryKeepsTheNewestEight)
{
    FrameTimer t;
    t.start(30, 30, 1, 1000);
    t.begin_pause(1010);
    t.begin_pause(1020); // already paused: the first start counts
    t.end_pause(1510);
    // The pause lasted from 1010 to 1510, and its 500 ms are added to the last frame's 1000.
    // Counted from the second begin_pause it would be 1490.
    EXPECT_EQ(t.last_frame_time, 1500u);
    t.end_pause(1600); // not paused: nothing
    EXPECT_EQ(t.last_frame_time, 1500u);

    for (int i = 1; i <= 10; ++i)
        t.push_history(FrameTimerRecord{{i, 2 * i, 3 * i}});
    // Ten records go into eight places, so 1 and 2 drop out: the oldest left starts with 3, and
    // the newest, at index 7, ends with 3 * 10.
    EXPECT_EQ(t.history_count, 8);
    EXPECT_EQ(t.history[0].values[0], 3);
    EXPECT_EQ(t.history[7].values[2], 30);
}

TEST_F(GameSysTimer, StartsFreeRunningAt500ElseAt30)
{
    GameSys& app = fresh_app();
    app.free_running = 1;
    app.start_timer();
    EXPECT_EQ(frame_timer.rate, 500);
    EXPECT_EQ(frame_timer.second_rate, 500);
    EXPECT_EQ(frame_timer.late_allowance, 0);
    // Starting the timer sets the total and the stamp to the same tick, so the first frame is
    // measured from the start.
    EXPECT_EQ(app.total_real_time, app.last_frame_stamp);
    app.free_running = 0;
    app.start_timer();
    EXPECT_EQ(frame_timer.rate, 30);
    EXPECT_EQ(frame_timer.late_allowance, 1);
    app.free_running = 0;
}

// Busy polls force a frame once they have lasted longer than
// max(15, the last frame's game time / 5) ms.
TEST_F(GameSysTimer, NetworkWorkForcesAFrameAfterItsBound)
{
    // The bound itself does not force a frame, only a poll beyond it. A game time of 75 gives 75 /
    // 5 = 15, the same as the minimum; 80 gives 16, so a poll after 16 ms passes and one after 17
    // forces.
    struct Case
    {
        uint32_t frame_game_time;
        uint32_t second_poll_after; // ms after the first busy poll
        bool forced;
    } cases[] = {
        {0, 15, false}, {0, 16, true},    {75, 15, false}, {75, 16, true},     {80, 16, false},
        {80, 17, true}, {300, 60, false}, {300, 61, true}, {1000, 200, false}, {1000, 201, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "game time " << c.frame_game_time << ", after " << c.second_poll_after);
        GameSys& app = fresh_app();
        app.frame_game_time = c.frame_game_time;
        app.note_network_work(5000);
        EXPECT_EQ(app.busy, 1);
        EXPECT_EQ(app.busy_start, 5000u);
        EXPECT_EQ(app.force_frame, 0);
        app.note_network_work(5000 + c.second_poll_after);
        EXPECT_EQ(app.force_frame, c.forced ? 1 : 0);
        EXPECT_EQ(app.busy_start, 5000u); // the first busy poll stays the start
    }
}

TEST_F(GameSysFrame, MeasureCapsTheGameTimeAndKeyPauseProcessesOneFrameIn101)
{
    GameSys& app = fresh_app();
    app.speed = 2.0f;
    app.last_frame_stamp = 0; // long ago: capped at 1000 ms
    app.measure_frame();
    // The elapsed time is capped before the speed is applied: 1000 * 2.0 gives 2000.
    EXPECT_EQ(app.frame_game_time, 2000u);
    EXPECT_TRUE(app.game_active());

    app.speed = 0.0f;
    app.measure_frame();
    EXPECT_EQ(app.frame_game_time, 0u);

    app.pause();
    int processed = 0;
    // 202 frames are two full rounds of 101, hence two processed frames. While the key pause lasts
    // the frame's game time reads 300, whatever time has really passed.
    for (int i = 0; i < 202; ++i) {
        app.measure_frame();
        EXPECT_EQ(app.frame_game_time, 300u);
        processed += app.game_active() ? 1 : 0;
    }
    EXPECT_EQ(processed, 2);
    // Setting a speed also ends the key pause, so the game is active again without a separate
    // call.
    EXPECT_EQ(app.set_speed(1.0f), 1);
    EXPECT_EQ(app.key_pause, 0);
    EXPECT_TRUE(app.game_active());
    app.fast_forward = 1;
    EXPECT_FALSE(app.game_active());
}

} // namespace
