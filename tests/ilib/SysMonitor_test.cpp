#include "ilib/SysMonitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(SysMonitor, ReadsSaneValuesOfThisProcess)
{
    SysMonitor m;
    m.load();
    ASSERT_EQ(m.loaded, 1) << "processor and memory counters come from /proc";
    m.start();
    EXPECT_EQ(m.started, 1);
    EXPECT_GE(m.counter_count, 1);
    EXPECT_LE(m.counter_count, SysMonitor::max_counters);

    uint32_t kb = 0;
    ASSERT_EQ(m.memory_kb(&kb), 1);
    EXPECT_GT(kb, 256u);              // a test program with sanitizers is bigger than this
    EXPECT_LT(kb, 64u * 1024 * 1024); // and smaller than 64 GB

    int32_t pct = -1;
    ASSERT_EQ(m.cpu_usage(&pct, SysMonitor::kind_process), 1);
    EXPECT_GE(pct, 0);
    EXPECT_LE(pct, 100);

    // The first collection has nothing to compare with; later ones have.
    pct = -1;
    ASSERT_EQ(m.cpu_usage(&pct, SysMonitor::kind_busiest), 1);
    EXPECT_EQ(pct, 0);
    volatile double sink = 0;
    for (int i = 0; i < 2000000; ++i)
        sink = sink + std::sqrt(static_cast<double>(i));
    ASSERT_EQ(m.cpu_usage(&pct, SysMonitor::kind_busiest), 1);
    EXPECT_GE(pct, 0);
    EXPECT_LE(pct, 100);

    EXPECT_EQ(m.cpu_usage(&pct, 2), 0) << "no third kind";
    m.stop();
    EXPECT_EQ(m.started, 0);
    EXPECT_EQ(m.counter_count, 0);
    EXPECT_EQ(m.cpu_usage(&pct, SysMonitor::kind_busiest), 0) << "no query once stopped";
    m.unload();
    EXPECT_EQ(m.loaded, 0);
    EXPECT_EQ(m.memory_kb(&kb), 0);
}

TEST(SysMonitor, NotLoadedAnswersNothing)
{
    SysMonitor m;
    int32_t pct = 77;
    uint32_t kb = 77;
    m.start();
    EXPECT_EQ(m.started, 0);
    EXPECT_EQ(m.cpu_usage(&pct, SysMonitor::kind_process), 0);
    EXPECT_EQ(m.cpu_usage(&pct, SysMonitor::kind_busiest), 0);
    EXPECT_EQ(m.memory_kb(&kb), 0);
    EXPECT_EQ(pct, 77);
    EXPECT_EQ(kb, 77u);
}

TEST(SysMonitor, ProcessShareIsRenewedAtMostOnceASecond)
{
    constexpr uint64_t ms = 10000; // 100 ns units in a millisecond
    struct Step
    {
        uint32_t dt_ms;     // since the previous reading
        uint64_t used_ms;   // processor time used meanwhile
        int32_t percentage; // what the monitor gives
    };
    struct Case
    {
        const char* what;
        uint32_t start_tick;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"half a second later gives the same value", 5000, {{1000, 300, 30}, {500, 900, 30}}},
        {"1500 ms in 1000 ms is capped at 100", 5000, {{1000, 1500, 100}}},
        {"one processor fully used is 100", 5000, {{1000, 1000, 100}}},
        {"idle is 0", 5000, {{2000, 0, 0}}},
        {"whole-number divisions", 5000, {{3000, 299, 9}}},
        {"the tick counter wraps", 0xFFFFFF00u, {{1000, 250, 25}}},
        {"an early reading leaves the span open", 5000, {{400, 100, 0}, {600, 500, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SysMonitor m;
        m.last_tick = c.start_tick;
        m.last_process_time = 123 * ms;
        m.last_percentage = 0;
        uint32_t tick = c.start_tick;
        uint64_t time = m.last_process_time;
        for (const Step& s : c.steps) {
            tick += s.dt_ms;
            time += s.used_ms * ms;
            EXPECT_EQ(m.process_usage_at(tick, time), s.percentage);
        }
    }
}

TEST(SysMonitor, BusiestProcessorIsTheLargestValueInRange)
{
    struct Case
    {
        const char* what;
        std::vector<double> values;
        int32_t busiest;
    };
    const Case cases[] = {
        {"no values", {}, 0},
        {"two processors: the larger", {12.7, 55.2}, 55},
        {"order does not matter", {55.9, 12.7}, 55},
        {"whole part of a fraction below one", {0.6}, 0},
        {"1000 is the top", {1000.9, 7.0}, 1000},
        {"above 1000 is ignored", {1001.0, 7.0}, 7},
        {"negative is ignored", {-5.0, 3.0}, 3},
        {"huge is ignored", {1e300, 2.0}, 2},
        {"not a number is ignored", {std::nan(""), 4.0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SysMonitor::busiest(c.values), c.busiest);
    }
}

} // namespace
