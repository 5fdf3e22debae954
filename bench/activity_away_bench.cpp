// The activities away from the room. On a 128 x 128 floor laid with pathway
// tiles and 2,000 guests of its firm, 500 of them walking: one stroll step
// that plans a leg (time one call), the same choice of leg made by the
// stroll's heap and by a std::priority_queue over a plain breadth-first
// walk (time one choice each, the generator reset so that both draw alike)
// and a tick of 100 strollers that each plan a leg, a sixteenth of the
// walkers a cell further on and the walker list and its squares made again
// each tick, and the same tick with each stroller
// reading every listed walker's leg itself (time one tick). The facility
// stay's draw over a group of 79 rows that all wait for their interval, so
// that the draw and the second pass both fail (time one draw). A tick of
// 200 guests at one attraction: 120 standing in its line, 40 joining it and
// 40 waiting for their parties of five (time one tick).
#include "BlockedTasks.h"
#include "FloorBenchWorld.h"

#include "activities/GuestActivityTable.h"
#include "activities/Stroll.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "ilib/Misc.h"
#include "support/StrollReference.h"
#include "support/TestParty.h"
#include "support/TestUnits.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr float cell = Floor::cell_size;
constexpr uint32_t frame_ms = 33;

float at(int32_t c)
{
    return (static_cast<float>(c) + 0.5f) * cell;
}

struct AwayWorld : FloorBenchWorld
{
    static constexpr int32_t side = 128;
    std::vector<UnitGuest*> guests;

    AwayWorld() : FloorBenchWorld(side, side)
    {
        game_sys.total_game_time = 1000000;
        game_clock.day = 3;
        game_clock.minute = 600.0f;
        floor->create_path_grid();
        add_test_unit_row("GUEST", 1);
        misc.set_seed(77);
    }
    ~AwayWorld()
    {
        clear_town_customers();
        clear_test_units();
        pathways.free();
        path_tile_list.clear();
        floor->pathway = 0;
    }
    UnitGuest& guest(int32_t cx, int32_t cy)
    {
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit(unit_res.count));
        g.set_position(at(cx), at(cy), floor->position.z);
        g.set_floor_index(floor->number);
        g.firm = firm->number;
        guests.push_back(&g);
        return g;
    }
    static void walk(UnitGuest& g, int32_t x, int32_t y)
    {
        g.order_queue->current = {};
        g.order_queue->current.type = ORDER_WALK;
        g.order_queue->current.p[0] = static_cast<int32_t>(at(x));
        g.order_queue->current.p[1] = static_cast<int32_t>(at(y));
    }
    static void stroll(UnitGuest& g)
    {
        g.start_action(ACT_STROLL, g.floor, 100000);
        g.action.step = 21;
        g.action.start_ms = unit_time_stamp(game_sys.total_game_time);
    }
};

// The whole floor a pathway; 2,000 guests, 500 of those that do not stroll
// walking somewhere on it; the strollers in the middle, facing all ways.
struct StrollWorld : AwayWorld
{
    static constexpr int32_t walking = 500;
    Pathway* path = nullptr;
    std::vector<UnitGuest*> strollers;

    explicit StrollWorld(int32_t stroller_count)
    {
        floor->pathway = pathways.add_pathway(floor->number, 0, 0);
        path = pathways.get(floor->pathway);
        path->add_tiles(2, 1, path->origin_x, path->origin_y, path->origin_x + side - 1,
                        path->origin_y + side - 1);
        // Spread evenly over the unit numbers.
        const int32_t others = 2000 - stroller_count;
        for (int32_t n = 0; n < others; ++n) {
            UnitGuest& g = guest(misc.random(side), misc.random(side));
            if ((n + 1) * walking / others != n * walking / others)
                walk(g, misc.random(side), misc.random(side));
        }
        for (int32_t n = 0; n < stroller_count; ++n) {
            UnitGuest& g = guest(40 + misc.random(48), 40 + misc.random(48));
            g.angle1 = misc.random_frange(-3.14f, 3.14f);
            stroll(g);
            strollers.push_back(&g);
        }
    }
};

void BM_ActivityAwayStrollStep(benchmark::State& state)
{
    StrollWorld world(1);
    UnitGuest& g = *world.strollers.front();
    for (auto _ : state) {
        g.order_queue->destroy();
        activity_stroll_process(g);
        benchmark::DoNotOptimize(g.order_queue->count());
    }
    state.counters["planned"] = g.order_queue->count();
}
BENCHMARK(BM_ActivityAwayStrollStep)->Unit(benchmark::kMicrosecond);

