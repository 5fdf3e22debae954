// The floor's path grid beside a textbook A* on the same committed floors
// and pairs, both over the pairs the grid finishes within a tick's budget,
// with the floor's flag array handed over and through its callbacks only;
// and its worst cases: a tick of many re-planning units, an unreachable
// goal, detours in a crowded corridor.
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

// The pairs of a bucket that the grid's search finishes within one tick's
// budget, each a search of its own tick; the others are cut by the budget
// and answer a partial walk, which the textbook has no equal of. Checked
// once: on every finished pair the grid's cost, the textbook's (weighted and
// plain) and the floor's exact cost agree.
struct Finished
{
    std::vector<Pair> pairs;
    double cut_share = 0.0;
    std::string disagreement; // empty when all agree
};

const Finished& finished(const std::string& name, int bucket)
{
    static std::map<std::pair<std::string, int>, std::unique_ptr<Finished>> made;
    auto& slot = made[{name, bucket}];
    if (slot)
        return *slot;
    slot = std::make_unique<Finished>();
    const Floorset& set = floorset(name);
    const auto& all = set.buckets[bucket];
    MapFloor floor(set.map);
    GridPathScope scope(&floor.grid);
    gridmaps::TextbookAStar astar(set.map);
    GridPathResult result;
    for (const Pair& p : all) {
        GridPathRequest req;
        req.src = at(p.sx, p.sy);
        req.dst = at(p.gx, p.gy);
        floor.grid.new_frame();
        floor.grid.search(req, result);
        if (result.request.width != -1)
            continue;
        const double weighted = astar.search(p.sx, p.sy, p.gx, p.gy, 1.001).cost;
        const double plain = astar.search(p.sx, p.sy, p.gx, p.gy, 1.0).cost;
        if (static_cast<double>(result.request.max_cost) != p.cost || weighted != p.cost ||
            plain != p.cost) {
            slot->disagreement = "costs differ from " + std::to_string(p.sx) + "," +
                                 std::to_string(p.sy) + " to " + std::to_string(p.gx) + "," +
                                 std::to_string(p.gy);
            break;
        }
        slot->pairs.push_back(p);
    }
    slot->cut_share =
        all.empty() ? 0.0 : 1.0 - static_cast<double>(slot->pairs.size()) / all.size();
    return *slot;
}

bool usable(benchmark::State& state, const Finished& f)
{
    if (!f.disagreement.empty()) {
        state.SkipWithError(f.disagreement.c_str());
        return false;
    }
    if (f.pairs.empty()) {
        state.SkipWithError("no finished pairs in this bucket");
        return false;
    }
    return true;
}

// Every iteration searches all finished pairs of the bucket once.
void report(benchmark::State& state, const Finished& f, int64_t expansions)
{
    const double searches = static_cast<double>(state.iterations()) * f.pairs.size();
    state.counters["pairs"] = static_cast<double>(f.pairs.size());
    state.counters["cut_share"] = f.cut_share;
    state.counters["expansions"] = static_cast<double>(expansions) / searches;
    state.counters["per_search"] =
        benchmark::Counter(searches, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void grid_search(benchmark::State& state, std::string name, int bucket, MapFloor::Reads reads)
{
    const Finished& f = finished(name, bucket);
    if (!usable(state, f))
        return;
    MapFloor floor(floorset(name).map, reads);
    GridPathScope scope(&floor.grid);
    GridPathResult result;
    int64_t expansions = 0;
    for (auto _ : state) {
        for (const Pair& p : f.pairs) {
            GridPathRequest req;
            req.src = at(p.sx, p.sy);
            req.dst = at(p.gx, p.gy);
            floor.grid.new_frame();
            floor.grid.search(req, result);
            expansions += result.request.node_limit;
        }
    }
    report(state, f, expansions);
}

void textbook_search(benchmark::State& state, std::string name, int bucket, double weight)
{
    const Finished& f = finished(name, bucket);
    if (!usable(state, f))
        return;
    gridmaps::TextbookAStar astar(floorset(name).map);
    int64_t expansions = 0;
    for (auto _ : state) {
        for (const Pair& p : f.pairs) {
            const auto answer = astar.search(p.sx, p.sy, p.gx, p.gy, weight);
            benchmark::DoNotOptimize(answer.cost);
            expansions += answer.expansions;
        }
    }
    report(state, f, expansions);
}

const bool registered = [] {
    for (const gridmaps::MapRecipe& recipe : gridmaps::committed_maps())
        for (int b = 0; b < 4; ++b) {
            const std::string suffix = recipe.name + "/" + gridmaps::bucket_name(b);
            benchmark::RegisterBenchmark(("GridPath/" + suffix).c_str(), grid_search, recipe.name,
                                         b, MapFloor::flag_array)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("GridPathCallbacks/" + suffix).c_str(), grid_search,
                                         recipe.name, b, MapFloor::callbacks_only)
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

// One tick: 500, 2,000 or 10,000 units on one floor plan again and share
// its budget; every search past the tick's 3,000 expansions still gets 30.
// Reported: the tick's expansions and the share of units whose search
// reaches its goal (the others walk toward it and plan again).
void BM_TickOfUnits(benchmark::State& state)
{
    const Floorset& set = floorset("rooms_128");
    std::vector<Pair> pairs;
    for (const auto& bucket : set.buckets)
        pairs.insert(pairs.end(), bucket.begin(), bucket.end());
    const auto units = static_cast<int>(state.range(0));
    MapFloor floor(set.map);
    GridPathScope scope(&floor.grid);
    GridPathResult result;
    int64_t expansions = 0;
    int reached = 0;
    for (auto _ : state) {
        floor.grid.new_frame();
        reached = 0;
        for (int u = 0; u < units; ++u) {
            const Pair& p = pairs[static_cast<size_t>(u) % pairs.size()];
            GridPathRequest req;
            req.src = at(p.sx, p.sy);
            req.dst = at(p.gx, p.gy);
            floor.grid.find_path(req, result);
            reached += result.request.width == -1 ? 1 : 0; // the goal was reached
        }
        expansions = floor.grid.expansions_spent();
    }
    state.counters["expansions_a_tick"] = static_cast<double>(expansions);
    state.counters["reached_share"] = static_cast<double>(reached) / units;
}
BENCHMARK(BM_TickOfUnits)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
    MapFloor floor(corridor, MapFloor::callbacks_only); // its reads are counted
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
