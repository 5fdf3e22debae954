#include "win32/Clock.h"

#include <gtest/gtest.h>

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

} // namespace
