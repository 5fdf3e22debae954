// The background traffic of the current town: how many cars (items of type
// 189) and walkers (units of unit class 3) there are, which are recycled,
// and where they enter the world: at a node of a road the scene culled
// (nearer ones more often), or failing that one it drew. The cars and
// walkers follow the road graph by themselves. One pool serves every town;
// only those in the current world count against the view.
#pragma once

#include <cstdint>
#include <vector>

class Camera;
class ItemClass56b;
class ItemRoad;
class Item;
class World;
class WorldSector;
struct PathNode;

class TrafficSys
{
public:
    static constexpr int32_t max_types = 50;
    static constexpr int32_t vehicle_type_id = 189;
    static constexpr int32_t walker_class = 3;
    static constexpr int32_t pool_factor = 5;      // most objects made: 5 x the limit
    static constexpr uint32_t step_interval = 50;  // real ms between working steps
    static constexpr double car_area = 655360.0;   // road area a visible car wants
    static constexpr int32_t walker_area = 262144; // road area a walker wants
    static constexpr float night_end = 360.0f;     // the minute of 06:00
    // Game ms out of view before an object is a spare: while the camera
    // moves, and at rest.
    static constexpr float threshold_moving = 200.0f;
    static constexpr float threshold_resting = 10000.0f;
    static constexpr float start_speed = 100.0f;
    static constexpr int32_t spawn_tries = 10;
    static constexpr int32_t spawn_walker = 1;
    static constexpr int32_t spawn_vehicle = 2;

    // A spawn node and the sector whose graph holds it.
    struct Spawn
    {
        PathNode* node = nullptr;
        WorldSector* sector = nullptr;
    };

    int32_t vehicle_limit = 0;
    int32_t walker_limit = 0;
    std::vector<int32_t> vehicles;       // every car the traffic made, all worlds
    std::vector<int32_t> vehicle_spares; // 5 x the limit, allocated at init
    int32_t vehicle_spare_count = 0;
    std::vector<int32_t> walker_spares;
    int32_t walker_spare_count = 0;
    int32_t vehicle_types[max_types] = {}; // item definitions
    int32_t vehicle_type_count = 0;
    int32_t walker_types[max_types] = {}; // unit rows
    int32_t walker_type_count = 0;
    uint32_t last_update = 0;               // real ms of the last working step
    std::vector<int32_t> roads_out_of_view; // road items the last draw culled
    int32_t area_out_of_view = 0;
    std::vector<int32_t> roads_in_view; // road items the last draw drew
    int32_t area_in_view = 0;

    // The type lists with their models held, and the spare arrays.
    void init(int32_t vehicle_limit, int32_t walker_limit);
    // Every car deleted, the models given back.
    void free();
    // The working step at most once per 50 ms of real time; the road lists
    // are emptied in every call.
    void update(Camera* camera, World* world);
    void clear_roads();
    int add_road_in_view(int32_t item_number);
    int add_road_out_of_view(int32_t item_number);
    int add_vehicle(int32_t item_number);
    int32_t road_in_view_count() const { return static_cast<int32_t>(roads_in_view.size()); }
    // Entry n (1-based); none when its item is gone.
    ItemClass56b* get_vehicle(int32_t n) const;
    int32_t random_vehicle_type();
    int32_t random_walker_type();

    void measure_road_distances(Camera* camera);
    void measure_roads_in_view();
    void measure_roads_out_of_view();
    // A node of a road's node list with links, none of them at a crossing,
    // whose spawn kind is kind (1 walker, 2 car); none after 10 tries.
    Spawn pick_spawn_node(int32_t kind);
    void place_vehicle(ItemClass56b& car, const Spawn& at, World* world);
    void step_cars(Camera* camera, World* world);
    void step_walkers(Camera* camera, World* world);

    // The road area (its type's upper box corner, x times y) and whether
    // it is weighted out of view (one lane set at most, a distance above 0).
    static float road_area(const Item& road);
    static bool weighted_out_of_view(const ItemRoad& road);
    // The threshold of the current view's camera.
    static float spare_threshold();

private:
    static ItemRoad* road_of(int32_t item_number);
};

extern TrafficSys traffic_sys;
