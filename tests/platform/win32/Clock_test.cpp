#include "win32/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

uint32_t fixed_now = 0;
uint32_t fixed_clock()
{
    return fixed_now;
}

// Tests drive the millisecond clock by hand and put the real one back.
TEST(ClockTest, AnOverrideAnswersUntilItIsCleared)
{
    plat::set_tick_override(fixed_clock);
    fixed_now = 0xFFFFFFF0u;
    EXPECT_EQ(plat::get_tick_count(), 0xFFFFFFF0u);
    fixed_now += 0x20; // wraps as the real counter does
    EXPECT_EQ(plat::get_tick_count(), 0x10u);
    plat::set_tick_override(nullptr);
    const uint32_t a = plat::get_tick_count();
    const uint32_t b = plat::get_tick_count();
    EXPECT_LE(b - a, 1000u); // the real clock moves forward again
    EXPECT_NE(a, 0x10u);
}

uint64_t fixed_file_time = 0;
uint64_t fixed_file_clock()
{
    return fixed_file_time;
}

TEST(ClockTest, FileTimesCountFrom1601AndCanBeHeldForTests)
{
    // 2000-01-01 00:00 UTC in 100 ns steps since 1601.
    constexpr uint64_t y2000 = 125911584000000000ull;
    const uint64_t now = plat::file_time_utc();
    EXPECT_GT(now, y2000);
    plat::set_file_time_override(fixed_file_clock);
    fixed_file_time = y2000;
    EXPECT_EQ(plat::file_time_utc(), y2000);
    EXPECT_EQ(plat::calendar_time(), 946684800);
    plat::set_file_time_override(nullptr);
    EXPECT_GE(plat::file_time_utc(), now);

    // The local time is the same moment moved by whole minutes of the zone.
    const uint64_t local = plat::file_time_to_local(y2000);
    const int64_t shift = int64_t(local) - int64_t(y2000);
    EXPECT_EQ(shift % (60 * 10000000ll), 0);
    EXPECT_LE(std::abs(shift), 15 * 3600 * 10000000ll);

    struct Case
    {
        uint64_t a, b;
        int want;
    } cases[] = {{1, 2, -1}, {2, 1, 1}, {5, 5, 0}, {0, ~0ull, -1}, {1ull << 32, 0xFFFFFFFFull, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(plat::compare_file_times(c.a, c.b), c.want) << c.a << " " << c.b;
}

} // namespace
