// The unlock browser's class fill at the build browser's scale (200 classes,
// 400 types, 4,000 items and 1,000 sets with 800 unlocks) beside one bare
// pass over the item and set tables reading class, type, style and flags
// (the goal: at most 4 times that pass), and a whole walk from a class to
// its items.
#include "ItemBarePass.h"
#include "flow/Profile.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "menu/i_unlockitemlist.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

using unlock_lists::max_values;

using namespace item_bench;

struct Tables
{
    Tables()
    {
        item_bench::fill_tables();
        item_res.item_class->rebuild_indexes();
        item_res.item_class->sort_name_index();
        item_res.item_type->rebuild_indexes();
        item_res.item_type->sort_name_index();
    }
    ~Tables()
    {
        item_bench::free_tables();
        ObjectRes::destroy_registry();
    }
};

void BM_UnlockClassFill(benchmark::State& state)
{
    Tables tables;
    int32_t out[max_values];
    for (auto _ : state)
        benchmark::DoNotOptimize(unlock_lists::collect_classes(1, out));
}
BENCHMARK(BM_UnlockClassFill)->Unit(benchmark::kMicrosecond);

void BM_UnlockWalkToItems(benchmark::State& state)
{
    Tables tables;
    int32_t out[max_values], it[max_values], st[max_values];
    for (auto _ : state) {
        const int32_t nc = unlock_lists::collect_classes(1, out);
        const int32_t c = nc > 0 ? out[nc / 2] : 1;
        const int32_t nt = unlock_lists::collect_types(1, c, out);
        int32_t ni = 0, ns = 0;
        unlock_lists::collect_entries(1, nt > 0 ? out[0] : 1, it, ni, st, ns);
        benchmark::DoNotOptimize(ni + ns + unlock_lists::single_type(1, c));
    }
}
BENCHMARK(BM_UnlockWalkToItems)->Unit(benchmark::kMicrosecond);

// The bare pass the fill is measured against.
void BM_BarePassOverItemsAndSets(benchmark::State& state)
{
    Tables tables;
    for (auto _ : state) {
        uint32_t sum = bare_pass_over_items_and_sets();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BarePassOverItemsAndSets)->Unit(benchmark::kMicrosecond);

} // namespace
