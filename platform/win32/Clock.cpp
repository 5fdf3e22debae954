/*
 * Answers with two kinds of time: a steady millisecond tick for measuring intervals, and
 * wall-clock time as seconds, calendar fields or 100 ns steps. Each kind has one replaceable
 * source, held in a file-wide pointer. While a file-time source is set, calendar_time and
 * file_time_utc follow it, but local_time still reads the system clock.
 */
#include "win32/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace plat {

namespace {
TickSource tick_override = nullptr;
FileTimeSource file_time_override = nullptr;
// 100 ns steps from 1601 to 1970.
constexpr uint64_t unix_epoch_steps = 116444736000000000ull;
constexpr uint64_t steps_per_second = 10000000ull;
} // namespace

void set_tick_override(TickSource source)
{
    tick_override = source;
}

uint32_t get_tick_count()
{
    if (tick_override)
        return tick_override();
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The cast keeps the low 32 bits, which gives the wrap: 4294967297 ms becomes 1.
    return static_cast<uint32_t>(ms);
}

int32_t calendar_time()
{
    // The held file clock holds the calendar too: both read one wall clock.
    if (file_time_override) {
        const uint64_t t = file_time_override();
        return t < unix_epoch_steps
                   ? 0
                   : static_cast<int32_t>((t - unix_epoch_steps) / steps_per_second);
    }
    return static_cast<int32_t>(std::time(nullptr));
}

LocalTime local_time()
{
    using namespace std::chrono;
    // One reading feeds both the calendar fields and the millisecond, so they belong to the same
    // moment.
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(ms)};
}

void set_file_time_override(FileTimeSource source)
{
    file_time_override = source;
}

uint64_t file_time_utc()
{
    if (file_time_override)
        return file_time_override();
    using namespace std::chrono;
    const auto steps =
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return unix_epoch_steps + static_cast<uint64_t>(steps < 0 ? 0 : steps);
}

uint64_t file_time_to_local(uint64_t utc)
{
    if (utc < unix_epoch_steps)
        return utc;
    const std::time_t t = static_cast<std::time_t>((utc - unix_epoch_steps) / steps_per_second);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return utc;
    const int64_t offset = static_cast<int64_t>(tm.tm_gmtoff) * int64_t(steps_per_second);
    if (offset < 0 && uint64_t(-offset) > utc)
        return 0;
    // A zone behind UTC has a negative offset. Its cast to unsigned wraps, so the sum still
    // subtracts: at -3600 s the result is 36000000000 steps smaller. The test above stops it from
    // passing below zero.
    return utc + static_cast<uint64_t>(offset);
}

int compare_file_times(uint64_t a, uint64_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

void sleep_ms(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace plat
