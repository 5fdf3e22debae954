#include "enpath/GridPathTests.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int32_t half_size(const GridPathRequest& request)
{
    return static_cast<int32_t>(static_cast<float>(request.width) / 2.0f);
}

// A cell rule: the flags a cell must have and those it must lack.
struct Rule
{
    uint16_t need;
    uint16_t refuse;

    bool holds(uint16_t flags) const { return (flags & need) == need && !(flags & refuse); }
};

constexpr Rule walkable{PATH_CELL_WALKABLE, PATH_CELL_RESERVED};
constexpr Rule pool_rim{PATH_CELL_POOL_RIM, PATH_CELL_RESERVED};
constexpr Rule outside_rooms{PATH_CELL_WALKABLE, PATH_CELL_IN_ROOM | PATH_CELL_RESERVED};
constexpr Rule inside_room{PATH_CELL_WALKABLE | PATH_CELL_IN_ROOM, PATH_CELL_RESERVED};
constexpr Rule in_water{PATH_CELL_WALKABLE | PATH_CELL_POOL_WATER, PATH_CELL_RESERVED};
constexpr Rule dry{PATH_CELL_WALKABLE, PATH_CELL_POOL_WATER | PATH_CELL_RESERVED};

constexpr Rule walkable_free{PATH_CELL_WALKABLE, PATH_CELL_OCCUPIED};
constexpr Rule outside_rooms_free{PATH_CELL_WALKABLE, PATH_CELL_IN_ROOM | PATH_CELL_OCCUPIED};
constexpr Rule inside_room_free{PATH_CELL_WALKABLE | PATH_CELL_IN_ROOM, PATH_CELL_OCCUPIED};
constexpr Rule in_water_free{PATH_CELL_WALKABLE | PATH_CELL_POOL_WATER, PATH_CELL_OCCUPIED};
constexpr Rule dry_free{PATH_CELL_WALKABLE, PATH_CELL_POOL_WATER | PATH_CELL_OCCUPIED};

bool box_holds(const GridPath& grid, GridCell lo, GridCell hi, const GridPathRequest& request,
               int32_t h, Rule rule, bool exempt_start)
{
    const int32_t h_sq = h * h;
    for (int32_t x = lo.x; x <= hi.x; ++x)
        for (int32_t y = lo.y; y <= hi.y; ++y) {
            const int32_t dx = request.src.x - x;
            const int32_t dy = request.src.y - y;
            if (exempt_start && dx * dx + dy * dy <= h_sq)
                continue;
            if (!rule.holds(grid.cell_flags(x, y)))
                return false;
        }
    return true;
}

bool square_holds(const GridPathNode& to, const GridPathRequest& request, Rule rule,
                  bool exempt_start = true)
{
    const GridPath* grid = GridPath::current;
    if (!grid)
        return false;
    const int32_t h = half_size(request);
    if (h == 0) {
        // A walker one cell wide: the cell alone, unless it is the start.
        if (exempt_start && to.cell->x == request.src.x && to.cell->y == request.src.y)
            return true;
        return rule.holds(grid->cell_flags(to.cell->x, to.cell->y));
    }
    GridCell lo, hi;
    grid->clip_box(to.cell->x, to.cell->y, h, lo, hi);
    return box_holds(*grid, lo, hi, request, h, rule, exempt_start);
}

bool both_squares_hold(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request, Rule rule)
{
    const GridPath* grid = GridPath::current;
    if (!grid)
        return false;
    const int32_t h = half_size(request);
    GridCell lo_to, hi_to, lo_from, hi_from;
    grid->clip_box(to.cell->x, to.cell->y, h, lo_to, hi_to);
    grid->clip_box(from.cell->x, from.cell->y, h, lo_from, hi_from);
    const GridCell lo{std::min(lo_to.x, lo_from.x), std::min(lo_to.y, lo_from.y)};
    const GridCell hi{std::max(hi_to.x, hi_from.x), std::max(hi_to.y, hi_from.y)};
    return box_holds(*grid, lo, hi, request, h, rule, true);
}

bool off_path(const GridPathNode& to)
{
    const GridPath* grid = GridPath::current;
    return grid && !(grid->cell_flags(to.cell->x, to.cell->y) & PATH_CELL_PATH_STATE2);
}

} // namespace

