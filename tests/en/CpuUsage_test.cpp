/*
 * Checks the profiler's arithmetic exactly by replacing both of its clocks. Sections read a fake
 * cycle counter that moves only when a test adds to it, and windows follow a real time that the
 * tests set by hand. The fixture works on the global cpu_usage and game_sys, so it resets them for
 * each test and puts the real cycle source back afterwards.
 */
#include "en/CpuUsage.h"

#include "en/GameSys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct FakeCycles
{
    static inline uint64_t now = 0;
    static uint64_t read() { return now; }
};

class CpuUsageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fake source goes in before init, and clock_rate is overwritten after it, so that no
        // rate left by init remains.
        CpuUsage::cycle_source = FakeCycles::read;
        FakeCycles::now = 1000;
        game_sys.total_real_time = 0;
        cpu_usage.init();
        cpu_usage.clock_rate = 1000000; // a cycle a microsecond
    }
    void TearDown() override
    {
        cpu_usage.free();
        CpuUsage::cycle_source = processor_cycles;
        game_sys.total_real_time = 0;
    }

    static void frame_at(uint32_t real_ms, uint64_t cycles)
    {
        game_sys.total_real_time = real_ms;
        cpu_usage.frame_step(cycles);
    }
};

TEST_F(CpuUsageTest, BuiltInNamesOfEngineAndGame)
{
    EXPECT_EQ(cpu_usage.state, 1);
    EXPECT_EQ(cpu_usage.enabled, 1);
    EXPECT_EQ(cpu_usage.counter_count, 109);
    EXPECT_STREQ(cpu_usage.name(0), "Grand total");
    EXPECT_STREQ(cpu_usage.name(90), "dummy 4");
    EXPECT_STREQ(cpu_usage.name(91), "CPU USAGE EN TEST");
    // Number 0 is the total and is not in the count, so the highest valid number equals
    // counter_count itself: 109 has a name and 110 is the first outside.
    EXPECT_STREQ(cpu_usage.name(109), "unit process move");
    EXPECT_STREQ(cpu_usage.name(110), "");
    EXPECT_STREQ(cpu_usage.name(-1), "");
}

TEST_F(CpuUsageTest, AveragesOverWindowsOfThreeSeconds)
{
    // The first step closes an empty window: nothing is averaged.
    frame_at(5000, 100);
    EXPECT_EQ(cpu_usage.frame_average, 0u);
    EXPECT_EQ(cpu_usage.window_start, 5000u);
    EXPECT_EQ(cpu_usage.frames, 1);

    frame_at(6000, 200);
    frame_at(7999, 300); // 2999 ms in: still the same window
    EXPECT_EQ(cpu_usage.frames, 3);
    EXPECT_EQ(cpu_usage.frame_cycles, 600u);
    EXPECT_EQ(cpu_usage.frame_average, 0u);

    // 8000 - 5000 reaches the 3000 ms limit, so the old window closes with (100 + 200 + 300) / 3 =
    // 200. This step's 900 cycles already belong to the new one.
    frame_at(8000, 900);
    EXPECT_EQ(cpu_usage.frame_average, 200u); // 600 over 3 frames
    EXPECT_EQ(cpu_usage.window_start, 8000u);
    EXPECT_EQ(cpu_usage.frames, 1);
    EXPECT_EQ(cpu_usage.frame_cycles, 900u);
}

TEST_F(CpuUsageTest, SectionsAccumulateTheirCycles)
{
    // Opens the first frame at time 0, which closes nothing. With the steps at 1000 and 2000 the
    // window holds three frames when the step at 3000 closes it.
    frame_at(0, 100);
    for (int i = 0; i < 3; ++i) {
        // A section's time includes the sections inside it: counter 5 gets 10 + 30 + 10 = 50
        // cycles, counter 6 its own 30.
        cpu_usage.begin_section(5);
        FakeCycles::now += 10;
        cpu_usage.begin_section(6);
        FakeCycles::now += 30;
        cpu_usage.end_section(6);
        FakeCycles::now += 10;
        cpu_usage.end_section(5);
        frame_at(static_cast<uint32_t>(i + 1) * 1000, 100);
    }
    // The window closes at 3000 ms over the three frames before it.
    EXPECT_EQ(cpu_usage.last_duration[5], 50u);
    EXPECT_EQ(cpu_usage.last_duration[6], 30u);
    EXPECT_EQ(cpu_usage.average[5], 50u);
    EXPECT_EQ(cpu_usage.average[6], 30u);
    EXPECT_EQ(cpu_usage.frame_average, 100u);
    EXPECT_FLOAT_EQ(cpu_usage.percent(5), 50.0f);
    EXPECT_FLOAT_EQ(cpu_usage.percent(6), 30.0f);
    EXPECT_FLOAT_EQ(cpu_usage.percent_of(6, 300), 10.0f);
    EXPECT_FLOAT_EQ(cpu_usage.percent(7), 0.0f);

    // One tree node per place: 5 under the root, 6 under 5.
    ASSERT_NE(cpu_usage.root->first_child, nullptr);
    const CpuUsage::Node* n5 = cpu_usage.root->first_child;
    EXPECT_EQ(n5->counter, 5);
    EXPECT_EQ(n5->next_sibling, nullptr);
    ASSERT_NE(n5->first_child, nullptr);
    EXPECT_EQ(n5->first_child->counter, 6);
    EXPECT_EQ(n5->first_child->average, 30u);
    EXPECT_EQ(cpu_usage.current, cpu_usage.root);
}

