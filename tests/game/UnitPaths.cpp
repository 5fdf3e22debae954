/*
 * Turns the units' shared path result into plain numbers and a test name, and empties the shared
 * state between tests. The name comes from comparing the request's cell test function with the
 * known ones.
 */
#include "UnitPaths.h"

#include "enpath/DetourPlanner.h"
#include "enpath/GridPath.h"
#include "enpath/GridPathTests.h"
#include "units/Unit.h"

namespace unit_test {

LastSearch last_search()
{
    const GridPathResult& r = Unit::shared_path();
    const struct
    {
        GridPathTest test;
        const char* name;
    } names[] = {{gridpath_walkable, "foot"},
                 {gridpath_pool_rim, "swim"},
                 {gridpath_outside_rooms, "outside"},
                 {gridpath_inside_room, "room"},
                 {gridpath_in_water, "water"},
                 {gridpath_dry, "dry"},
                 {gridpath_dry_off_path, "dry off path"},
                 {gridpath_region_any, "any"}};
    // The name stays empty when no function matches.
    LastSearch s;
    for (const auto& n : names)
        if (r.request.passable == n.test)
            s.test = n.name;
    s.width = r.request.width;
    s.node_limit = r.request.node_limit;
    s.start_x = r.request.src.x;
    s.start_y = r.request.src.y;
    s.goal_x = r.request.dst.x;
    s.goal_y = r.request.dst.y;
    s.points = static_cast<int32_t>(r.count);
    return s;
}

void free_unit_paths()
{
    // After this the node limit reads 0xFFFFFFFF, which tells the tests that no search was asked
    // for.
    Unit::shared_path().reset();
    DetourPlanner::free();
}

} // namespace unit_test