float gridpath_distance(const GridPathNode& from, const GridPathNode& to, const GridPathRequest&)
{
    const int32_t dx = from.cell->x - to.cell->x;
    const int32_t dy = from.cell->y - to.cell->y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

float gridpath_step_cost(const GridPathNode& from, const GridPathNode& to, const GridPathRequest&)
{
    float cost = (from.cell->x == to.cell->x || from.cell->y == to.cell->y) ? 1.0f : 1.41f;
    if (GridPath::current &&
        (GridPath::current->cell_flags(to.cell->x, to.cell->y) & PATH_CELL_PATH_STATE2))
        cost *= 2.0f;
    return cost;
}

bool gridpath_region_any(const GridPathNode&, const GridPathNode&, const GridPathRequest&)
{
    return true;
}

bool gridpath_walkable(const GridPathNode&, const GridPathNode& to, const GridPathRequest& request)
{
    return square_holds(to, request, walkable);
}

bool gridpath_pool_rim(const GridPathNode&, const GridPathNode& to, const GridPathRequest& request)
{
    return square_holds(to, request, pool_rim);
}

bool gridpath_outside_rooms(const GridPathNode&, const GridPathNode& to,
                            const GridPathRequest& request)
{
    return square_holds(to, request, outside_rooms);
}

bool gridpath_inside_room(const GridPathNode&, const GridPathNode& to,
                          const GridPathRequest& request)
{
    return square_holds(to, request, inside_room);
}

bool gridpath_in_water(const GridPathNode&, const GridPathNode& to, const GridPathRequest& request)
{
    return square_holds(to, request, in_water);
}

bool gridpath_dry(const GridPathNode&, const GridPathNode& to, const GridPathRequest& request)
{
    return square_holds(to, request, dry);
}

bool gridpath_dry_off_path(const GridPathNode& from, const GridPathNode& to,
                           const GridPathRequest& request)
{
    return off_path(to) && gridpath_dry(from, to, request);
}

bool gridpath_walkable_free(const GridPathNode& from, const GridPathNode& to,
                            const GridPathRequest& request)
{
    return both_squares_hold(from, to, request, walkable_free) &&
           gridpath_walkable(from, to, request);
}

bool gridpath_outside_rooms_free(const GridPathNode& from, const GridPathNode& to,
                                 const GridPathRequest& request)
{
    return both_squares_hold(from, to, request, outside_rooms_free);
}

bool gridpath_inside_room_free(const GridPathNode& from, const GridPathNode& to,
                               const GridPathRequest& request)
{
    return both_squares_hold(from, to, request, inside_room_free);
}

bool gridpath_in_water_free(const GridPathNode& from, const GridPathNode& to,
                            const GridPathRequest& request)
{
    return both_squares_hold(from, to, request, in_water_free);
}

bool gridpath_dry_free(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request)
{
    return both_squares_hold(from, to, request, dry_free);
}

bool gridpath_dry_off_path_free(const GridPathNode& from, const GridPathNode& to,
                                const GridPathRequest& request)
{
    return off_path(to) && gridpath_dry_free(from, to, request);
}

bool gridpath_unoccupied(const GridPathNode&, const GridPathNode& to,
                         const GridPathRequest& request)
{
    return square_holds(to, request, Rule{0, PATH_CELL_OCCUPIED}, false);
}

bool gridpath_same_blocks(const GridPathNode&, const GridPathNode& to,
                          const GridPathRequest& request)
{
    const int32_t bx = to.cell->x / 25;
    const int32_t by = to.cell->y / 25;
    const bool column = bx == request.src.x / 25 || bx == request.dst.x / 25;
    const bool row = by == request.src.y / 25 || by == request.dst.y / 25;
    return column && row;
}

float gridpath_step_cost_wide(const GridPathNode& from, const GridPathNode& to,
                              const GridPathRequest&)
{
    return (from.cell->x == to.cell->x || from.cell->y == to.cell->y) ? 1.0f : 1.45f;
}

float gridpath_clearance_cost(const GridPathNode&, const GridPathNode& to, const GridPathRequest&)
{
    if (!GridPath::current)
        return 1.0f;
    switch (GridPath::current->clearance(to.cell->x, to.cell->y)) {
    case 2:
        return 4.0f;
    case 4:
        return 2.0f;
    default:
        return 1.0f;
    }
}

int gridpath_direction_angle(GridCell from, GridCell to)
{
    const int sx = (to.x > from.x) - (to.x < from.x);
    const int sy = (to.y > from.y) - (to.y < from.y);
    // Indexed by (sy + 1) * 3 + (sx + 1).
    static constexpr int angles[9] = {225, 270, 315, 180, 270, 0, 135, 90, 45};
    return angles[(sy + 1) * 3 + (sx + 1)];
}
