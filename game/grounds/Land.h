// A land of the town map, as the floors use it: its plots (in blocks of 32
// cells) and the four edges of its land-table row that allow an entrance.
// The grounds subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct LandPlot
{
    int32_t width = 0; // blocks of 32 cells
    int32_t height = 0;
};

class Land
{
public:
    int32_t number = 0;
    // +x, +y, -x, -y: the edges its row lets an entrance face.
    uint8_t entrance_edges[4] = {};
    std::vector<LandPlot> plots;

    // Plot n (1-based); none outside.
    const LandPlot* plot(int32_t n) const
    {
        return n >= 1 && n <= static_cast<int32_t>(plots.size()) ? &plots[std::size_t(n - 1)]
                                                                 : nullptr;
    }
};

// Every land, 1-based.
extern PtrArray land_array;
