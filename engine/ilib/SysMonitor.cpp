/*
 * Measures the processor use and memory of the process, and the load of single processors through
 * PDH counters. load probes the sources, start takes the first reading and opens the counters, and
 * the queries answer from then on. The process share is the difference between two readings, so
 * the last reading and result are kept between calls.
 */
#include "ilib/SysMonitor.h"

#include "sys/ProcessInfo.h"
#include "win32/Clock.h"

#include <cstdio>

namespace {
bool read_process_time(uint64_t* t)
{
    uint64_t kernel = 0, user = 0;
    if (!plat::process_times(&kernel, &user))
        return false;
    *t = kernel + user;
    return true;
}
} // namespace

void SysMonitor::load()
{
    if (loaded)
        return;
    has_pdh = plat::pdh_available() ? 1 : 0;
    pdh_version = has_pdh ? plat::pdh_version : 0;
    uint64_t bytes = 0;
    has_psapi = plat::process_working_set(&bytes) ? 1 : 0;
    // One missing source leaves the monitor unloaded, and start and the queries then do nothing.
    loaded = has_pdh && has_psapi ? 1 : 0;
}

void SysMonitor::unload()
{
    stop();
    while (counter_count > 0)
        query.remove_counter(counters[--counter_count]);
    query.close();
    has_pdh = 0;
    has_psapi = 0;
    pdh_version = 0;
    loaded = 0;
}

void SysMonitor::start()
{
    if (!loaded || started)
        return;
    uint64_t t = 0;
    // This reading is the baseline, so the first percentage covers the time since start and not
    // the whole life of the process.
    read_process_time(&t);
    last_process_time = t;
    last_tick = plat::get_tick_count();
    last_percentage = 0;

    counter_count = 0;
    if (has_pdh && query.open()) {
        for (int i = 0; i < max_counters; ++i) {
            char path[64];
            std::snprintf(path, sizeof path, "\\Processor(%d)\\%% Processor Time", i);
            int c = query.add_counter(path);
            // The first path refused ends the list, which keeps the counters packed from index 0.
            if (!c)
                break;
            counters[counter_count++] = c;
        }
    }
    // Set even when the query did not open; the process share works without it.
    started = 1;
}

void SysMonitor::stop()
{
    if (!loaded || !started)
        return;
    while (counter_count > 0)
        query.remove_counter(counters[--counter_count]);
    query.close();
    started = 0;
}

int32_t SysMonitor::process_usage_at(uint32_t tick, uint64_t process_time)
{
    // Unsigned subtraction survives the wrap of the tick count: from FFFFFF00 to 00000400 gives
    // 1280 ms.
    const uint32_t elapsed = tick - last_tick;
    // The baseline stays put here, so frequent calls still add up to a full second.
    if (elapsed < 1000)
        return last_percentage;
    const uint64_t used = process_time >= last_process_time ? process_time - last_process_time : 0;
    // A millisecond is 10000 units, so dividing by 100 already gives percent: 5000000 units over
    // 1000 ms make 50. Threads on several processors can pass 100, hence the limit.
    uint64_t percentage = used / elapsed / 100;
    if (percentage > 100)
        percentage = 100;
    last_tick = tick;
    last_process_time = process_time;
    last_percentage = static_cast<int32_t>(percentage);
    return last_percentage;
}

int32_t SysMonitor::busiest(std::span<const double> values)
{
    int32_t best = 0;
    for (double v : values) {
        // Written as a negated range so that NaN, which fails both comparisons, is skipped too.
        // -0.5 counts as 0 and 1000.9 as 1000.
        if (!(v > -1.0 && v < 1001.0)) // whole part outside 0..1000
            continue;
        int32_t whole = static_cast<int32_t>(v);
        if (whole > best)
            best = whole;
    }
    return best;
}

int SysMonitor::cpu_usage(int32_t* percentage, int kind)
{
    if (!loaded || !percentage)
        return 0;
    if (kind == kind_process) {
        uint64_t t = 0;
        if (!read_process_time(&t))
            return 0;
        *percentage = process_usage_at(plat::get_tick_count(), t);
        return 1;
    }
    if (kind == kind_busiest) {
        if (!query.is_open() || counter_count < 1 || !query.collect())
            return 0;
        double values[max_counters];
        size_t n = 0;
        // A counter that fails leaves its place to the next one, so values holds n good readings
        // without gaps. With none, the result is 0 and still counts as written.
        for (int i = 0; i < counter_count; ++i)
            if (query.counter_value(counters[i], &values[n]))
                ++n;
        *percentage = busiest(std::span<const double>(values, n));
        return 1;
    }
    return 0;
}

int SysMonitor::memory_kb(uint32_t* size)
{
    uint64_t bytes = 0;
    if (!loaded || !has_psapi || !size || !plat::process_working_set(&bytes))
        return 0;
    *size = static_cast<uint32_t>(bytes >> 10);
    return 1;
}
