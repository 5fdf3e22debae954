#include "sys/ProcessInfo.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {
// Reads a small /proc file whole; false when it cannot be read.
bool read_proc(const char* path, char* buf, size_t size)
{
    FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    size_t n = std::fread(buf, 1, size - 1, f);
    std::fclose(f);
    buf[n] = 0;
    return n > 0;
}
} // namespace

bool process_times(uint64_t* kernel, uint64_t* user)
{
    char buf[1024];
    if (!read_proc("/proc/self/stat", buf, sizeof buf))
        return false;
    // The command name in parentheses may hold blanks: count fields after its end.
    const char* p = std::strrchr(buf, ')');
    if (!p)
        return false;
    ++p;
    unsigned long long utime = 0, stime = 0;
    // Fields 3 to 13 precede utime (14) and stime (15).
    if (std::sscanf(p, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) !=
        2)
        return false;
    long hz = ::sysconf(_SC_CLK_TCK);
    if (hz <= 0)
        return false;
    const uint64_t per_tick = 10000000ull / static_cast<uint64_t>(hz);
    if (kernel)
        *kernel = stime * per_tick;
    if (user)
        *user = utime * per_tick;
    return true;
}

bool process_working_set(uint64_t* bytes)
{
    char buf[256];
    if (!read_proc("/proc/self/statm", buf, sizeof buf))
        return false;
    unsigned long long total = 0, resident = 0;
    if (std::sscanf(buf, "%llu %llu", &total, &resident) != 2)
        return false;
    long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0)
        return false;
    if (bytes)
        *bytes = resident * static_cast<uint64_t>(page);
    return true;
}

} // namespace plat
