// The process's processor use and working-set size, for diagnostics. The
// counter sources are probed at load, so the program runs without them; a
// monitor that did not load answers no query.
#pragma once

#include "sys/PdhQuery.h"

#include <cstdint>
#include <span>

class SysMonitor
{
public:
    static constexpr int max_counters = 8;
    static constexpr int kind_process = 0;
    static constexpr int kind_busiest = 1;

    SysMonitor() = default;
    ~SysMonitor() { unload(); }
    SysMonitor(const SysMonitor&) = delete;
    SysMonitor& operator=(const SysMonitor&) = delete;

    void load();
    void unload();
    void start();
    void stop();

    // Kind 0: this process's share of one processor, 0..100, renewed at most
    // once a second. Kind 1: the busiest processor, 0..1000. 1 when written.
    int cpu_usage(int32_t* percentage, int kind);
    // 1 when the working-set size in kilobytes was written.
    int memory_kb(uint32_t* size);

    // Kind 0 from one reading: tick in ms, process time in 100 ns units.
    int32_t process_usage_at(uint32_t tick, uint64_t process_time);
    // The largest whole part in 0..1000 of the processor values, 0 when none is.
    static int32_t busiest(std::span<const double> values);

    int32_t loaded = 0;
    int32_t started = 0;
    int32_t has_pdh = 0;
    uint32_t pdh_version = 0;
    plat::PdhQuery query; // open while there is a query
    int counters[max_counters] = {};
    int32_t counter_count = 0;
    int32_t has_psapi = 0;
    uint32_t last_tick = 0;
    uint64_t last_process_time = 0; // kernel plus user, 100 ns units
    int32_t last_percentage = 0;
};
