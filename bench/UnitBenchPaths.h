// The unit benchmark's bare searches, apart from the unit's headers: the
// path finder's cell and the sector grid's cell share a name.
#pragma once

#include "gridmaps/GridMaps.h"

#include <cstdint>
#include <vector>

class Floor;

// One pass of the pairs' requests straight to the floor's path grid as a
// unit asks them on a floor without rooms (width 1, the first search's
// budget); how many found a way.
int64_t bare_find_paths(Floor& floor, const std::vector<gridmaps::Pair>& pairs);
