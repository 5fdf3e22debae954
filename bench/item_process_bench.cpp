// The item list's per-frame update over 10,000 plain items of 50
// definitions (no model, no sound in hearing, no light time): the time of a
// frame and its heap allocations once the list is built.
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

#include "en/GameSys.h"
#include "support/AllocCount.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int item_count = 10000;
constexpr int def_count = 50;

// Definitions lent to the item table for the run; half carry an ambient
// sound, which the update remembers without a listener to play it to.
struct Defs
{
    std::vector<ItemDef> defs;

    Defs() : defs(def_count)
    {
        for (int i = 0; i < def_count; ++i) {
            ItemDef& d = defs[static_cast<size_t>(i)];
            d.head.number = static_cast<uint16_t>(i + 1);
            std::snprintf(d.head.name, sizeof d.head.name, "BENCH\\ITEM%02d", i);
            d.light_time_number = 0;
            d.sounds[0] = i % 2;
        }
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = def_count;
        for (int i = 0; i < item_count; ++i)
            item_array.add_item(i % def_count + 1);
    }
    ~Defs()
    {
        item_array.clear();
        item_res.records = nullptr;
        item_res.count = 0;
    }
};

void BM_Process10000PlainItems(benchmark::State& state)
{
    Defs defs;
    item_array.process(); // the first frame takes up the definitions' sounds
    int64_t frames = 0;
    alloc_count::start();
    for (auto _ : state) {
        game_sys.total_game_time += 33;
        item_array.process();
        ++frames;
    }
    const int64_t allocations = alloc_count::stop();
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["items"] = static_cast<double>(item_array.count());
    game_sys.total_game_time = 0;
}

BENCHMARK(BM_Process10000PlainItems)->Unit(benchmark::kMicrosecond);

} // namespace
