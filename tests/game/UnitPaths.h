// The path state the units share between requests, for the tests that
// cannot name the path finder's types: the last search the units asked for
// and its result, and the taking back of the result and the detour planner.
// Kept in a file of its own because the path finder's cell and the sector
// grid's cell share a name and cannot meet in one test file.
#pragma once

#include <cstdint>
#include <string>

namespace unit_test {

// The request of the units' last search as the shared result holds it.
struct LastSearch
{
    std::string test; // "foot", "swim", "outside", "room", "water", "dry", "any"; "" other
    int32_t width = 0;
    uint32_t node_limit = 0;
    int32_t start_x = 0, start_y = 0, goal_x = 0, goal_y = 0;
    int32_t points = 0; // way points of the result
};
LastSearch last_search();

void free_unit_paths();

} // namespace unit_test
