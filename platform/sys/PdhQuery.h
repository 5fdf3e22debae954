// Per-processor busy time in place of the performance-counter library's
// "\Processor(N)\% Processor Time" counters, read from /proc/stat. As with
// those counters, a value exists only once two collections have been made;
// it is the busy share over the time between the last two.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// The version the counter library reports for itself.
constexpr uint32_t pdh_version = 0x503;

// Whether processor counters can be read at all.
bool pdh_available();

class PdhQuery
{
public:
    PdhQuery() = default;
    ~PdhQuery() { close(); }
    PdhQuery(const PdhQuery&) = delete;
    PdhQuery& operator=(const PdhQuery&) = delete;

    bool open();
    void close();
    bool is_open() const { return open_; }

    // A counter handle (1 and up) for "\Processor(N)\% Processor Time"; 0 when
    // the query is not open, the path names another counter or there is no
    // processor N.
    int add_counter(const char* path);
    bool remove_counter(int counter);
    // Takes one sample of every counter.
    bool collect();
    // Percentage 0..100 over the last two samples; false when there is none.
    bool counter_value(int counter, double* value) const;

private:
    struct Counter
    {
        int cpu = -1; // -1: slot free
        int samples = 0;
        uint64_t busy[2] = {0, 0}; // older, newer
        uint64_t total[2] = {0, 0};
    };
    bool open_ = false;
    std::vector<Counter> counters_;
};

} // namespace plat
