// A world sector with an empty road graph and intersection list, a road item
// that owns the links the test makes (road number 1), and car and road
// definitions; the test adds nodes, links, road definitions and cars.
// Everything made is taken back after each test.
#pragma once

#include "ItemListFixture.h"

#include "grounds/RoadIntersect.h"
#include "grounds/TrafficSys.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemRoads.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "en/GameSys.h"
#include "enpath/PathNodesp.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace road_test {

// A road definition's lane points, lane groups and traffic lights.
struct RoadLayout
{
    struct Lane
    {
        int32_t kind = 1;
        std::vector<int32_t> from, to; // 1-based point indexes
        std::vector<float> speed;
        std::vector<int32_t> lights; // 1-based into the road's lights
    };
    std::vector<ItemRoadPoint> points;
    std::vector<Lane> lanes;
    std::vector<ItemTrafficLight> lights;
};

class RoadFixture : public ::testing::Test
{
protected:
    static constexpr float car_half = 50.0f; // the car definition's box runs -50..50 in x

    item_test::ItemTables tables;
    World world;
    WorldSector* sector = nullptr;
    int32_t car_def = 0;
    int32_t road_def = 0;
    ItemRoad* road = nullptr; // road number 1 of the sector

    void SetUp() override
    {
        item_res.loaded = 1;
        misc.set_seed(4242);
        game_sys.frame_game_time = 100;
        sector = world.get_sector(world.add_sectors(1));
        sector->roads = std::make_unique<PathNodesp>();
        sector->roads->construct();
        sector->roads->init_lists();
        sector->intersections = std::make_unique<RoadIntersectList>();
        ItemDef& c = tables.add_def("CAR", 56, 189);
        c.box[0] = -car_half;
        c.box[3] = car_half;
        car_def = c.head.number;
        road_def = tables.add_def("ROAD", 56, 188).head.number;
        road = add_road(road_def);
    }
    void TearDown() override
    {
        item_array.clear();
        world.clear();
        traffic_sys.free();
        game_sys.frame_game_time = 0;
        tables.take_back();
    }

    PathNodesp& graph() { return *sector->roads; }

    ItemRoad* add_road(int32_t def)
    {
        const int32_t n = item_array.add_item(def);
        auto* r = dynamic_cast<ItemRoad*>(item_array.get(n));
        sector->add_object(r);
        sector->add_road_item(n);
        return r;
    }

    int32_t node(float x, float y, float z = 0.0f)
    {
        const int32_t n = graph().add_node();
        PathNode* p = graph().get_node(n);
        p->position = {x, y, z};
        p->radius = 16.0f;
        p->box_from_radius();
        return n;
    }
    PathLink* link(int32_t a, int32_t b, int8_t lane = 1, int32_t owner = 1)
    {
        PathLink* l = graph().get_link(graph().add_link(graph().get_node(a), graph().get_node(b)));
        l->lane_class = lane;
        l->owner = owner;
        return l;
    }
    // Nodes every `spacing` along x from x0, linked in order; their numbers.
    std::vector<int32_t> straight(int32_t count, float spacing, float x0 = 0.0f, float y = 0.0f)
    {
        std::vector<int32_t> made;
        for (int32_t i = 0; i < count; ++i) {
            made.push_back(node(x0 + spacing * static_cast<float>(i), y));
            if (i > 0) {
                link(made[static_cast<size_t>(i - 1)], made.back());
            }
        }
        return made;
    }

    // A car standing at the node, heading for `to` (or a way of its own
    // choice when 0).
    ItemClass56b* car(int32_t at, int32_t to = 0)
    {
        const int32_t n = item_array.add_item(car_def);
        auto* c = dynamic_cast<ItemClass56b*>(item_array.get(n));
        sector->add_object(c);
        const D3DVECTOR& p = graph().get_node(at)->position;
        c->set_position(p.x, p.y, p.z);
        c->set_node(ItemClass56b::from, at);
        if (to) {
            c->set_node(ItemClass56b::to, to);
            const PathLink* l = c->link_between(at, to);
            c->link = l ? l->number : 0;
            c->link_length = l ? l->length : 0.0f;
        }
        c->choose_nodes();
        return c;
    }
    // Frames of ms each for the car (and the others given) until seconds pass.
    static void drive(std::vector<ItemClass56b*> cars, float seconds, int32_t ms = 100)
    {
        game_sys.frame_game_time = static_cast<uint32_t>(ms);
        for (float t = 0.0f; t < seconds - 1e-4f; t += static_cast<float>(ms) * 0.001f) {
            for (ItemClass56b* c : cars) {
                c->drive_step();
            }
        }
    }

    // A definition of the class and type with the road parts of the layout.
    int32_t road_definition(const RoadLayout& layout, const char* name = "ROADDEF")
    {
        ItemDef& d = tables.add_def(name, 56, 188);
        Lent& lent = lent_.emplace_back();
        lent.points = layout.points;
        lent.lights = layout.lights;
        for (const RoadLayout::Lane& l : layout.lanes) {
            ItemRoadLane lane{};
            lane.number = l.kind;
            lane.point_count = static_cast<int32_t>(l.from.size());
            lane.light_count = static_cast<int32_t>(l.lights.size());
            lent.lanes.push_back(lane);
            lent.lane_lights.push_back(l.lights);
            lent.from.push_back(l.from);
            lent.to.push_back(l.to);
            std::vector<float> speed = l.speed;
            speed.resize(l.from.size(), 0.0f);
            lent.speed.push_back(speed);
        }
        for (size_t j = 0; j < layout.lanes.size(); ++j) {
            std::vector<int32_t>& lights = lent.lane_lights[j];
            lent.arrays.push_back({lent.from[j].data(), lent.to[j].data(), lent.speed[j].data(),
                                   lights.empty() ? nullptr : lights.data()});
        }
        lent.block.point_count = static_cast<int32_t>(lent.points.size());
        lent.block.lane_count = static_cast<int32_t>(lent.lanes.size());
        lent.block.light_count = static_cast<int32_t>(lent.lights.size());
        ItemRoadParts& parts = item_res.parts_for(d.head.number).road;
        parts.block = &lent.block;
        parts.points = lent.points.data();
        parts.lanes = lent.lanes.data();
        parts.lane_arrays = lent.arrays.data();
        parts.lights = lent.lights.data();
        return d.head.number;
    }

private:
    struct Lent
    {
        ItemRoadBlock block{};
        std::vector<ItemRoadPoint> points;
        std::vector<ItemRoadLane> lanes;
        std::vector<std::vector<int32_t>> from, to;
        std::vector<std::vector<float>> speed;
        std::vector<std::vector<int32_t>> lane_lights;
        std::vector<ItemLaneArrays> arrays;
        std::vector<ItemTrafficLight> lights;
    };
    std::deque<Lent> lent_;
};

} // namespace road_test
