// The units' orders and hands: one OrderQueue::run for each of 2,000 units
// on a 128 x 128 floor, a third walking, a third using an item, a third
// waiting in lines (time a unit); 200 units waiting in one line at a front
// desk, each scanning the firm's units (time a tick); and 1,000 hands
// refreshing a continuous stage (time a refresh and its allocations).
#include "FloorBenchWorld.h"

#include "en/GameSys.h"
#include "ilib/Filetxt.h"
#include "support/AllocCount.h"
#include "support/TestUnits.h"
#include "tables/InteractionScriptRes.h"
#include "units/OrderQueue.h"
#include "units/UnitTables.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t sit = 17;

// The motion types by number (Sit is 17) and two scripts: a plain use and
// a continuous one with an idle count-down; taken back at the end.
struct Scripts
{
    int32_t plain = 0, loop = 0;

    Scripts()
    {
        m_type_res.loaded = 1;
        for (int32_t n = 1; n <= 20; ++n) {
            auto* r = reinterpret_cast<MTypeRecord*>(m_type_res.append(nullptr, 0, 0));
            std::snprintf(r->head.name, sizeof r->head.name, n == sit ? "Sit" : "MT%d", n);
        }
        m_type_res.rebuild_indexes();
        m_type_res.sort_name_index();
        interaction_script_res.loaded = 1;
        plain = parse("Code Plain InteractionStageBegin UnitAnimation Sit InteractionStageEnd");
        loop = parse("Code Loop InteractionStageBegin InteractionFlag Continuous "
                     "UnitAnimation Sit UnitAniIdle CountDownDisable 2 5 InteractionStageEnd");
    }
    ~Scripts()
    {
        interaction_script_res.unload();
        m_type_res.unload();
    }
    static int32_t parse(const std::string& text)
    {
        Filetxt t;
        t.open_memory(text.data(), static_cast<int32_t>(text.size()));
        interaction_script_res.append(&t, 1, 1);
        return interaction_script_res.count;
    }
};

Unit& unit_at(FloorBenchWorld& w, int32_t cx, int32_t cy)
{
    Unit& u = add_test_unit_of_class();
    float x = 0.0f, y = 0.0f;
    w.floor->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), x, y);
    u.set_position(x, y, w.floor->position.z);
    u.set_floor_index(w.floor->number);
    return u;
}

// A unit of the firm waiting at place k of the line at (hx, hy), running
// east from the head, its order waiting since now.
Unit& waiting_in_line(FloorBenchWorld& w, int32_t hx, int32_t hy, int16_t k)
{
    Unit& u = unit_at(w, hx - k + 1, hy);
    u.firm = w.firm->number;
    w.firm->add_unit(u.unit_number);
    u.line_head_x = static_cast<int16_t>(hx);
    u.line_head_y = static_cast<int16_t>(hy);
    u.line_place = u.line_reserved_place = k;
    u.order_queue->current.init(ORDER_JOIN_QUEUE, 1, 0,
                                static_cast<int32_t>(u.position.x) + 32 * (k - 1),
                                static_cast<int32_t>(u.position.y), 0, 0, 0, 0);
    u.order_queue->current.wait_start = game_sys.total_game_time;
    return u;
}

// Who stands on the head: a guest at the desk, in no line.
void at_the_desk(FloorBenchWorld& w, int32_t hx, int32_t hy)
{
    Unit& u = unit_at(w, hx, hy);
    u.firm = w.firm->number;
    w.firm->add_unit(u.unit_number);
}

void set_clock()
{
    game_sys.total_game_time = 100000;
    game_sys.frame_game_time = 33;
    game_sys.speed = 1.0f;
}

