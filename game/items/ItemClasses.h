// Every item class the item factory builds, each on the base its kind
// stands on. A class adds its fields and overrides with its own code; until
// then it behaves as its base. ItemGridBase (items with their own staff) and
// ItemDiningTable are bases only and are never built directly.
#pragma once

#include "items/Item.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ItemGridBase : public Item
{
protected:
    ItemGridBase() = default;
};

class ItemDiningTable : public Item
{
protected:
    ItemDiningTable() = default;
};

// Counters, seats and tables.
class ItemClass1 : public ItemGridBase
{};
class ItemClass2 : public Item
{};
class ItemDiningTableB : public ItemDiningTable
{};
class ItemCoffeeTable : public ItemDiningTable
{};
class ItemRestaurantTable : public ItemDiningTable
{};
class ItemBilliardTable : public Item
{};

// Staffed stands and desks.
class ItemClass6 : public ItemGridBase
{};
class ItemClass10 : public ItemGridBase
{};
class ItemClass93 : public ItemGridBase
{};
class ItemFrontDesk : public ItemGridBase
{};
class ItemClass30 : public ItemGridBase
{};
class ItemClass39 : public ItemGridBase
{};
class ItemClass80 : public ItemGridBase
{};
class ItemClass15b : public ItemGridBase
{};
class ItemClass54 : public ItemGridBase
{};
class ItemClass84 : public ItemGridBase
{};

// Doors.
class ItemDoor : public Item
{};
class ItemLiftDoor : public Item
{};
class ItemLobbyDoor : public ItemGridBase
{};

// Lamps and screens.
class ItemLight : public Item
{};
class ItemClass22 : public Item
{};
class ItemTv : public Item
{};
class ItemClass53 : public Item
{};

// Roads and road vehicles.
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

// Small kinds.
class ItemBath : public Item
{};
class ItemClass7 : public Item
{};
class ItemClass15 : public Item
{};
class ItemClass25 : public Item
{};
class ItemClass36 : public Item
{};
class ItemClass71 : public Item
{};
class ItemClass81 : public Item
{};
class ItemKindA : public Item
{};
class ItemKindB : public ItemGridBase
{};
class ItemKindC : public Item
{};
class ItemKindD : public Item
{};
class ItemClass28 : public Item
{};
class ItemClass29 : public Item
{};
class ItemClass33 : public Item
{};
class ItemClass89 : public Item
{};
class ItemPainting : public Item
{};
class ItemClass31 : public Item
{};
class ItemClass31b : public Item
{};
class ItemClass116 : public Item
{};
class ItemOutdoorFacility : public Item
{};
class ItemStage : public Item
{};
