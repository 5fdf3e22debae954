// The road traffic as far as the roads and cars call it: the roads drawn
// this frame (cars drive them) and those culled (walkers use them), and
// the cars handed back by a loaded game.
#pragma once

#include <cstdint>
#include <vector>

class Camera;
class World;

class TrafficSys
{
public:
    std::vector<int32_t> car_roads;  // item numbers
    std::vector<int32_t> walk_roads; // item numbers
    std::vector<int32_t> vehicles;   // item numbers

    void add_car_road(int32_t item_number) { car_roads.push_back(item_number); }
    void add_walk_road(int32_t item_number) { walk_roads.push_back(item_number); }
    void add_vehicle(int32_t item_number) { vehicles.push_back(item_number); }
    void clear();

    // The game cycle's calls; the traffic fills them with its cars and
    // walkers.
    void init(int32_t, int32_t) {}
    void free() { clear(); }
    void update(Camera*, World*) {}
    // The road lists, before the roads register again.
    void clear_roads()
    {
        car_roads.clear();
        walk_roads.clear();
    }
};

extern TrafficSys traffic_sys;
