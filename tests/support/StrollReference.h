// The stroll's choice of its next leg made the plain way: a breadth-first
// walk over the pathway's tiles with a visited map and a std::queue, and the
// candidates in a std::priority_queue. With the same generator state it
// draws the same cells and picks the same target as stroll_choose_on_pathway
// wherever no two candidates tie; the tests hold the two together and the
// benchmarks time them side by side.
#pragma once

#include "activities/Stroll.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "grounds/Pathway.h"
#include "ilib/Misc.h"
#include "units/UnitGuest.h"

#include <cstdint>
#include <queue>
#include <vector>

namespace stroll_reference {

struct Candidate
{
    float score;
    int32_t x, y;
    bool evaluated;
    bool operator<(const Candidate& o) const { return score < o.score; }
};

// The tiles within depth steps of (tx, ty), the start left out, at most max.
inline std::vector<std::pair<int32_t, int32_t>>
tiles_breadth_first(const Pathway& p, int32_t tx, int32_t ty, int32_t depth, int32_t max)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    if (!p.in_raster(tx, ty))
        return out;
    std::vector<int32_t> steps(static_cast<size_t>(p.width) * p.height, -1);
    std::queue<std::pair<int32_t, int32_t>> open;
    steps[static_cast<size_t>(ty) * p.width + tx] = 0;
    open.push({tx, ty});
    int32_t found = 1;
    static const int32_t dx[4] = {-1, 1, 0, 0};
    static const int32_t dy[4] = {0, 0, -1, 1};
    while (!open.empty() && found < Pathway::reach_nodes) {
        const auto [x0, y0] = open.front();
        open.pop();
        const int32_t s = steps[static_cast<size_t>(y0) * p.width + x0];
        if (s >= depth)
            continue;
        for (int32_t k = 0; k < 4 && found < Pathway::reach_nodes; ++k) {
            const int32_t x = x0 + dx[k], y = y0 + dy[k];
            if (!p.in_raster(x, y) || !p.tile_entry(x, y, false))
                continue;
            int32_t& seen = steps[static_cast<size_t>(y) * p.width + x];
            if (seen >= 0)
                continue;
            seen = s + 1;
            ++found;
            open.push({x, y});
            out.push_back({x, y});
        }
    }
    if (static_cast<int32_t>(out.size()) > max)
        out.erase(out.begin(), out.end() - max);
    return out;
}

inline bool choose_on_pathway(const UnitGuest& g, const Floor& f, const Pathway& p, int32_t& x,
                              int32_t& y)
{
    int32_t tx = 0, ty = 0;
    p.cell_to_tile(g.cell_x, g.cell_y, tx, ty);
    std::priority_queue<Candidate> heap;
    for (const auto& [cx0, cy0] : tiles_breadth_first(p, tx, ty, 8, StrollHeap::capacity)) {
        int32_t cx = 0, cy = 0;
        p.tile_centre_cell(cx0, cy0, cx, cy);
        heap.push({stroll_ahead_score(cx - g.cell_x, cy - g.cell_y, g.angle1), cx0, cy0, false});
    }
    std::vector<StrollLeg> legs;
    bool legs_read = false;
    while (!heap.empty()) {
        Candidate c = heap.top();
        heap.pop();
        if (c.evaluated) {
            x = c.x, y = c.y;
            return true;
        }
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        p.tile_cell_rect(c.x, c.y, x1, y1, x2, y2);
        const int32_t cx = misc.random_range(x1 + 1, x2 - 1);
        const int32_t cy = misc.random_range(y1 + 1, y2 - 1);
        const FloorGridCell* cell = f.get_grid_cell(cx, cy);
        if (!cell || !cell->is_free())
            continue;
        if (!legs_read) {
            stroll_walker_legs(g, f, legs);
            legs_read = true;
        }
        heap.push({c.score * (1.0f - stroll_crowding(g, legs, cx, cy) * 0.5f), cx, cy, true});
    }
    int32_t nx = 0, ny = 0;
    if (!p.nearest_tile(tx, ty, nx, ny, 1))
        return false;
    p.tile_centre_cell(nx, ny, x, y);
    return true;
}

} // namespace stroll_reference
