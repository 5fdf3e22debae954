// The unlock cheat over 2,000 lockable item rows into an empty profile: one
// write of "PROFILE.DAT" after the pass, at most 20 ms and at least 100
// times faster than a write per new entry (the single unlock's own way),
// which runs beside it as the baseline.
#include "support/TempDir.h"

#include "en/UserFolder.h"
#include "flow/Profile.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int32_t rows = 2000;

struct Rows
{
    TempDir dir;
    Rows()
    {
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
        ObjectRes::create_registry();
        item_res.open();
        item_res.loaded = 1;
        for (int32_t i = 1; i <= rows; ++i) {
            auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
            std::snprintf(d.head.name, sizeof d.head.name, "LOCKED_ITEM_%d", i);
            d.need_unlock = 1;
            d.light_time_number = -1;
        }
        item_res.rebuild_indexes();
        item_res.sort_name_index();
    }
    ~Rows()
    {
        profile.init();
        item_res.unload();
        ObjectRes::destroy_registry();
        user_folder[0] = 0;
    }
};

void BM_unlock_all_items(benchmark::State& state)
{
    Rows r;
    for (auto _ : state) {
        profile.init();
        benchmark::DoNotOptimize(profile.unlock_all_items());
    }
}
BENCHMARK(BM_unlock_all_items)->Unit(benchmark::kMillisecond);

void BM_unlock_each_item_written(benchmark::State& state)
{
    Rows r;
    for (auto _ : state) {
        profile.init();
        for (int32_t n = 1; n <= rows; ++n)
            benchmark::DoNotOptimize(profile.unlock_item(n, false, true));
    }
}
BENCHMARK(BM_unlock_each_item_written)->Unit(benchmark::kMillisecond);

} // namespace
