// The room kinds' choices over a room of 300 items: an item of a class, a
// bar table for a party of two and the restaurant's kitchen score, each with
// the allocations a call makes (none expected).
#include "RoomBenchWorld.h"

#include "items/ItemSet.h"
#include "rooms/RoomKinds.h"
#include "support/AllocCount.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t items_per_room = 300;

void report(benchmark::State& state, int64_t calls)
{
    // The rate flag divides the calls by the measured time and the invert flag turns that over, so
    // the counter holds seconds per call: 1,000 calls in 0.002 s give 0.000002.
    state.counters["call_us"] = benchmark::Counter(
        static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_call"] =
        static_cast<double>(alloc_count::allocations.load()) / static_cast<double>(calls);
}

Room& bench_room(RoomBenchWorld& w, int32_t code)
{
    return add_test_room(w.floor->number, 2, 2, 40, 40, code);
}

// Every item is put on the same cell (3, 3), so what a benchmark varies is the room's list of
// items and their state, not their places. The returned reference lets the caller set that state
// once the item is in the room.
Item& add(RoomBenchWorld& w, Room& r, int32_t def)
{
    Item& it = w.put(def, 3, 3, 3, 3);
    add_test_room_item(r, it.number);
    return it;
}

void BM_ChooseItemOfClass(benchmark::State& state)
{
    RoomBenchWorld w(48, 48);
    const int32_t d = w.def(1, 32, 32, {{0, 1}});
    Room& r = bench_room(w, 1);
    // Items with an odd index get one occupied group and the others none, so 150 of the 300 are
    // taken.
    for (int32_t i = 0; i < items_per_room; ++i)
        add(w, r, d).occupied_groups = i % 2;
    int64_t calls = 0;
    // Counting starts once the room is complete, so building it is left out, and it stops before
    // the counters are added to the state.
    alloc_count::start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.choose_item_of_class(5, 1));
        ++calls;
    }
    alloc_count::counting = false;
    report(state, calls);
}
BENCHMARK(BM_ChooseItemOfClass);

void BM_BarChooseTable(benchmark::State& state)
{
    RoomBenchWorld w(48, 48);
    const int32_t table = w.def(1, 32, 32);
    const int32_t seat = w.def(2, 32, 32, {{0, 1}});
    // Definition numbers count from one and the vector from zero.
    w.defs[static_cast<size_t>(table - 1)].type_id = RoomKind4::table_type;
    w.defs[static_cast<size_t>(seat - 1)].class_id = 11;
    // The cast to a reference throws if code 4 made another kind of room, so the wrong class is
    // never measured.
    auto& bar = dynamic_cast<RoomKind4&>(bench_room(w, 4));
    // A hundred tables with two chairs each make the 300 items. Slot 0 of a set holds the table
    // and slots 1 and 2 its chairs; both chairs are occupied at every fourth table, 25 in all.
    for (int32_t i = 0; i < items_per_room / 3; ++i) {
        Item& t = add(w, bar, table);
        ItemSet& s = *item_set_array.get(item_set_array.add_set_plain());
        s.items[0] = t.number;
        t.item_set = s.number;
        for (int k = 1; k <= 2; ++k) {
            Item& chair = add(w, bar, seat);
            chair.item_set = s.number;
            chair.occupied_groups = i % 4 == 0 ? 1 : 0;
            s.items[k] = chair.number;
        }
    }
    int64_t calls = 0;
    alloc_count::start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bar.choose_table(2));
        ++calls;
    }
    alloc_count::counting = false;
    report(state, calls);
    // The sets went into a global array, so without this they would outlive the benchmark.
    item_set_array.clear();
}
BENCHMARK(BM_BarChooseTable);

void BM_KitchenScore(benchmark::State& state)
{
    RoomBenchWorld w(48, 48);
    const int32_t station = w.def(1, 32, 32);
    const int32_t equipment = w.def(2, 32, 32);
    w.defs[static_cast<size_t>(station - 1)].type_id = RoomKind2::station_type;
    w.defs[static_cast<size_t>(equipment - 1)].type_id = 393;
    w.defs[static_cast<size_t>(equipment - 1)].cost = 100;
    auto& restaurant = dynamic_cast<RoomKind2&>(bench_room(w, 2));
    // Every third item is a station: 100 stations among 200 pieces of equipment that cost 100
    // each.
    for (int32_t i = 0; i < items_per_room; ++i)
        add(w, restaurant, i % 3 == 0 ? station : equipment);
    int64_t calls = 0;
    alloc_count::start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(restaurant.kitchen_score());
        ++calls;
    }
    alloc_count::counting = false;
    report(state, calls);
}
BENCHMARK(BM_KitchenScore);

} // namespace
