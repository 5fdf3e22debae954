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

// File times: 100-nanosecond steps since 1601-01-01, as stored in saved
// games' headers.
uint64_t file_time_utc();
// The same moment on the local clock (the zone's offset at that moment).
uint64_t file_time_to_local(uint64_t utc);
// -1, 0 or 1 as a is earlier than, equal to or later than b.
int compare_file_times(uint64_t a, uint64_t b);
// For tests: while set, file_time_utc answers this function's value and
// calendar_time the same moment in seconds; nullptr puts the clock back.
using FileTimeSource = uint64_t (*)();
void set_file_time_override(FileTimeSource source);

// Plain sleep, not alertable.
void sleep_ms(uint32_t ms);

} // namespace plat
