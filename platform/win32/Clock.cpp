#include "win32/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace plat {

namespace {
TickSource tick_override = nullptr;
}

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
    return static_cast<uint32_t>(ms);
}

int32_t calendar_time()
{
    return static_cast<int32_t>(std::time(nullptr));
}

LocalTime local_time()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(ms)};
}

void sleep_ms(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace plat
