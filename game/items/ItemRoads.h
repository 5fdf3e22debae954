// Roads and the cars driving them. A road turns its definition's lane
// points into nodes of its sector's road graph and its lanes into links;
// a car drives that graph node by node on a smooth curve.
#pragma once

#include "items/CurvePoints.h"
#include "items/Item.h"

#include "d3d9/D3D9Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class PathNodesp;
class WorldSector;
struct PathLink;

class ItemRoad : public Item
{
public:
    static constexpr float merge_distance_sq = 9.0f; // lane points sharing a node
    static constexpr float node_half_box = 16.0f;
    static constexpr uint8_t free_flow_kind = 99; // a lane group no signal stops
    static constexpr int32_t car_light = 1;

    std::vector<int32_t> nodes;   // road node numbers of its sector's graph, in point order
    std::vector<int32_t> entries; // items standing on its links
    std::vector<int32_t> lights;  // the traffic-light items it made; 0 one not made

    void init(int32_t def) override;
    void deinit() override;
    // The traffic system hears of drawn roads (1) and culled ones (0).
    int on_culled(int visible) override;

    // The lane points become nodes (points within 3 units on the ground
    // share one), the lanes links tagged with the road number in the sector;
    // more than one lane group makes a road intersection.
    void build_path_graph(int32_t road_number);
    void create_lights();

    void add_entry(int32_t item_number) { entries.push_back(item_number); }
    // The last occurrence.
    void remove_entry(int32_t item_number);
    // Entry n (1-based); none out of range or for an unused number.
    Item* entry_item(int32_t n) const;
    void add_node_once(int32_t node);
    // Light n (1-based); none out of range or for an unused number.
    Item* light_item(int32_t n) const;

    // The item's three angles, then its position.
    D3DMATRIX frame() const;
};

// A car of the road traffic: it picks its way through its sector's road
// graph, drives a curve from node to node at its own cruising speed and
// brakes for cars ahead, stops, crossing traffic and curves.
class ItemClass56b : public Item
{
public:
    static constexpr int32_t block_size = 59;
    static constexpr int32_t world_block_size = 4;
    static constexpr float min_cruise = 200.0f;
    static constexpr float max_cruise = 300.0f;
    static constexpr float acceleration = 50.0f; // units / s²
    static constexpr float braking = 80.0f;      // b = v² / 160
    static constexpr float search_limit = 1000.0f;
    static constexpr float crossing_range = 500.0f;
    static constexpr float gap = 20.0f;
    static constexpr float junction_stop = 32.0f;
    static constexpr float missing_road = -1000.0f;
    static constexpr float view_distance_limit = 2500.0f;
    static constexpr float spot_margin = 20.0f;
    // Bounds of one search against loops and chains of empty links.
    static constexpr int32_t search_links = 48;
    static constexpr int32_t steps_per_frame = 32;

    enum Node : int
    {
        previous = 0,
        from = 1,
        to = 2,
        after = 3,
    };
    enum ObstacleKind : int32_t
    {
        no_obstacle = 0,
        stop_ahead = 1,
        car_ahead = 2,
        crossing_car = 3,
        sharp_curve = 4,
    };
    struct Obstacle
    {
        int32_t kind = no_obstacle;
        float distance = 0.0f;
    };

    float progress = 0.0f;    // of the current link, 0..1
    float link_length = 0.0f; // of the current link
    float travelled = 0.0f;   // straight from the from-node
    float speed = 0.0f;       // units / s
    float cruise_speed = 0.0f;
    int32_t nodes[4] = {}; // previous, from, to, after; 0 none
    int32_t link = 0;      // from the from-node to the to-node
    std::unique_ptr<CurvePoints> curve;
    uint32_t out_of_view_time = 0; // game time it left the view; 0 in view
    uint32_t step_word = 0;
    uint16_t registrations = 0;
    uint8_t reregister = 0;

    ~ItemClass56b() override;
    void init(int32_t def) override;
    void deinit() override;
    void refresh_attachments() override { drive_step(); }
    bool visible_in_pass(const Camera* camera, int pass) override;
    // The block, the curve record when there is one, the world number.
    int save(File& file) override;
    // A car whose driving values are damaged loads as one without a way.
    int load(File& file) override;

    void drive_step();
    void reset();
    // The node list moves on by one node.
    void refresh();
    void set_node(int k, int32_t node);
    void update_view_time();
    // 0 when another car stands too near (x, y), else 1; the car's own
    // sector when none is given.
    int spot_is_free(float x, float y, float z, WorldSector* sector = nullptr) const;
    void enter_link();
    void leave_link();

    void choose_nodes();
    // What is left of the distance for the next link; 0 when nothing is.
    float advance(float distance);
    // This frame's distance; the speed is updated.
    float target_speed();
    Obstacle find_obstacle(float braking_distance, float limit) const;
    Obstacle find_curve(float limit) const;

    // Its sector's road graph; none outside a sector with one.
    PathNodesp* road_graph() const;
    PathLink* link_between(int32_t a, int32_t b) const;
    float box_lower_x() const;
    float box_upper_x() const;

private:
    void leave(int32_t a, int32_t b);
    // The nodes and the link it holds still exist.
    bool way_exists() const;
    // The nearest car ahead on the link, at distance base from its start
    // (own_link: the car's own, measured from its place).
    bool car_on_link(const PathLink& l, float base, bool own_link, float& distance) const;
    bool crossing_at(const PathLink& l, float reach, float& distance) const;
    // Into every link leaving l's end, or only into `only` there.
    void search_links_from(const PathLink& l, float base, float braking_distance, float limit,
                           int32_t& budget, Obstacle& best, const PathLink* only = nullptr) const;
};
