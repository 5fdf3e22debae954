// Road crossings: the links of a sector's road graph that enter one
// crossing carry its id and a signal phase. A crossing cycles its phases in
// game time, gives each link go (1), stop (0) or stopping (-1), and sets the
// lamps of its traffic-light road. The link fields, under the graph's
// names: phase = extra_param (99 no signal), signal = lane_class,
// occupancy = use_count, phase count = intersection_kind, crossing id =
// intersection_number, light object = owner (the sector's road position).
#pragma once

#include "grounds/GroundList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class File;
class PathNodesp;
class WorldSector;
struct PathLink;

#pragma pack(push, 1)
struct RoadIntersectImage
{
    int32_t index;         // 0
    int32_t light_item;    // 4
    int32_t crossing_id;   // 8
    int32_t phase;         // 12
    int32_t phase_count;   // 16
    uint32_t switch_time;  // 20
    uint8_t switching;     // 24
    uint32_t links;        // 25: pointer word, 0 or 1
    int32_t link_count;    // 29
    int32_t link_capacity; // 33
};
#pragma pack(pop)
static_assert(sizeof(RoadIntersectImage) == 37, "crossing records are 37 bytes");
static_assert(offsetof(RoadIntersectImage, phase) == 12);
static_assert(offsetof(RoadIntersectImage, phase_count) == 16);
static_assert(offsetof(RoadIntersectImage, switch_time) == 20);
static_assert(offsetof(RoadIntersectImage, switching) == 24);
static_assert(offsetof(RoadIntersectImage, links) == 25);

// True when the link's signal lets a vehicle in.
bool road_node_may_go(const PathLink& link);

class RoadIntersect
{
public:
    static constexpr uint32_t phase_time = 11000; // game ms a phase holds at least
    static constexpr uint32_t change_time = 500;  // game ms the new phase's lamps show 2
    static constexpr int32_t no_signal = 99;
    static constexpr size_t link_step = 8;
    enum Lamp : int32_t
    {
        lamp_stop = 1,
        lamp_changing = 2,
        lamp_go = 3,
    };

    int32_t index = 0;
    int32_t light_item = 0; // item number of the traffic-light road; 0 none
    int32_t crossing_id = 0;
    int32_t phase = 0; // 1..phase_count once started
    int32_t phase_count = 0;
    uint32_t switch_time = 0;     // game ms of the last phase start; 0 when nobody got the go
    uint8_t switching = 0;        // a change waits for the crossing to clear
    std::vector<PathLink*> links; // not owned; grown by 8 entries

    void take_number(int32_t n) { index = n; }
    void init() {}
    void destroy() { free_links(); }
    void free_links();
    void add_link(PathLink* link);
    int32_t link_count() const { return static_cast<int32_t>(links.size()); }

    void step();
    // The lamps of every phase onto the road's light items.
    void apply_lights() const;
    int32_t light_of_phase(int32_t p) const;
    // The item of the road named by the first link with a light object.
    void bind_light(const WorldSector& sector);

    RoadIntersectImage image() const;
};

// The crossings of one world sector; a freed number is taken again at once.
class RoadIntersectList : public GroundList<RoadIntersect>
{
public:
    RoadIntersectList() : GroundList(16, 300000) {}
    ~RoadIntersectList() { free(); }

    void on_load() {}
    void on_sector_step(WorldSector&) {}
    // Every crossing destroyed from the last, then the list emptied.
    void free() { clear(); }
    int32_t add_new() { return add_init(); }
    // Crossings of the graph's links in link order: a change of crossing id
    // starts a new crossing, so an id that comes back makes a second one.
    void build(PathNodesp& graph);
    void step();
    void bind_lights(const WorldSector& sector);
    // Before the sector's objects are rebuilt.
    void unbind_lights();
    // The last crossing with the id; 0 for none.
    int32_t find(int32_t crossing_id) const;

    // The slot count, then per slot 0, or 1 and the 37-byte record; no free
    // list.
    int save(File& file) const;
    // The live crossings, built with the map, stay; a record whose number
    // and phase count match a live crossing gives it its light state. A
    // damaged image (a record beyond the graph's links, a phase outside its
    // count) changes nothing and is refused.
    int load(File& file, int32_t graph_links);
};
