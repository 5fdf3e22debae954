// A world sector of a benchmark's world with an empty road graph and
// crossing list, as the world reader leaves a sector with roads.
#pragma once

#include "enpath/PathNodesp.h"
#include "grounds/RoadIntersect.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <memory>

inline WorldSector* new_road_sector(World& world)
{
    WorldSector* s = world.get_sector(world.add_sectors(1));
    s->roads = std::make_unique<PathNodesp>();
    s->roads->construct();
    s->roads->init_lists();
    s->intersections = std::make_unique<RoadIntersectList>();
    return s;
}
