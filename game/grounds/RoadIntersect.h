// One road intersection: the links of a road with several lane groups,
// whose signals it switches.
#pragma once

#include <cstdint>
#include <vector>

class RoadIntersect
{
public:
    int32_t number = 0;      // in its sector's list
    int32_t lane_groups = 0; // of the road that made it
    int32_t road_item = 0;   // item number
    std::vector<int32_t> links;

    void add_node(int32_t link) { links.push_back(link); }
};
