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

    // What the groups and firms ask of a land; the grounds subsystem fills
    // them, until then no plot is free and no firm fits.
    int32_t owner_firm() const { return 0; }
    int32_t get_place() const { return 0; }
    uint32_t price_per_cell() const { return 0; }
    bool plot_is_free(int32_t, int32_t) const { return false; }
    bool plot_bounds(int32_t, int32_t&, int32_t&, int32_t&, int32_t&) const { return false; }
    void buy_plot(int32_t, int32_t) {}
    bool firm_fits(int32_t, int32_t, int32_t, int32_t, int32_t) const { return false; }
    void cell_to_world(int32_t, int32_t, float& wx, float& wy) const { wx = wy = 0.0f; }
    void place_firm(int32_t, int32_t, int32_t, int32_t, int32_t) {}

    // Plot n (1-based); none outside.
    const LandPlot* plot(int32_t n) const
    {
        return n >= 1 && n <= static_cast<int32_t>(plots.size()) ? &plots[std::size_t(n - 1)]
                                                                 : nullptr;
    }
};

// Every land, 1-based.
extern PtrArray land_array;
