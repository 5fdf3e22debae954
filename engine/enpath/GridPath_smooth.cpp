/*
 * Shortens a finished grid walk by replacing runs of points with straight lines that pass the
 * request's own step test. The smoothing pass goes from the source outwards, picks the point each
 * line should reach, and asks the line test whether the way there is open. The line test needs a
 * current grid and reports a blocked line without one, and the result is rewritten in place at the
 * end.
 */
#include "enpath/GridPathRules.h"
#include "enpath/GridPathTests.h"

#include <cstdlib>

// Walks a Bresenham line from a to b and tests each step. When a equals b no step is taken, so the
// answer is true without testing the cell.
bool gridpath_line_clear(GridCell a, GridCell b, const GridPathRequest& request)
{
    GridPath* grid = GridPath::current;
    if (!grid)
        return false;
    // Over a flag array a floor handed over, a built-in test reads the cells
    // inline, as the search does.
    GridPathStepRule rule;
    const uint16_t* flags = grid->cell_flag_array();
    const bool inline_rule = flags && gridpath_step_rule(request.passable, rule);
    const int32_t w = grid->width();
    const int32_t ht = grid->height();
    const int32_t half = gridpath_half_size(request);
    auto flag_at = [flags, w](int32_t x, int32_t y) {
        return flags[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    auto step_ok = [&](GridCell from, GridCell to) {
        if (inline_rule)
            return grid->contains(from) && grid->contains(to) &&
                   gridpath_step_passes(rule, flag_at, w, ht, from, to, request, half);
        GridPathCell* cf = grid->cell_at(from.x, from.y);
        GridPathCell* ct = grid->cell_at(to.x, to.y);
        if (!cf || !ct)
            return false;
        const GridPathNode nf{cf, 0.0f, 0.0f, nullptr, 0, 0, 0, 0, -1};
        const GridPathNode nt{ct, 0.0f, 0.0f, nullptr, 0, 0, 0, 0, -1};
        return request.passable(nf, nt, request);
    };
    const int32_t adx = std::abs(b.x - a.x);
    const int32_t ady = std::abs(b.y - a.y);
    const int16_t sx = b.x < a.x ? -1 : 1;
    const int16_t sy = b.y < a.y ? -1 : 1;
    const bool x_major = adx >= ady;
    const GridCell major = x_major ? GridCell{sx, 0} : GridCell{0, sy};
    const GridCell minor = x_major ? GridCell{0, sy} : GridCell{sx, 0};
    const int32_t n = x_major ? adx : ady;
    const int32_t lo = x_major ? ady : adx;
    const int32_t hi = x_major ? adx : ady;
    // The sign of e picks the step. From (0,0) to (5,2) e starts at -1, straight adds 4 and
    // diagonal adds -6, which visits (1,0), (2,1), (3,1), (4,2), (5,2).
    int32_t e = 2 * lo - hi;
    const int32_t straight = 2 * lo;
    const int32_t diagonal = 2 * lo - 2 * hi;
    auto add = [](GridCell c, GridCell d) {
        return GridCell{static_cast<int16_t>(c.x + d.x), static_cast<int16_t>(c.y + d.y)};
    };
    auto sub = [](GridCell c, GridCell d) {
        return GridCell{static_cast<int16_t>(c.x - d.x), static_cast<int16_t>(c.y - d.y)};
    };
    GridCell cur = a;
    GridCell prev = a;
    for (int32_t i = 0; i < n; ++i) {
        cur = add(cur, major);
        if (e < 0) {
            e += straight;
            if (!step_ok(prev, cur))
                return false;
        } else {
            if (!step_ok(prev, cur))
                return false;
            cur = add(cur, minor);
            e += diagonal;
            // A diagonal step needs both side cells reachable from prev as well as the diagonal
            // itself, so a line cannot cut a blocked corner.
            if (!step_ok(prev, sub(cur, major)) || !step_ok(prev, cur))
                return false;
        }
        prev = cur;
    }
    return true;
}

void GridPathResult::smooth(const GridPathRequest& req)
{
    if (count < 3)
        return;
    // At most one kept point a walk point: no allocation.
    GridPathPoint kept[max_points];
    uint32_t kept_count = 0;
    GridPathPoint anchor{request.src.x, request.src.y, 0};
    const uint32_t n = count;
    uint32_t i0 = 0;
    while (i0 < n) {
        // Look ahead until the walk has moved in all four directions.
        uint32_t mask = 0;
        GridPathPoint prev = anchor;
        uint32_t i = i0 + 1;
        for (; i < n; ++i) {
            const GridPathPoint& p = point_from_end(i);
            if (p.x > prev.x)
                mask |= 1;
            if (p.x < prev.x)
                mask |= 2;
            if (p.y > prev.y)
                mask |= 4;
            if (p.y < prev.y)
                mask |= 8;
            if (mask == 15)
                break;
            prev = p;
        }
        // The last point before the walk completes all four directions, or its final point. It
        // equals i0 only when i0 is the last point, which is then kept untested.
        uint32_t k = i - 1;
        if (i0 < k && !gridpath_line_clear(anchor.cell(), point_from_end(k).cell(), req)) {
            uint32_t lo = i0;
            uint32_t hi = k;
            // Halves the range with hi always a point that failed and lo either i0 or a point that
            // passed. With i0 = 0 and k = 7 failing, tries of 3 (clear), 5 (blocked) and 4 (clear)
            // give 4.
            while (hi - lo > 1) {
                const uint32_t mid = (lo + hi) / 2;
                if (gridpath_line_clear(anchor.cell(), point_from_end(mid).cell(), req))
                    lo = mid;
                else
                    hi = mid;
            }
            k = lo;
        }
        const GridPathPoint candidate = point_from_end(k);
        kept[kept_count++] = candidate;
        i0 = k + 1;
        anchor = candidate;
    }
    clear();
    // Points are stored with the source end last, so the kept ones go back in reverse order.
    for (uint32_t j = kept_count; j-- > 0;)
        push_back(kept[j].cell(), kept[j].recalc);
}
