/*
 * Decides whether a walker may step from one cell to another and what the step costs, through free
 * functions that a GridPathRequest can carry as callbacks. Most tests pass a constant rule to one
 * helper, which reads the cells of GridPath::current, so that pointer must be set before they run.
 * The same constants can be looked up by a test's function address, which lets a search apply the
 * rule without calling the function. The costs and the direction lookup keep no state of their
 * own.
 */
#include "enpath/GridPathTests.h"

#include "enpath/GridPathRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr uint16_t walk = PATH_CELL_WALKABLE;
constexpr GridPathRule walkable{walk, PATH_CELL_RESERVED};
// Needs the rim flag alone, so a rim cell passes whether or not it is also walkable.
constexpr GridPathRule pool_rim{PATH_CELL_POOL_RIM, PATH_CELL_RESERVED};
constexpr GridPathRule outside_rooms{walk, PATH_CELL_IN_ROOM | PATH_CELL_RESERVED};
constexpr GridPathRule inside_room{walk | PATH_CELL_IN_ROOM, PATH_CELL_RESERVED};
constexpr GridPathRule in_water{walk | PATH_CELL_POOL_WATER, PATH_CELL_RESERVED};
constexpr GridPathRule dry{walk, PATH_CELL_POOL_WATER | PATH_CELL_RESERVED};

// This group refuses occupied cells in place of reserved ones; a reserved cell passes unless a
// step rule adds a second check.
constexpr GridPathRule walkable_free{walk, PATH_CELL_OCCUPIED};
constexpr GridPathRule outside_rooms_free{walk, PATH_CELL_IN_ROOM | PATH_CELL_OCCUPIED};
constexpr GridPathRule inside_room_free{walk | PATH_CELL_IN_ROOM, PATH_CELL_OCCUPIED};
constexpr GridPathRule in_water_free{walk | PATH_CELL_POOL_WATER, PATH_CELL_OCCUPIED};
constexpr GridPathRule dry_free{walk, PATH_CELL_POOL_WATER | PATH_CELL_OCCUPIED};

// Tests the square around the to-cell only, so the cells beside a diagonal step are not looked at
// for a walker of half-size 0. With exempt_start, cells within the half-size of the request's
// start are skipped, which lets a walker leave a spot that breaks the rule.
constexpr GridPathStepRule square_of(GridPathRule rule, bool exempt_start = true)
{
    GridPathStepRule r;
    r.square = true;
    r.square_rule = rule;
    r.exempt_start = exempt_start;
    return r;
}

// Tests the bounding box of the from and to squares, with cells near the start always exempt. For
// half-size 1, a step from (10, 10) to (11, 11) joins 9..11 and 10..12 into 9..12 on both axes: 16
// cells, including the corners (12, 9) and (9, 12) that lie in neither square.
constexpr GridPathStepRule both_of(GridPathRule rule)
{
    GridPathStepRule r;
    r.both = true;
    r.both_rule = rule;
    return r;
}

// Adds a refusal when the to-cell itself carries PATH_CELL_PATH_STATE2. It is checked first and
// has no start exemption; other cells of the square may carry the flag.
constexpr GridPathStepRule off_path_of(GridPathStepRule r)
{
    r.off_path = true;
    return r;
}

// The step check returns on this flag before it looks at the others, so no cell flags are read.
constexpr GridPathStepRule same_blocks_rule()
{
    GridPathStepRule r;
    r.same_blocks = true;
    return r;
}

constexpr GridPathStepRule walkable_free_rule()
{
    GridPathStepRule r = both_of(walkable_free);
    // The to-square lies inside the box already tested for walkable and unoccupied cells, so this
    // second check adds only the refusal of reserved cells there.
    r.square = true;
    r.square_rule = walkable;
    return r;
}

