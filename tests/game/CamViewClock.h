// A millisecond clock that the camera tests set by hand, in place of the
// platform's tick counter while a test holds one.
#pragma once

#include "win32/Clock.h"

#include <cstdint>

namespace cam_test {

inline uint32_t clock_now = 0;

inline uint32_t read_clock()
{
    return clock_now;
}

class TestClock
{
public:
    explicit TestClock(uint32_t start = 100000)
    {
        clock_now = start;
        plat::set_tick_override(read_clock);
    }
    ~TestClock() { plat::set_tick_override(nullptr); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void set(uint32_t ms) { clock_now = ms; }
    void advance(uint32_t ms) { clock_now += ms; }
    uint32_t now() const { return clock_now; }
};

} // namespace cam_test
