/*
 * Each pair becomes a fresh request searched in turn under one scope on the floor's path grid, and
 * valid results are counted.
 */
#include "UnitBenchPaths.h"

#include "floors/Floor.h"

#include "enpath/GridPath.h"
#include "enpath/GridPathTests.h"

int64_t bare_find_paths(Floor& floor, const std::vector<gridmaps::Pair>& pairs)
{
    // One result serves all searches and later calls, so it is cleared before each search.
    static GridPathResult result;
    GridPathScope scope(floor.path_grid);
    int64_t found = 0;
    for (const gridmaps::Pair& p : pairs) {
        GridPathRequest req;
        // Cells are narrowed to 16 bits, so pair coordinates must not exceed 32767.
        req.src = {static_cast<int16_t>(p.sx), static_cast<int16_t>(p.sy)};
        req.dst = {static_cast<int16_t>(p.gx), static_cast<int16_t>(p.gy)};
        req.width = 1;
        req.passable = gridpath_outside_rooms;
        req.step_cost = gridpath_step_cost;
        req.node_limit = 800;
        result.clear();
        floor.path_grid->find_path(req, result);
        found += result.is_valid() ? 1 : 0;
    }
    return found;
}
