// This process's processor times and working-set size, read from /proc in
// the units the engine computes with (100 ns ticks, bytes).
#pragma once

#include <cstdint>

namespace plat {

// Kernel and user processor time of the whole process, in 100 ns units.
bool process_times(uint64_t* kernel, uint64_t* user);

// Resident memory of the process in bytes (the working set).
bool process_working_set(uint64_t* bytes);

} // namespace plat
