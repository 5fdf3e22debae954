// The ground's sliced loads (places, pathways, pools and their tile
// objects) stop once a slice has run more than 5 ms, on the clock of the
// resource waits that tests replace.
#pragma once

#include "enfx/ResWait.h"

#include <cstdint>

namespace ground_slice {

constexpr uint32_t budget_ms = 5;

inline uint32_t start()
{
    return res_wait::clock();
}
inline bool over(uint32_t started)
{
    return res_wait::clock() - started > budget_ms;
}

} // namespace ground_slice
