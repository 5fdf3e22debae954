// Road traffic: 200 cars driving a generated graph of 2,000 nodes with 40
// junctions (an 8 x 5 grid of junctions joined both ways by chains of lane
// nodes), the time of one frame of drive steps with its median and 99th
// percentile; and the roads turning their lane points into one sector's
// graph for 250, 500, 1,000 and 4,000 roads, where every lane point asks the
// graph for a node within merging distance.
#include "RoadSector.h"

#include "grounds/RoadIntersect.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemRoads.h"
#include "items/ItemTables.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "en/GameSys.h"
#include "enpath/PathNodesp.h"
#include "ilib/Misc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Measures two sides of the road code: cars driving over a ready graph, and road items building
// such a graph from their lane points. Both runs first lend a small item table to the global
// item_res through Tables, then fill a sector of a fresh World with items made from it. Item 1 is
// the car and item 2 the road. Items and world are cleared by hand at the end of each run, before
// Tables takes its definitions back.
constexpr int grid_x = 8, grid_y = 5; // 40 junctions
constexpr int node_total = 2000;
constexpr int car_count = 200;
constexpr float spacing = 1200.0f;

// The car and road definitions lent to the item table for one run.
struct Tables
{
    std::vector<ItemDef> defs;
    ItemRoadBlock block{};
    std::vector<ItemRoadPoint> points;
    std::vector<ItemRoadLane> lanes;
    std::vector<int32_t> from, to;
    std::vector<float> speed;
    std::vector<ItemLaneArrays> arrays;

    Tables() : defs(2)
    {
        defs[0].head.number = 1;
        std::snprintf(defs[0].head.name, sizeof defs[0].head.name, "BENCH\\CAR");
        defs[0].class_id = 56;
        defs[0].type_id = 189;
        defs[0].box[0] = -60.0f;
        defs[0].box[3] = 60.0f;
        defs[1].head.number = 2;
        std::snprintf(defs[1].head.name, sizeof defs[1].head.name, "BENCH\\ROAD");
        defs[1].class_id = 56;
        defs[1].type_id = 188;
        for (ItemDef& d : defs)
            d.light_time_number = -1;
        // The global table now points into defs, so that vector must not grow or go away while the
        // table is in use.
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = static_cast<int32_t>(defs.size());
        item_res.loaded = 1;

        // A straight piece of two lanes of three points each, 300 long: its
        // end points meet the next piece's start points.
        for (float y : {0.0f, 40.0f})
            for (float x : {0.0f, 150.0f, 300.0f})
                points.push_back({x, y, 0.0f, ItemRoadPoint::car});
        // Point numbers count from 1. The pairs read 1-2-3 along y = 0 and 6-5-4 back along y =
        // 40, so the two directions are opposed. One lane record holds all four pairs, hence its
        // point_count of 4.
        from = {1, 2, 6, 5};
        to = {2, 3, 5, 4};
        speed.assign(4, 0.0f);
        ItemRoadLane lane{};
        lane.number = 1;
        lane.point_count = 4;
        lanes.push_back(lane);
        arrays.push_back({from.data(), to.data(), speed.data(), nullptr});
        block.point_count = static_cast<int32_t>(points.size());
        block.lane_count = 1;
        ItemRoadParts& road = item_res.parts_for(2).road;
        road = {&block, points.data(), lanes.data(), arrays.data(), nullptr};
    }
    ~Tables()
    {
        item_array.clear();
        item_res.before_load();
        // The vectors are freed right after this body, so the global table must let go of them
        // here.
        item_res.records = nullptr;
        item_res.count = 0;
    }
};

// The junction grid joined both ways; each way a chain of lane nodes
// owned by its own road item.
std::vector<int32_t> build_town(WorldSector& s)
{
    PathNodesp& g = *s.roads;
    // Returns a raw pointer that callers keep while more nodes are added, so it relies on nodes
    // staying at their address.
    auto add = [&g](float x, float y) {
        PathNode* n = g.get_node(g.add_node());
        n->position = {x, y, 0.0f};
        n->radius = 16.0f;
        n->box_from_radius();
        return n;
    };
    std::vector<PathNode*> junctions;
    for (int j = 0; j < grid_y; ++j)
        for (int i = 0; i < grid_x; ++i)
            junctions.push_back(
                add(spacing * static_cast<float>(i), spacing * static_cast<float>(j)));
    std::vector<std::pair<int, int>> ways;
    for (int j = 0; j < grid_y; ++j)
        for (int i = 0; i < grid_x; ++i) {
            // Matches the row-by-row order in which the junctions were added.
            const int k = j * grid_x + i;
            if (i + 1 < grid_x) {
                ways.push_back({k, k + 1});
                ways.push_back({k + 1, k});
            }
            if (j + 1 < grid_y) {
                ways.push_back({k, k + grid_x});
                ways.push_back({k + grid_x, k});
            }
        }
    // The grid has 35 + 32 = 67 streets, so 134 ways share the 1,960 nodes left after the
    // junctions. That is 14 each with 84 over: the first 84 ways get 15 nodes, the others 14.
    const int inner = (node_total - grid_x * grid_y) / static_cast<int>(ways.size());
    int extra = (node_total - grid_x * grid_y) % static_cast<int>(ways.size());
    std::vector<int32_t> lane_nodes;
    for (const auto& [a, b] : ways) {
        const int32_t road = s.add_road_item(item_array.add_item(2));
        PathNode* pa = junctions[static_cast<size_t>(a)];
        PathNode* pb = junctions[static_cast<size_t>(b)];
        // The two ways of a street keep 20 units apart.
        const float dx = pb->position.x - pa->position.x, dy = pb->position.y - pa->position.y;
        // The shift is across the direction of travel: a way toward +x runs at y + 10 and its
        // return at y - 10.
        const float side_x = dy > 0 || dy < 0 ? (dy > 0 ? -10.0f : 10.0f) : 0.0f;
        const float side_y = dx > 0 || dx < 0 ? (dx > 0 ? 10.0f : -10.0f) : 0.0f;
        const int n = inner + (extra-- > 0 ? 1 : 0);
        PathNode* prev = pa;
        // Runs one step past the n lane nodes, so that the last link ends at the far junction.
        // With n = 14 the nodes lie 1,200 / 15 = 80 apart.
        for (int m = 1; m <= n + 1; ++m) {
            PathNode* next = pb;
            if (m <= n) {
                const float t = static_cast<float>(m) / static_cast<float>(n + 1);
                next = add(pa->position.x + dx * t + side_x, pa->position.y + dy * t + side_y);
                lane_nodes.push_back(next->number);
            }
            g.get_link(g.add_link(prev, next))->owner = road;
            prev = next;
        }
    }
    return lane_nodes;
}

