/*
 * Plans a way round when a walker's next cell is taken. classify_segment() tells what stops the
 * step, and plan_detour() picks a target along the existing walk, searches the grid towards it and
 * overwrites the path on success. Both rest on disc_free(), which ignores the cells the walker
 * already covers. The grid pointer must be set first: without it the tests answer false and no
 * detour is planned.
 */
#include "enpath/DetourPlanner.h"

#include "enpath/GridPathTests.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Holds the one planner. After free() the next instance() makes a new one with no grid, and
// references taken earlier no longer hold.
std::unique_ptr<DetourPlanner>& planner_slot()
{
    static std::unique_ptr<DetourPlanner> planner;
    return planner;
}

int64_t distance_sq(GridCell a, GridCell b)
{
    const int64_t dx = a.x - b.x;
    const int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

int32_t manhattan(GridCell a, GridCell b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// Modes outside 0 to 4 keep the test that the path was requested with.
GridPathTest test_of_mode(int32_t mode, GridPathTest keep)
{
    switch (mode) {
    case 0:
        return gridpath_walkable_free;
    case 1:
        return gridpath_outside_rooms_free;
    case 2:
        return gridpath_inside_room_free;
    case 3:
        return gridpath_dry_free;
    case 4:
        return gridpath_in_water_free;
    default:
        return keep;
    }
}

// The far end of a walk is searched for a free point over at most this many
// positions and rings before the wide fallback.
constexpr uint32_t look_positions = 32;
constexpr int32_t look_rings = 16;

} // namespace

DetourPlanner& DetourPlanner::instance()
{
    auto& slot = planner_slot();
    if (!slot)
        slot.reset(new DetourPlanner);
    return *slot;
}

void DetourPlanner::free()
{
    planner_slot().reset();
}

bool DetourPlanner::disc_free(GridCell a, GridCell c, int32_t r, int32_t mode) const
{
    if (a.x < 0 || a.y < 0 || !grid)
        return false;
    const int64_t r_sq = static_cast<int64_t>(r) * r;
    for (int32_t y = a.y - r; y <= a.y + r; ++y)
        for (int32_t x = a.x - r; x <= a.x + r; ++x) {
            const uint16_t f = grid->cell_flags(x, y);
            if (!(f & PATH_CELL_EXISTS))
                continue;
            const GridCell here{static_cast<int16_t>(x), static_cast<int16_t>(y)};
            // Only cells newly covered by the step count. With r = 1, a = (5,5) and c = (4,5), the
            // cells tested are (6,5), (5,4) and (5,6), so the walker's own mark does not block it.
            if (distance_sq(here, a) > r_sq || distance_sq(here, c) <= r_sq)
                continue;
            if (mode == 0) {
                if (!(f & PATH_CELL_WALKABLE) || (f & PATH_CELL_OCCUPIED))
                    return false;
            } else if (mode >= 1 && mode <= 4) {
                if (!(f & PATH_CELL_POOL_RIM))
                    return false;
            }
        }
    return true;
}

bool DetourPlanner::cell_occupied(GridCell cell, int32_t mode) const
{
    // Occupation counts in mode 0 alone, and a cell that is also reserved is not reported.
    if (mode != 0 || !grid)
        return false;
    const uint16_t f = grid->cell_flags(cell.x, cell.y);
    return (f & PATH_CELL_OCCUPIED) && !(f & PATH_CELL_RESERVED);
}

int DetourPlanner::classify_segment(GridCell next, GridCell current, int32_t r, int32_t mode) const
{
    if (disc_free(next, current, r, mode))
        return 2;
    if (cell_occupied(next, mode))
        return 3;
    return mode >= 1 && mode <= 4 ? 0 : 1;
}

int DetourPlanner::plan_detour(GridCell at, int32_t r, int32_t mode, GridPathResult& path)
{
    path.request.src = at;
    if (!grid)
        return detour_none;

    // The target: the goal when it is near or the walk leads there, else a
    // free point as far along the walk as can be found.
    GridCell target{};
    const uint32_t count = path.count;
    // 160000 is 400 cells squared. A goal that near is aimed at directly, as is one the walk
    // reaches in fewer than 800 points.
    if (distance_sq(at, path.request.dst) <= 160000 || (count < 800 && path.ends_at_goal()) ||
        count == 0) {
        target = path.request.dst;
    } else {
        const uint32_t far = std::min<uint32_t>(count - 1, 799);
        // With 100 points, far is 99 and near is 68, which makes 32 positions. Position 0 is the
        // start end and is left out of the loop.
        const uint32_t near = far > look_positions ? far - look_positions + 1 : 1;
        bool found = false;
        // Runs from the far end back, so the first hit rejoins the walk as late as possible.
        for (uint32_t k = far; k >= near && k >= 1; --k) {
            const int32_t rings = std::min<int32_t>(static_cast<int32_t>(k), look_rings);
            const GridCell cand =
                grid->nearest_free_cell(path.point_from_end(k).cell(), r + 1, rings);
            // The walker must fit at the candidate in mode 0 whatever its own mode, and the
            // candidate may be at most 800 cells away.
            if (cand.is_set() && disc_free(cand, at, r, 0) && distance_sq(cand, at) <= 640000) {
                target = cand;
                found = true;
                break;
            }
        }
        if (!found)
            target = grid->nearest_free_cell(path.point_from_end(far).cell(), r + 1, 400);
    }
    if (!target.is_set() || target == at)
        return detour_none;

    GridPathRequest req = path.request;
    req.src = at;
    req.dst = target;
    req.width = std::max(1, 2 * r);
    req.radius = 0;
    req.passable = test_of_mode(mode, path.request.passable);
    req.max_cost = 0xFFFFFFFFu;
    req.node_limit = 800;

    GridPathScope scope(grid);
    // Kept from call to call: a walker's detour allocates nothing.
    static GridPathResult detour;
    grid->search(req, detour);
    // The first point must be enterable from where the walker stands, or the detour would be
    // blocked at once.
    const bool accepted = detour.is_valid() && disc_free(detour.point_from_end(0).cell(), at, r, 0);
    if (accepted) {
        if (mode == 3 && detour.count > 2) {
            GridPathRequest alt = req;
            alt.passable = gridpath_dry_off_path_free;
            alt.max_cost = (detour.request.max_cost + 1) * 3;
            static GridPathResult other;
            grid->search(alt, other);
            // Points are stored goal end first, so count - 2 from the start is the one next to the
            // goal end. The second route wins when that point is as near the target or nearer.
            if (other.count > 2 &&
                manhattan(other.point_from_end(other.count - 2).cell(), target) <=
                    manhattan(detour.point_from_end(detour.count - 2).cell(), target)) {
                // Smoothing below uses req, so it must carry the test of the route that was
                // chosen.
                req.passable = alt.passable;
                detour = other;
            }
        }
        detour.request = req;
        detour.smooth(req);
    }
    if (!accepted || detour.count > 800)
        return detour_refused;

    detour.points[0].recalc = 1;
    // Puts the walk's own request back, so the path still names its original goal although its
    // points end at the detour's target.
    detour.request = path.request;
    path = detour;
    return detour_replaced;
}
