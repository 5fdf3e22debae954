// The units: the list's tick of 1,000 and 5,000 units walking planned paths
// on a 128 x 128 floor without actors (time a unit and allocations a tick
// after warm-up); a unit's path request beside the bare search it makes on
// the rooms-and-doors floors of the path benchmarks; the animation row look-up
// on 300 rows beside a plain scan; and 10,000 records written in memory
// beside a copy of their bytes.
#include "FloorBenchWorld.h"
#include "UnitBenchPaths.h"

#include "en/GameSys.h"
#include "enfx/AnimGrp.h"
#include "support/TestUnits.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Every allocation of the program, operator new's among them, is counted.
namespace {
std::atomic<int64_t> g_allocations{0};
}
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* malloc(size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* realloc(void* p, size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}

namespace {

constexpr uint32_t tick_ms = 33;

// A unit standing on the centre of a cell of the world's floor.
Unit& unit_on(FloorBenchWorld& w, int32_t cx, int32_t cy)
{
    Unit& u = add_test_unit_of_class();
    float x = 0.0f, y = 0.0f;
    w.floor->grid_to_world(cx, cy, x, y);
    u.set_position(x, y, w.floor->position.z);
    u.set_floor_index(w.floor->number);
    return u;
}

bool walk_to(FloorBenchWorld& w, Unit& u, int32_t cx, int32_t cy)
{
    float x = 0.0f, y = 0.0f;
    w.floor->grid_to_world(cx, cy, x, y);
    return u.path_request(x, y, w.floor->position.z, 1) != 0 && u.has_path();
}

void BM_UnitArrayTickAll(benchmark::State& state)
{
    const auto units = static_cast<int32_t>(state.range(0));
    FloorBenchWorld w(128, 128);
    w.floor->create_path_grid();
    game_sys.total_game_time = 100000;
    game_sys.frame_game_time = tick_ms;
    game_sys.speed = 1.0f;
    // Spread over the floor, each with a walk of 40 to 70 cells ahead.
    int32_t planned = 0;
    for (int32_t i = 0; i < units; ++i) {
        const int32_t cx = (i * 37) % 128, cy = (i * 59 / 7) % 128;
        Unit& u = unit_on(w, cx, cy);
        const int32_t reach = 40 + i % 31;
        planned += walk_to(w, u, (cx + reach) % 128, (cy + reach / 2) % 128) ? 1 : 0;
    }
    for (int i = 0; i < 20; ++i) {
        game_sys.total_game_time += tick_ms;
        unit_array.tick_all();
    }
    const int64_t allocations_before = g_allocations.load();
    int64_t ticks = 0;
    for (auto _ : state) {
        game_sys.total_game_time += tick_ms;
        unit_array.tick_all();
        ++ticks;
    }
    int32_t walking = 0;
    for (int32_t n = 1; n <= unit_array.count(); ++n)
        walking += unit_array.get(n) && unit_array.get(n)->has_path() ? 1 : 0;
    state.counters["time_a_unit"] = benchmark::Counter(
        static_cast<double>(units),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_a_tick"] =
        ticks ? static_cast<double>(g_allocations.load() - allocations_before) / ticks : 0.0;
    state.counters["planned_share"] = static_cast<double>(planned) / units;
    state.counters["walking_share"] = static_cast<double>(walking) / units;
    clear_test_units();
}
// 150 ticks, 5 s of game time: no unit comes to the end of its walk.
BENCHMARK(BM_UnitArrayTickAll)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);

// The path benchmarks' 128 x 128 rooms-and-doors floor as a game floor with
// its path grid, and its start and goal pairs that one search's budget
// finishes.
struct RoomsFloor
{
    FloorBenchWorld world{128, 128};
    std::vector<gridmaps::Pair> pairs;

    RoomsFloor()
    {
        gridmaps::Map map;
        const std::string base = std::string(TAVRIN_GRIDMAPS_DIR) + "/rooms_128";
        gridmaps::read_map(base + ".map", map);
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                if (!map.walkable(x, y))
                    world.floor->get_grid_cell(x, y)->set_kind(FloorGridCell::kind_obstacle);
        world.floor->refresh_all_cell_flags();
        world.floor->create_path_grid();
        for (const gridmaps::Pair& p : gridmaps::read_pairs(base + ".pairs"))
            if (gridmaps::bucket_of(p.cost) <= 1)
                pairs.push_back(p);
    }
};

void BM_UnitPathRequest(benchmark::State& state)
{
    RoomsFloor f;
    Unit& u = unit_on(f.world, 0, 0);
    int64_t found = 0;
    for (auto _ : state) {
        for (const gridmaps::Pair& p : f.pairs) {
            float x = 0.0f, y = 0.0f;
            f.world.floor->grid_to_world(p.sx, p.sy, x, y);
            u.position = {x, y, f.world.floor->position.z};
            u.cell_x = p.sx, u.cell_y = p.sy;
            found += walk_to(f.world, u, p.gx, p.gy) ? 1 : 0;
        }
    }
    state.counters["pairs"] = static_cast<double>(f.pairs.size());
    state.counters["found_share"] =
        static_cast<double>(found) / static_cast<double>(f.pairs.size() * state.iterations());
    clear_test_units();
}
BENCHMARK(BM_UnitPathRequest)->Unit(benchmark::kMicrosecond);

// The same requests straight to the floor's grid.
void BM_BareFindPath(benchmark::State& state)
{
    RoomsFloor f;
    int64_t found = 0;
    for (auto _ : state)
        found += bare_find_paths(*f.world.floor, f.pairs);
    state.counters["pairs"] = static_cast<double>(f.pairs.size());
    state.counters["found_share"] =
        static_cast<double>(found) / static_cast<double>(f.pairs.size() * state.iterations());
}
BENCHMARK(BM_BareFindPath)->Unit(benchmark::kMicrosecond);

// 300 rows of 30 states in 10 modes; the unit's mode is the first rows',
// so that both searches, from the last row down, pass 270 rows first.
struct Rows
{
    AnimGrp group;
    Unit* unit = nullptr;

    Rows()
    {
        UnitRow& row = add_test_unit_row("ROWS", 10);
        row.anim_group = 1;
        unit = &add_test_unit(unit_res.count);
        for (int32_t i = 0; i < 300; ++i) {
            AnimMember m;
            m.model_type = i % 30 + 1;
            m.state_code = i / 30;
            group.members.push_back(m);
        }
        unit->anim_group = &group;
        unit->anim_mode = 0;
    }
    ~Rows() { clear_test_units(); }
};

void BM_FindAnimRow300(benchmark::State& state)
{
    Rows r;
    int64_t found = 0;
    for (auto _ : state) {
        for (int32_t s = 1; s <= 30; ++s) {
            const int32_t row = r.unit->find_anim_row(s);
            found += row == s ? 1 : 0;
            benchmark::DoNotOptimize(row);
        }
    }
    state.counters["found_share"] = static_cast<double>(found) / (30.0 * state.iterations());
}
BENCHMARK(BM_FindAnimRow300)->Unit(benchmark::kMicrosecond);

void BM_PlainScan300(benchmark::State& state)
{
    Rows r;
    const std::vector<AnimMember>& rows = r.group.members;
    for (auto _ : state) {
        for (int32_t s = 1; s <= 30; ++s) {
            int32_t found = 0;
            for (size_t i = rows.size(); i-- > 0;)
                if (rows[i].state_code == 0 && rows[i].model_type == s && rows[i].prop_code == 0) {
                    found = static_cast<int32_t>(i) + 1;
                    break;
                }
            benchmark::DoNotOptimize(found);
        }
    }
}
BENCHMARK(BM_PlainScan300)->Unit(benchmark::kMicrosecond);

void BM_FillRecords10000(benchmark::State& state)
{
    std::vector<std::unique_ptr<Unit>> units;
    for (int32_t i = 0; i < 10000; ++i) {
        units.emplace_back(new Unit);
        units.back()->customer = i;
    }
    std::vector<UnitRecord> out(units.size());
    for (auto _ : state) {
        for (size_t i = 0; i < units.size(); ++i)
            units[i]->fill_record(out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof(UnitRecord)) * 10000);
}
BENCHMARK(BM_FillRecords10000)->Unit(benchmark::kMicrosecond);

void BM_Memcpy10000Records(benchmark::State& state)
{
    const std::vector<UnitRecord> in(10000);
    std::vector<UnitRecord> out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(UnitRecord));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof(UnitRecord)) * 10000);
}
BENCHMARK(BM_Memcpy10000Records)->Unit(benchmark::kMicrosecond);

} // namespace
