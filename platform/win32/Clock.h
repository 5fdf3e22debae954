// One monotonic millisecond clock for every tick the engine reads (frame
// timer, transport send times, input time stamps), compared with unsigned
// 32-bit differences so the wrap after 49 days does no harm.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t get_tick_count();

// For tests: while set, get_tick_count answers this function's value
// instead of the clock; nullptr puts the clock back.
using TickSource = uint32_t (*)();
void set_tick_override(TickSource source);

// Calendar seconds since 1970, as the 32-bit value the game stores.
int32_t calendar_time();

struct LocalTime
{
    int year, month, day, day_of_week; // day_of_week: 0 Sunday
    int hour, minute, second, millisecond;
};

LocalTime local_time();

// Plain sleep, not alertable.
void sleep_ms(uint32_t ms);

} // namespace plat
