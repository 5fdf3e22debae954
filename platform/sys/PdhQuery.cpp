/*
 * Measures the load of single processors from the counters in /proc/stat, behind a query with
 * numbered counters. After open, add_counter maps a path to a processor, each collect stores a
 * fresh sample, and counter_value computes the busy share between the last two. A counter
 * therefore needs two collects before it has a value.
 */
#include "sys/PdhQuery.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace plat {

namespace {

// Running totals since boot, so only the difference between two samples tells the load.
struct CpuTimes
{
    uint64_t busy;
    uint64_t total;
};

// The "cpuN" lines of /proc/stat, by processor number.
bool read_cpu_times(std::map<int, CpuTimes>* out)
{
    FILE* f = std::fopen("/proc/stat", "r");
    if (!f)
        return false;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        // Skips the summary line, where a space follows "cpu", and all lines of other kinds.
        if (std::strncmp(line, "cpu", 3) != 0 || line[3] < '0' || line[3] > '9')
            continue;
        int cpu = 0;
        unsigned long long v[8] = {};
        // user nice system idle iowait irq softirq steal; guest time is inside user.
        int n = std::sscanf(line + 3, "%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &v[0],
                            &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
        // The processor number and the first four times are required; later columns that are
        // absent count as 0.
        if (n < 5)
            continue;
        uint64_t total = 0;
        for (unsigned long long x : v)
            total += x;
        uint64_t idle = v[3] + v[4];
        (*out)[cpu] = CpuTimes{total - idle, total};
    }
    std::fclose(f);
    return true;
}

// The processor number of "\Processor(N)\% Processor Time", or -1.
int parse_counter_path(const char* path)
{
    static const char prefix[] = "\\Processor(";
    static const char suffix[] = ")\\% Processor Time";
    if (!path || std::strncmp(path, prefix, sizeof prefix - 1) != 0)
        return -1;
    const char* p = path + sizeof prefix - 1;
    if (*p < '0' || *p > '9')
        return -1;
    char* end = nullptr;
    long n = std::strtol(p, &end, 10);
    // The limit keeps the number well inside int, and comparing the whole tail rejects trailing
    // text.
    if (n < 0 || n > 4095 || std::strcmp(end, suffix) != 0)
        return -1;
    return static_cast<int>(n);
}

} // namespace

bool pdh_available()
{
    std::map<int, CpuTimes> times;
    return read_cpu_times(&times) && !times.empty();
}

bool PdhQuery::open()
{
    close();
    if (!pdh_available())
        return false;
    open_ = true;
    return true;
}

void PdhQuery::close()
{
    counters_.clear();
    open_ = false;
}

// Returns the slot index plus 1, leaving 0 to mean failure. Freed slots, marked by a negative cpu,
// are reused before the vector grows.
int PdhQuery::add_counter(const char* path)
{
    if (!open_)
        return 0;
    int cpu = parse_counter_path(path);
    if (cpu < 0)
        return 0;
    std::map<int, CpuTimes> times;
    if (!read_cpu_times(&times) || !times.count(cpu))
        return 0;
    Counter c;
    c.cpu = cpu;
    for (size_t i = 0; i < counters_.size(); ++i) {
        if (counters_[i].cpu < 0) {
            counters_[i] = c;
            return static_cast<int>(i) + 1;
        }
    }
    counters_.push_back(c);
    return static_cast<int>(counters_.size());
}

bool PdhQuery::remove_counter(int counter)
{
    if (counter < 1 || counter > static_cast<int>(counters_.size()) ||
        counters_[counter - 1].cpu < 0)
        return false;
    // The slot is emptied, not erased, because erasing would shift the numbers of the counters
    // after it.
    counters_[counter - 1] = Counter();
    return true;
}

bool PdhQuery::collect()
{
    if (!open_)
        return false;
    std::map<int, CpuTimes> times;
    if (!read_cpu_times(&times))
        return false;
    for (Counter& c : counters_) {
        if (c.cpu < 0)
            continue;
        auto it = times.find(c.cpu);
        if (it == times.end()) {
            // Restarting the count keeps a later value from spanning the offline gap; two new
            // samples are needed.
            c.samples = 0; // processor went offline
            continue;
        }
        // The newer sample moves to index 0 before index 1 is overwritten.
        c.busy[0] = c.busy[1];
        c.total[0] = c.total[1];
        c.busy[1] = it->second.busy;
        c.total[1] = it->second.total;
        if (c.samples < 2)
            ++c.samples;
    }
    return true;
}

// If busy goes from 100 to 150 while total goes from 1000 to 1200, the value is 100 * 50 / 200 =
// 25. It fails when total has not advanced, which also rules out a division by zero.
bool PdhQuery::counter_value(int counter, double* value) const
{
    if (counter < 1 || counter > static_cast<int>(counters_.size()))
        return false;
    const Counter& c = counters_[counter - 1];
    if (c.cpu < 0 || c.samples < 2 || c.total[1] <= c.total[0] || c.busy[1] < c.busy[0])
        return false;
    const uint64_t busy = c.busy[1] - c.busy[0];
    const uint64_t total = c.total[1] - c.total[0];
    // Idle time that goes backwards (I/O wait may) must not push the share past 100.
    if (value)
        *value =
            busy >= total ? 100.0 : 100.0 * static_cast<double>(busy) / static_cast<double>(total);
    return true;
}

} // namespace plat
