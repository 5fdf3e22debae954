// Roads and the vehicles driving them.
#pragma once

#include "items/Item.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ItemRoad : public Item
{
public:
    std::vector<int32_t> nodes;   // road node numbers of its sector's graph
    std::vector<int32_t> entries; // items standing on its links

    // Unless the road has the node already.
    void add_node(int32_t node)
    {
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) {
            nodes.push_back(node);
        }
    }
    void add_entry(int32_t item_number) { entries.push_back(item_number); }
    // Places the road's traffic items along its type's path nodes.
    void create_traffic() {}
    // Adds its type's path nodes, tagged with the number, to its sector's
    // road graph.
    void process_traffic(int32_t) {}
};
// Items standing on a road link between two road nodes.
class ItemClass56b : public Item
{
public:
    int32_t road_nodes[2] = {};
};