TEST_F(CpuUsageTest, NestingTheSameCounterTimesTheOutermost)
{
    cpu_usage.begin_section(8);
    FakeCycles::now += 5;
    cpu_usage.begin_section(8);
    FakeCycles::now += 5;
    cpu_usage.end_section(8);
    // The inner end adds nothing. Only the outermost one books the time, 5 + 5 + 5 = 15 cycles,
    // and it counts as a single call.
    EXPECT_EQ(cpu_usage.accumulated[8], 0u);
    FakeCycles::now += 5;
    cpu_usage.end_section(8);
    EXPECT_EQ(cpu_usage.accumulated[8], 15u);
    EXPECT_EQ(cpu_usage.history_calls_of(8, cpu_usage.slot), 1);
    EXPECT_EQ(cpu_usage.current, cpu_usage.root);

    // Unpaired ends and numbers outside the table change nothing.
    cpu_usage.end_section(8);
    EXPECT_EQ(cpu_usage.depth[8], 0);
    cpu_usage.begin_section(0);
    cpu_usage.begin_section(110);
    cpu_usage.end_section(-3);
    EXPECT_EQ(cpu_usage.current, cpu_usage.root);
    EXPECT_EQ(cpu_usage.root->first_child->next_sibling, nullptr);
}

TEST_F(CpuUsageTest, HistoryWrapsAfterSixtyFramesAndClearsTheSlot)
{
    cpu_usage.begin_section(3);
    FakeCycles::now += 7;
    cpu_usage.end_section(3);
    EXPECT_EQ(cpu_usage.slot, 0);
    EXPECT_EQ(cpu_usage.history_cycles_of(3, 0), 7u);
    // 59 steps lead from slot 0 to slot 59. The sixtieth returns to slot 0 and must empty it, or
    // old cycles would mix with new ones.
    for (int i = 1; i <= 59; ++i)
        frame_at(0, 1);
    EXPECT_EQ(cpu_usage.slot, 59);
    EXPECT_EQ(cpu_usage.history_cycles_of(3, 0), 7u);
    frame_at(0, 1);
    EXPECT_EQ(cpu_usage.slot, 0);
    EXPECT_EQ(cpu_usage.history_cycles_of(3, 0), 0u);
    EXPECT_EQ(cpu_usage.history_calls_of(3, 0), 0);
}

TEST_F(CpuUsageTest, MillisecondsFromCycles)
{
    EXPECT_FLOAT_EQ(cpu_usage.to_ms(cpu_usage.clock_rate), 1000.0f);
    EXPECT_FLOAT_EQ(cpu_usage.to_ms(2500), 2.5f);
    cpu_usage.clock_rate = 0;
    EXPECT_FLOAT_EQ(cpu_usage.to_ms(2500), 0.0f);
}

TEST_F(CpuUsageTest, ReportLinesStopAtTheBudget)
{
    cpu_usage.begin_section(2);
    cpu_usage.end_section(2);
    char buffer[4096];
    EXPECT_EQ(cpu_usage.report_lines(buffer, sizeof buffer, 3), 1);
    EXPECT_EQ(std::strncmp(buffer, "0.000 [0.0 ms] World view display\n", 34), 0);
    char tiny[8];
    // The first line alone takes 34 characters, so the 2 returned for an 8-byte buffer is not a
    // count of lines that fitted.
    EXPECT_EQ(cpu_usage.report_lines(tiny, sizeof tiny, 100), 2);
}

TEST_F(CpuUsageTest, RecursionIsFatal)
{
    // The exit happens in a child process, so the test program lives on. Counter 4 is entered
    // again with 9 in between, which is fatal, while a counter nested directly in itself is
    // allowed.
    EXPECT_EXIT(
        {
            cpu_usage.begin_section(4);
            cpu_usage.begin_section(9);
            cpu_usage.begin_section(4);
        },
        testing::ExitedWithCode(254), "Cannot profile recursive function");
}

TEST(CpuUsage, DoesNothingBeforeInit)
{
    CpuUsage p;
    p.begin_section(3);
    p.end_section(3);
    p.frame_step(100);
    EXPECT_EQ(p.frames, 0);
    EXPECT_FLOAT_EQ(p.percent(3), 0.0f);
}

TEST(CpuUsage, MeasuresARealClockRate)
{
    CpuUsage p;
    p.measure_clock();
    EXPECT_GT(p.clock_rate, 0u);
}

} // namespace