constexpr GridPathStepRule walkable_step = square_of(walkable);
constexpr GridPathStepRule pool_rim_step = square_of(pool_rim);
constexpr GridPathStepRule outside_rooms_step = square_of(outside_rooms);
constexpr GridPathStepRule inside_room_step = square_of(inside_room);
constexpr GridPathStepRule in_water_step = square_of(in_water);
constexpr GridPathStepRule dry_step = square_of(dry);
constexpr GridPathStepRule dry_off_path_step = off_path_of(square_of(dry));
constexpr GridPathStepRule walkable_free_step = walkable_free_rule();
constexpr GridPathStepRule outside_rooms_free_step = both_of(outside_rooms_free);
constexpr GridPathStepRule inside_room_free_step = both_of(inside_room_free);
constexpr GridPathStepRule in_water_free_step = both_of(in_water_free);
constexpr GridPathStepRule dry_free_step = both_of(dry_free);
constexpr GridPathStepRule dry_off_path_free_step = off_path_of(both_of(dry_free));
// Needs no flag, so a cell with no flags at all passes. The start is not exempt: an occupied cell
// beside it blocks a step whose square covers it.
constexpr GridPathStepRule unoccupied_step = square_of(GridPathRule{0, PATH_CELL_OCCUPIED}, false);
constexpr GridPathStepRule same_blocks_step = same_blocks_rule();

