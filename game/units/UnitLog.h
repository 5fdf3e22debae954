// What the units step over in bad data or at their limits: one line each on
// standard error, and once per key where a fault repeats every tick.
#pragma once

#include <cstdint>

__attribute__((format(printf, 1, 2))) void unit_log(const char* format, ...);
// True the first time the key is met (a unit type and a state, say).
bool unit_log_first(uint64_t key);
