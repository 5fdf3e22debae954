// The floor's path grid beside a textbook A* on the same committed floors
// and pairs, and its worst cases: a tick of many re-planning units, an
// unreachable goal, detours in a crowded corridor.
#include "enpath/DetourPlanner.h"
#include "enpath/GridPath.h"
#include "enpath/GridPathTests.h"
#include "gridmaps/GridMaps.h"
#include "gridmaps/MapFloor.h"
#include "gridmaps/TextbookAStar.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace {

using gridmaps::Map;
using gridmaps::MapFloor;
using gridmaps::Pair;

struct Floorset
{
    Map map;
    std::vector<Pair> buckets[4];
};

const Floorset& floorset(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<Floorset>> loaded;
    auto& slot = loaded[name];
    if (!slot) {
        slot = std::make_unique<Floorset>();
        const std::string base = std::string(TAVRIN_GRIDMAPS_DIR) + "/" + name;
        gridmaps::read_map(base + ".map", slot->map);
        for (const Pair& p : gridmaps::read_pairs(base + ".pairs"))
            slot->buckets[gridmaps::bucket_of(p.cost)].push_back(p);
    }
    return *slot;
}

GridCell at(int x, int y)
{
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

void grid_search(benchmark::State& state, std::string name, int bucket)
{
    const Floorset& set = floorset(name);
    const auto& pairs = set.buckets[bucket];
    if (pairs.empty()) {
        state.SkipWithError("no pairs in this bucket");
        return;
    }
    MapFloor floor(set.map);
    GridPathScope scope(&floor.grid);
    GridPathResult result;
    int64_t searches = 0, expansions = 0, cut = 0, finished = 0;
    double over = 0.0;
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = pairs[i++ % pairs.size()];
        GridPathRequest req;
        req.src = at(p.sx, p.sy);
        req.dst = at(p.gx, p.gy);
        floor.grid.new_frame();
        floor.grid.search(req, result);
        ++searches;
        expansions += result.request.node_limit;
        if (result.request.width == -1) {
            ++finished;
            over += result.request.max_cost / p.cost;
        } else {
            ++cut;
        }
    }
    state.counters["expansions"] = static_cast<double>(expansions) / searches;
    state.counters["cost_over_optimal"] = finished ? over / finished : 0.0;
    state.counters["cut_share"] = static_cast<double>(cut) / searches;
}

void textbook_search(benchmark::State& state, std::string name, int bucket, double weight)
{
    const Floorset& set = floorset(name);
    const auto& pairs = set.buckets[bucket];
    if (pairs.empty()) {
        state.SkipWithError("no pairs in this bucket");
        return;
    }
    gridmaps::TextbookAStar astar(set.map);
    int64_t searches = 0, expansions = 0;
    double over = 0.0;
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = pairs[i++ % pairs.size()];
        const auto answer = astar.search(p.sx, p.sy, p.gx, p.gy, weight);
        ++searches;
        expansions += answer.expansions;
        over += answer.cost / p.cost;
    }
    state.counters["expansions"] = static_cast<double>(expansions) / searches;
    state.counters["cost_over_optimal"] = over / searches;
}

const bool registered = [] {
    for (const gridmaps::MapRecipe& recipe : gridmaps::committed_maps())
        for (int b = 0; b < 4; ++b) {
            const std::string suffix = recipe.name + "/" + gridmaps::bucket_name(b);
            benchmark::RegisterBenchmark(("GridPath/" + suffix).c_str(), grid_search, recipe.name,
                                         b)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Textbook/" + suffix).c_str(), textbook_search,
                                         recipe.name, b, 1.001)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("TextbookUnweighted/" + suffix).c_str(), textbook_search,
                                         recipe.name, b, 1.0)
                ->Unit(benchmark::kMicrosecond);
        }
    return true;
}();

// One tick: 2,000 units on one floor plan again and share its budget.
void BM_TickOf2000Units(benchmark::State& state)
{
    const Floorset& set = floorset("rooms_128");
    std::vector<Pair> pairs;
    for (const auto& bucket : set.buckets)
        pairs.insert(pairs.end(), bucket.begin(), bucket.end());
    MapFloor floor(set.map);
    GridPathScope scope(&floor.grid);
    GridPathResult result;
    int64_t expansions = 0;
    for (auto _ : state) {
        floor.grid.new_frame();
        for (int u = 0; u < 2000; ++u) {
            const Pair& p = pairs[u % pairs.size()];
            GridPathRequest req;
            req.src = at(p.sx, p.sy);
            req.dst = at(p.gx, p.gy);
            floor.grid.find_path(req, result);
        }
        expansions = floor.grid.expansions_spent();
    }
    state.counters["expansions_a_tick"] = static_cast<double>(expansions);
}
BENCHMARK(BM_TickOf2000Units)->Unit(benchmark::kMillisecond);

void BM_UnreachableGoalOnAMaze(benchmark::State& state)
{
    const Floorset& set = floorset("maze4_256");
    Map walled = set.map;
    // Wall in the far corner's corridor cell.
    const int gx = walled.width - 2, gy = walled.height - 2;
    for (int y = gy - 1; y <= gy + 1; ++y)
        for (int x = gx - 1; x <= gx + 1; ++x)
            if (x != gx || y != gy)
                walled.rows[y][x] = '#';
    walled.rows[gy][gx] = '.';
    MapFloor floor(walled);
    GridPathScope scope(&floor.grid);
    GridPathResult result;
    GridPathRequest req;
    req.src = at(1, 1);
    req.dst = at(gx, gy);
    for (auto _ : state) {
        floor.grid.new_frame();
        floor.grid.search(req, result);
    }
    state.counters["expansions"] = result.request.node_limit;
}
BENCHMARK(BM_UnreachableGoalOnAMaze)->Unit(benchmark::kMicrosecond);

// Twenty units in a corridor three cells wide; one of them asks for a
// detour around the others. Reported: the slowest call and its cell reads.
void BM_DetourInACrowdedCorridor(benchmark::State& state)
{
    Map corridor = gridmaps::blank("corridor", 120, 5, '#');
    gridmaps::fill_rect(corridor, 0, 1, 119, 3, '.');
    for (int u = 0; u < 20; ++u)
        corridor.rows[1 + u % 3][10 + 5 * u] = 'o';
    MapFloor floor(corridor);
    DetourPlanner& planner = DetourPlanner::instance();
    planner.grid = &floor.grid;
    GridPathResult walk;
    walk.request.src = at(0, 2);
    walk.request.dst = at(119, 2);
    for (int x = 119; x > 0; --x)
        walk.push_back(at(x, 2), 0);
    int64_t worst_reads = 0;
    double worst_us = 0.0;
    for (auto _ : state) {
        GridPathResult path = walk;
        floor.reads = 0;
        floor.grid.new_frame();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(planner.plan_detour(at(0, 2), 1, 0, path));
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count();
        worst_us = std::max(worst_us, us);
        worst_reads = std::max(worst_reads, floor.reads);
    }
    state.counters["worst_us"] = worst_us;
    state.counters["worst_cell_reads"] = static_cast<double>(worst_reads);
    DetourPlanner::free();
}
BENCHMARK(BM_DetourInACrowdedCorridor)->Unit(benchmark::kMicrosecond);

} // namespace