void BM_DriveStep200CarsOn2000Nodes(benchmark::State& state)
{
    Tables tables;
    World world;
    WorldSector* s = new_road_sector(world);
    const std::vector<int32_t> lane_nodes = build_town(*s);
    // A fixed seed starts the numbers drawn from misc at the same point on each run.
    misc.set_seed(7);
    std::vector<ItemClass56b*> cars;
    for (int c = 0; c < car_count; ++c) {
        auto* car = dynamic_cast<ItemClass56b*>(item_array.get(item_array.add_item(1)));
        s->add_object(car);
        // Multiplying before dividing spreads the cars over the whole list: with 1,960 lane nodes,
        // cars 0, 1 and 2 start at entries 0, 9 and 19, and car 199 at 1,950.
        const int32_t at =
            lane_nodes[static_cast<size_t>(c) * lane_nodes.size() / static_cast<size_t>(car_count)];
        const D3DVECTOR& p = s->roads->get_node(at)->position;
        car->set_position(p.x, p.y, p.z);
        // The car needs its starting node before choose_nodes can pick where it goes from there.
        car->set_node(ItemClass56b::from, at);
        car->choose_nodes();
        cars.push_back(car);
    }
    game_sys.frame_game_time = 33;
    // These 300 untimed frames let the cars leave their common starting state before measuring.
    // The frame time must be set by then, as drive_step takes no time argument.
    for (int warm = 0; warm < 300; ++warm)
        for (ItemClass56b* c : cars)
            c->drive_step();
    std::vector<double> frames;
    for (auto _ : state) {
        // Each frame is clocked separately because the library's own figure is an average, which
        // hides slow frames.
        const auto start = std::chrono::steady_clock::now();
        for (ItemClass56b* c : cars)
            c->drive_step();
        const auto end = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_us"] = frames[frames.size() / 2];
        // With 1,000 frames this is entry 990 of the sorted times; with a single frame it is entry
        // 0.
        state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
    // Shows how many cars still drive at the end, since a frame of standing cars would not be a
    // fair measure.
    int moving = 0;
    for (const ItemClass56b* c : cars)
        moving += c->speed > 0.0f ? 1 : 0;
    state.counters["moving"] = moving;
    state.counters["nodes"] = s->roads->node_count();
    game_sys.frame_game_time = 0;
    item_array.clear();
    world.clear();
}

BENCHMARK(BM_DriveStep200CarsOn2000Nodes)->Unit(benchmark::kMicrosecond);

void BM_BuildPathGraph(benchmark::State& state)
{
    Tables tables;
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Creating the world and placing the roads is left out of the time; only the graph
        // building between the batch calls is measured.
        state.PauseTiming();
        World world;
        WorldSector* s = new_road_sector(world);
        std::vector<ItemRoad*> roads;
        for (int r = 0; r < count; ++r) {
            auto* road = dynamic_cast<ItemRoad*>(item_array.get(item_array.add_item(2)));
            s->add_object(road);
            // Pieces end to end along rows of 50.
            road->set_position(300.0f * static_cast<float>(r % 50),
                               200.0f * static_cast<float>(r / 50), 0.0f);
            roads.push_back(road);
        }
        state.ResumeTiming();
        // As the sector links its roads.
        s->roads->begin_ground_batch();
        for (int r = 0; r < count; ++r)
            roads[static_cast<size_t>(r)]->build_path_graph(r + 1);
        // Closing the batch is part of the build, so it comes before the pause.
        s->roads->end_ground_batch();
        state.PauseTiming();
        // Read before world.clear(), while the sector still exists.
        state.counters["nodes"] = s->roads->node_count();
        item_array.clear();
        world.clear();
        // The timer must be running again when the pass ends, as the next one begins by pausing
        // it.
        state.ResumeTiming();
    }
    // Gives the road count to Complexity(), which fits a growth curve over the four sizes.
    state.SetComplexityN(count);
}

BENCHMARK(BM_BuildPathGraph)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