// A built-in test over GridPath::current; false when no grid is current.
bool passes(const GridPathStepRule& rule, const GridPathNode& from, const GridPathNode& to,
            const GridPathRequest& request)
{
    const GridPath* grid = GridPath::current;
    if (!grid)
        return false;
    // A named lambda, because the rule templates take the reader by non-const reference. The
    // half-size passed below is width / 2 cut to a whole number: width 1 gives 0, widths 2 and 3
    // give 1.
    auto flags = [grid](int32_t x, int32_t y) { return grid->cell_flags(x, y); };
    return gridpath_step_passes(rule, flags, grid->width(), grid->height(),
                                {from.cell->x, from.cell->y}, {to.cell->x, to.cell->y}, request,
                                gridpath_half_size(request));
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
    // A diagonal costs 1.41, doubled to 2.82 when the cell entered has the pathway state; the cell
    // left does not count. Without a current grid the plain cost stands.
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

bool gridpath_walkable(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request)
{
    return passes(walkable_step, from, to, request);
}

bool gridpath_pool_rim(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request)
{
    return passes(pool_rim_step, from, to, request);
}

bool gridpath_outside_rooms(const GridPathNode& from, const GridPathNode& to,
                            const GridPathRequest& request)
{
    return passes(outside_rooms_step, from, to, request);
}

bool gridpath_inside_room(const GridPathNode& from, const GridPathNode& to,
                          const GridPathRequest& request)
{
    return passes(inside_room_step, from, to, request);
}

bool gridpath_in_water(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request)
{
    return passes(in_water_step, from, to, request);
}

bool gridpath_dry(const GridPathNode& from, const GridPathNode& to, const GridPathRequest& request)
{
    return passes(dry_step, from, to, request);
}

bool gridpath_dry_off_path(const GridPathNode& from, const GridPathNode& to,
                           const GridPathRequest& request)
{
    return passes(dry_off_path_step, from, to, request);
}

bool gridpath_walkable_free(const GridPathNode& from, const GridPathNode& to,
                            const GridPathRequest& request)
{
    return passes(walkable_free_step, from, to, request);
}

bool gridpath_outside_rooms_free(const GridPathNode& from, const GridPathNode& to,
                                 const GridPathRequest& request)
{
    return passes(outside_rooms_free_step, from, to, request);
}

bool gridpath_inside_room_free(const GridPathNode& from, const GridPathNode& to,
                               const GridPathRequest& request)
{
    return passes(inside_room_free_step, from, to, request);
}

bool gridpath_in_water_free(const GridPathNode& from, const GridPathNode& to,
                            const GridPathRequest& request)
{
    return passes(in_water_free_step, from, to, request);
}

bool gridpath_dry_free(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request)
{
    return passes(dry_free_step, from, to, request);
}

bool gridpath_dry_off_path_free(const GridPathNode& from, const GridPathNode& to,
                                const GridPathRequest& request)
{
    return passes(dry_off_path_free_step, from, to, request);
}

bool gridpath_unoccupied(const GridPathNode& from, const GridPathNode& to,
                         const GridPathRequest& request)
{
    return passes(unoccupied_step, from, to, request);
}

// Works without a current grid. The to-cell's block column must be that of src or dst, and so must
// its row, each on its own: with src (10, 10) and dst (60, 30), cell (60, 10) passes through dst's
// column and src's row, while (30, 10) fails in column 1.
bool gridpath_same_blocks(const GridPathNode&, const GridPathNode& to,
                          const GridPathRequest& request)
{
    return gridpath_in_same_blocks({to.cell->x, to.cell->y}, request);
}

bool gridpath_step_rule(GridPathTest test, GridPathStepRule& out)
{
    struct BuiltIn
    {
        GridPathTest test;
        const GridPathStepRule* rule;
    };
    // Each entry must name the constant its function passes on, or a search that uses the rule
    // would answer differently from one that calls the function.
    static const BuiltIn built_ins[] = {
        {gridpath_walkable, &walkable_step},
        {gridpath_pool_rim, &pool_rim_step},
        {gridpath_outside_rooms, &outside_rooms_step},
        {gridpath_inside_room, &inside_room_step},
        {gridpath_in_water, &in_water_step},
        {gridpath_dry, &dry_step},
        {gridpath_dry_off_path, &dry_off_path_step},
        {gridpath_walkable_free, &walkable_free_step},
        {gridpath_outside_rooms_free, &outside_rooms_free_step},
        {gridpath_inside_room_free, &inside_room_free_step},
        {gridpath_in_water_free, &in_water_free_step},
        {gridpath_dry_free, &dry_free_step},
        {gridpath_dry_off_path_free, &dry_off_path_free_step},
        {gridpath_unoccupied, &unoccupied_step},
        {gridpath_same_blocks, &same_blocks_step},
    };
    for (const BuiltIn& b : built_ins)
        if (b.test == test) {
            out = *b.rule;
            return true;
        }
    // An unlisted function, or null, leaves out untouched.
    return false;
}

// Ignores the pathway state. At 1.45 a diagonal costs more than its length of about 1.414, so
// gridpath_distance never overestimates a walk priced this way.
float gridpath_step_cost_wide(const GridPathNode& from, const GridPathNode& to,
                              const GridPathRequest&)
{
    return (from.cell->x == to.cell->x || from.cell->y == to.cell->y) ? 1.0f : 1.45f;
}

float gridpath_clearance_cost(const GridPathNode&, const GridPathNode& to, const GridPathRequest&)
{
    if (!GridPath::current)
        return 1.0f;
    // Clearance is twice the radius at which a blocked cell was met, so 2 is the tightest and
    // costs most; 5, nothing met, falls to the default. Diagonal and straight steps cost the same.
    switch (GridPath::current->clearance(to.cell->x, to.cell->y)) {
    case 2:
        return 4.0f;
    case 4:
        return 2.0f;
    default:
        return 1.0f;
    }
}

// Uses only the signs of the differences, so the result is a multiple of 45 whatever the slope: 0
// toward greater x, 90 toward greater y. From (5, 5) to (9, 4) the signs are 1 and -1, index 2,
// giving 315. Equal cells take the middle entry, 270.
int gridpath_direction_angle(GridCell from, GridCell to)
{
    const int sx = (to.x > from.x) - (to.x < from.x);
    const int sy = (to.y > from.y) - (to.y < from.y);
    // Indexed by (sy + 1) * 3 + (sx + 1).
    static constexpr int angles[9] = {225, 270, 315, 180, 270, 0, 135, 90, 45};
    return angles[(sy + 1) * 3 + (sx + 1)];
}