void BM_OrderQueueRun(benchmark::State& state)
{
    const int32_t units = static_cast<int32_t>(state.range(0));
    set_clock();
    FloorBenchWorld w(128, 128);
    w.floor->create_path_grid();
    Scripts scripts;
    const int32_t use_def = w.def(1, 32, 32, {{1, 0}});
    w.positions.back()[0].script = scripts.plain;
    std::vector<Unit*> all;
    int32_t lines = 0;
    for (int32_t i = 0; all.size() < size_t(units); ++i) {
        const int32_t cx = (i * 37) % 120 + 4, cy = (i * 59 / 7) % 120 + 4;
        switch (i % 3) {
        case 0: {
            // Walking a way it already has: the approach waits on it.
            Unit& u = unit_at(w, cx, cy);
            u.order_queue->current.init(ORDER_WALK, 1, 0, static_cast<int32_t>(u.position.x) + 640,
                                        static_cast<int32_t>(u.position.y), 0, 0, 0, 0);
            u.route.reset();
            u.route.add_point(u.position.x + 640.0f, u.position.y, 0.0f);
            u.walking = 1;
            all.push_back(&u);
            break;
        }
        case 1: {
            // Using an item: its stage plays.
            Item& it = w.put(use_def, cx, cy, cx, cy);
            Unit& u = unit_at(w, cx + 1, cy);
            u.order_queue->current.init(ORDER_USE_ITEM, 1, 0, it.number, 1, 32, 0, 1, 0);
            u.order_queue->current.progress = 1;
            u.take_item(it.number, 1, 1);
            UnitHand::update(u, 1, 1);
            all.push_back(&u);
            break;
        }
        default: {
            // A line of ten behind a guest at a desk.
            if (lines * 12 >= 120 * 10)
                continue;
            const int32_t hx = 12 + (lines % 10) * 12, hy = 4 + (lines / 10) * 2;
            ++lines;
            at_the_desk(w, hx, hy);
            for (int16_t k = 2; k <= 11 && all.size() < size_t(units); ++k)
                all.push_back(&waiting_in_line(w, hx, hy, k));
            break;
        }
        }
    }
    for (int i = 0; i < 5; ++i)
        for (Unit* u : all)
            u->order_queue->run(*u);
    alloc_count::start();
    int64_t ticks = 0;
    for (auto _ : state) {
        for (Unit* u : all)
            u->order_queue->run(*u);
        ++ticks;
    }
    const int64_t allocations = alloc_count::stop();
    int32_t current = 0;
    for (Unit* u : all)
        current += u->order_queue->current.type != 0 ? 1 : 0;
    state.counters["time_a_unit"] = benchmark::Counter(
        static_cast<double>(all.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_a_tick"] = ticks ? static_cast<double>(allocations) / ticks : 0.0;
    state.counters["orders_on"] = static_cast<double>(current) / static_cast<double>(all.size());
    for (Unit* u : all)
        for (int32_t n = 0; n < UnitHand::count; ++n)
            if (u->hands[n].is_busy())
                UnitHand::drop(*u, n);
    clear_test_units();
}
BENCHMARK(BM_OrderQueueRun)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FrontDeskLine(benchmark::State& state)
{
    const int32_t units = static_cast<int32_t>(state.range(0));
    set_clock();
    FloorBenchWorld w(256, 16);
    // The line runs west from the desk's place at (250, 8), a guest at the desk.
    at_the_desk(w, 250, 8);
    std::vector<Unit*> line;
    for (int16_t k = 2; k <= units + 1; ++k)
        line.push_back(&waiting_in_line(w, 250, 8, k));
    for (Unit* u : line)
        u->order_queue->run(*u);
    for (auto _ : state)
        for (Unit* u : line)
            u->order_queue->run(*u);
    int32_t waiting = 0;
    for (Unit* u : line)
        waiting += u->order_queue->current.type == ORDER_JOIN_QUEUE ? 1 : 0;
    state.counters["waiting"] = static_cast<double>(waiting);
    clear_test_units();
}
BENCHMARK(BM_FrontDeskLine)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_HandRefreshContinuous(benchmark::State& state)
{
    const int32_t hands = static_cast<int32_t>(state.range(0));
    set_clock();
    FloorBenchWorld w(128, 128);
    Scripts scripts;
    const int32_t loop_def = w.def(1, 32, 32, {{1, 0}});
    w.positions.back()[0].script = scripts.loop;
    std::vector<Unit*> all;
    for (int32_t i = 0; i < hands; ++i) {
        const int32_t cx = (i * 3) % 120 + 2, cy = (i * 3) / 120 * 2 + 2;
        Item& it = w.put(loop_def, cx, cy, cx, cy);
        Unit& u = unit_at(w, cx + 1, cy);
        u.take_item(it.number, 1, 1);
        u.hands[1].idle_enabled = 1;
        UnitHand::update(u, 1, 1);
        all.push_back(&u);
    }
    alloc_count::start();
    int64_t refreshes = 0;
    for (auto _ : state) {
        for (Unit* u : all)
            UnitHand::update(*u, 0, 1);
        refreshes += hands;
    }
    const int64_t allocations = alloc_count::stop();
    int32_t looping = 0;
    for (Unit* u : all)
        looping += UnitHand::continuous_plays(*u, u->activity_state, 1) ? 1 : 0;
    state.counters["time_a_refresh"] = benchmark::Counter(
        static_cast<double>(hands),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_a_refresh"] =
        refreshes ? static_cast<double>(allocations) / refreshes : 0.0;
    state.counters["looping_share"] = static_cast<double>(looping) / hands;
    for (Unit* u : all)
        UnitHand::drop(*u, 1);
    clear_test_units();
}
BENCHMARK(BM_HandRefreshContinuous)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
