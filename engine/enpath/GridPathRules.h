// The cell rules of the built-in passable tests, written once over any
// reader of cell flags: the test functions read GridPath::current through
// them, and the grid's own search reads its cells through them directly when
// a request names a built-in test, so both give the same answers.
#pragma once

#include "enpath/GridPath.h"

#include <algorithm>
#include <cstdint>

// The flags a cell must have and those it must lack.
struct GridPathRule
{
    uint16_t need;
    uint16_t refuse;

    bool holds(uint16_t flags) const { return (flags & need) == need && !(flags & refuse); }
};

// What a built-in passable test checks of a step, in this order: the
// to-cell's pathway state (off_path), the box over both squares
// (both_rule), then the to-square (square_rule).
struct GridPathStepRule
{
    bool off_path = false;
    bool both = false;
    bool square = false;
    bool exempt_start = true;
    bool same_blocks = false;
    GridPathRule both_rule{0, 0};
    GridPathRule square_rule{0, 0};
};

// The rule of a built-in passable test; false for any other function.
bool gridpath_step_rule(GridPathTest test, GridPathStepRule& out);

inline int32_t gridpath_half_size(const GridPathRequest& request)
{
    return static_cast<int32_t>(static_cast<float>(request.width) / 2.0f);
}

// The box lo..hi holds the rule; cells within h of src are exempt when asked.
template <class Flags>
bool gridpath_box_holds(Flags& flags, GridCell lo, GridCell hi, const GridPathRequest& request,
                        int32_t h, GridPathRule rule, bool exempt_start)
{
    const int32_t h_sq = h * h;
    for (int32_t x = lo.x; x <= hi.x; ++x)
        for (int32_t y = lo.y; y <= hi.y; ++y) {
            const int32_t dx = request.src.x - x;
            const int32_t dy = request.src.y - y;
            if (exempt_start && dx * dx + dy * dy <= h_sq)
                continue;
            if (!rule.holds(flags(x, y)))
                return false;
        }
    return true;
}

// The square of half-size h around the to-cell, clipped to a grid of w × ht.
template <class Flags>
bool gridpath_square_holds(Flags& flags, int32_t w, int32_t ht, GridCell to,
                           const GridPathRequest& request, int32_t h, GridPathRule rule,
                           bool exempt_start)
{
    if (h == 0) {
        // A walker one cell wide: the cell alone, unless it is the start.
        if (exempt_start && to.x == request.src.x && to.y == request.src.y)
            return true;
        return rule.holds(flags(to.x, to.y));
    }
    GridCell lo, hi;
    clip_box_to(w, ht, to.x, to.y, h, lo, hi);
    return gridpath_box_holds(flags, lo, hi, request, h, rule, exempt_start);
}

// The box over the from and the to squares.
template <class Flags>
bool gridpath_both_squares_hold(Flags& flags, int32_t w, int32_t ht, GridCell from, GridCell to,
                                const GridPathRequest& request, int32_t h, GridPathRule rule)
{
    GridCell lo_to, hi_to, lo_from, hi_from;
    clip_box_to(w, ht, to.x, to.y, h, lo_to, hi_to);
    clip_box_to(w, ht, from.x, from.y, h, lo_from, hi_from);
    const GridCell lo{std::min(lo_to.x, lo_from.x), std::min(lo_to.y, lo_from.y)};
    const GridCell hi{std::max(hi_to.x, hi_from.x), std::max(hi_to.y, hi_from.y)};
    return gridpath_box_holds(flags, lo, hi, request, h, rule, true);
}

inline bool gridpath_in_same_blocks(GridCell to, const GridPathRequest& request)
{
    const int32_t bx = to.x / 25;
    const int32_t by = to.y / 25;
    const bool column = bx == request.src.x / 25 || bx == request.dst.x / 25;
    const bool row = by == request.src.y / 25 || by == request.dst.y / 25;
    return column && row;
}

// The step from -> to under a built-in rule, for a walker of half-size h.
template <class Flags>
bool gridpath_step_passes(const GridPathStepRule& rule, Flags& flags, int32_t w, int32_t ht,
                          GridCell from, GridCell to, const GridPathRequest& request, int32_t h)
{
    if (rule.same_blocks)
        return gridpath_in_same_blocks(to, request);
    if (rule.off_path && (flags(to.x, to.y) & PATH_CELL_PATH_STATE2))
        return false;
    if (rule.both &&
        !gridpath_both_squares_hold(flags, w, ht, from, to, request, h, rule.both_rule))
        return false;
    return !rule.square ||
           gridpath_square_holds(flags, w, ht, to, request, h, rule.square_rule, rule.exempt_start);
}
