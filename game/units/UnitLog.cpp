/*
 * Writes each message to standard error as one prefixed line and remembers the keys already met
 * until the program ends.
 */
#include "units/UnitLog.h"

#include <cstdarg>
#include <cstdio>
#include <unordered_set>

void unit_log(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::fputs("Unit: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

bool unit_log_first(uint64_t key)
{
    static std::unordered_set<uint64_t> seen;
    return seen.insert(key).second;
}