template <class Choose> void stroll_choice(benchmark::State& state, Choose choose)
{
    StrollWorld world(1);
    UnitGuest& g = *world.strollers.front();
    int32_t x = 0, y = 0, found = 0;
    for (auto _ : state) {
        misc.set_seed(12345);
        found += choose(g, *world.floor, *world.path, x, y);
        benchmark::DoNotOptimize(x);
    }
    state.counters["x"] = x;
    state.counters["y"] = y;
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_ActivityAwayStrollChoice(benchmark::State& state)
{
    stroll_choice(state, stroll_choose_on_pathway);
}
BENCHMARK(BM_ActivityAwayStrollChoice)->Unit(benchmark::kMicrosecond);

void BM_ActivityAwayStrollChoicePlain(benchmark::State& state)
{
    stroll_choice(state, stroll_reference::choose_on_pathway);
}
BENCHMARK(BM_ActivityAwayStrollChoicePlain)->Unit(benchmark::kMicrosecond);

void stroll_tick(benchmark::State& state)
{
    StrollWorld world(100);
    // Walking at 60 units a second over cells of 32, a walker enters the
    // next cell about every 16 ticks: a sixteenth of them each tick steps a
    // cell on, and back the next time.
    std::vector<UnitGuest*> walkers;
    for (UnitGuest* g : world.guests)
        if (g->order_queue->current.type == ORDER_WALK)
            walkers.push_back(g);
    int64_t tick = 0;
    for (auto _ : state) {
        for (size_t n = static_cast<size_t>(tick % 16); n < walkers.size(); n += 16) {
            UnitGuest& w = *walkers[n];
            w.set_grid_pos(w.cell_x + ((tick / 16) % 2 == 0 ? 1 : -1), w.cell_y);
        }
        ++tick;
        game_sys.total_game_time += frame_ms;
        stroll_forget_walkers();
        for (UnitGuest* g : world.strollers) {
            g->step_start_ms = game_sys.total_game_time;
            g->order_queue->destroy();
            g->order_queue->current = {};
            g->activity_step();
        }
    }
    int64_t strolling = 0;
    for (UnitGuest* g : world.strollers)
        strolling += g->action.kind == ACT_STROLL && g->action.step == 21;
    state.counters["strolling"] = static_cast<double>(strolling);
    state.counters["walkers"] = static_cast<double>(walkers.size());
}

void BM_ActivityAwayTickOf100Strollers(benchmark::State& state)
{
    stroll_tick(state);
}
BENCHMARK(BM_ActivityAwayTickOf100Strollers)->Unit(benchmark::kMillisecond);

// The same tick with each stroller reading every listed walker's leg itself.
void BM_ActivityAwayTickOf100StrollersReadingTheirOwnLegs(benchmark::State& state)
{
    stroll_shares_legs = false;
    stroll_tick(state);
    stroll_shares_legs = true;
}
BENCHMARK(BM_ActivityAwayTickOf100StrollersReadingTheirOwnLegs)->Unit(benchmark::kMillisecond);

void BM_ActivityAwayFacilityDrawOf79Rows(benchmark::State& state)
{
    BlockedTasks tasks{2};
    AwayWorld world;
    UnitGuest& g = world.guest(10, 10);
    BlockedTasks::block_all(g);
    g.start_action(ACT_FACILITY_STAY, 0, 600);
    for (auto _ : state) {
        g.action.step = 1;
        activity_facility_stay_process(g);
        benchmark::DoNotOptimize(g.action.step);
    }
    state.counters["rows"] = task_res.summary[1].count;
    state.counters["gave_up"] = g.action.step == 2;
}
BENCHMARK(BM_ActivityAwayFacilityDrawOf79Rows)->Unit(benchmark::kMicrosecond);

// One attraction with 16 line places; 120 guests standing in its line, 40
// joining it and 40 leaders whose four members each are still in the line.
struct LineWorld : AwayWorld
{
    std::vector<UnitGuest*> standing, joining, waiting;

    LineWorld()
    {
        std::vector<std::pair<int, int>> places;
        for (int32_t i = 0; i < 16; ++i)
            places.push_back({-8 + i, 3});
        const int32_t d = def(314, 4 * cell, 2 * cell, places);
        for (ItemInteract& p : positions.back())
            p.type = 1;
        Item& ride = put(d, 60, 60, 63, 61);
        for (int32_t n = 0; n < 200; ++n) {
            UnitGuest& g = guest(40 + n % 40, 70 + n / 40);
            g.start_action(ACT_QUEUE_AT_FLOOR_ITEM, floor->number, 0);
            g.used_item = ride.number;
            if (n < 120) {
                g.action.step = 21;
                g.order_queue->current.type = ORDER_JOIN_QUEUE;
                standing.push_back(&g);
            } else if (n < 160) {
                joining.push_back(&g);
            } else {
                waiting.push_back(&g);
            }
        }
        for (size_t i = 0; i < waiting.size(); ++i) {
            UnitGuest** m = &standing[i * 3 % standing.size()];
            make_test_party(*waiting[i], {m[0], m[1], m[2], joining[i]});
        }
    }
};

void BM_ActivityAwayTickOf200InALine(benchmark::State& state)
{
    LineWorld world;
    for (auto _ : state) {
        game_sys.total_game_time += frame_ms;
        for (UnitGuest* g : world.guests)
            g->step_start_ms = game_sys.total_game_time;
        for (UnitGuest* g : world.standing)
            g->activity_step();
        for (UnitGuest* g : world.joining) {
            g->order_queue->destroy();
            g->order_queue->current = {};
            g->used_item = 0;
            g->action.step = 21;
            g->activity_step();
        }
        for (UnitGuest* g : world.waiting) {
            g->order_queue->destroy();
            g->order_queue->current = {};
            g->action.step = 24;
            g->action.start_ms = unit_time_stamp(game_sys.total_game_time);
            g->activity_step();
        }
    }
    int64_t in_line = 0;
    for (UnitGuest* g : world.joining)
        in_line += g->action.step == 22;
    int64_t still_waiting = 0;
    for (UnitGuest* g : world.waiting)
        still_waiting += g->action.step == 24;
    state.counters["joined"] = static_cast<double>(in_line);
    state.counters["waiting"] = static_cast<double>(still_waiting);
}
BENCHMARK(BM_ActivityAwayTickOf200InALine)->Unit(benchmark::kMicrosecond);

} // namespace
