// Takes back the path state the units share between requests: the search
// result they read their points from and the detour planner. Kept in a file
// of its own because the path finder's cell and the sector grid's cell share
// a name and cannot meet in one test file.
#pragma once

namespace unit_test {

void free_unit_paths();

} // namespace unit_test
