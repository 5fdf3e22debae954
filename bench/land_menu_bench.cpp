// The land screens' work at their largest: the free plots of 200 lands of
// 16 plots collected for the list, beside one bare scan of the same plot
// records (the goal is at most twice the scan), and the firm slots of a
// kind filled from a table of 600 firm rows; 256 outdoor items of a
// category collected and sorted, beside a plain stable sort of their 256
// precomputed keys (the goal is at most 1.3 times the sort).
#include "grounds/Land.h"
#include "ilib/Misc.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "menu/i_buyland.h"
#include "menu/i_landitem.h"
#include "menu/i_landmode.h"
#include "tables/FirmDefTables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int lands = 200, plots = 16, firm_rows = 600;

std::vector<std::unique_ptr<Land>>& town()
{
    static std::vector<std::unique_ptr<Land>> all = [] {
        std::vector<std::unique_ptr<Land>> v;
        for (int n = 0; n < lands; ++n) {
            auto l = std::make_unique<Land>();
            l->plot_count = plots;
            l->plots = std::make_unique<LandPlot[]>(plots);
            // Most plots are bought: the list reaches its end late.
            for (int p = 0; p < plots; ++p)
                l->plots[p].bought = (n * plots + p) % 37 != 0;
            v.push_back(std::move(l));
        }
        return v;
    }();
    return all;
}

void BM_FreePlotList(benchmark::State& state)
{
    static BuyLandList list;
    for (auto _ : state) {
        list.plot_count = 0;
        for (int n = 0; n < lands; ++n)
            list.add_free_plots(n + 1, *town()[static_cast<size_t>(n)]);
        benchmark::DoNotOptimize(list.plot_count);
    }
}
BENCHMARK(BM_FreePlotList);

void BM_BarePlotScan(benchmark::State& state)
{
    for (auto _ : state) {
        int32_t free = 0;
        for (const auto& l : town())
            for (int p = l->plot_count; p >= 1; --p)
                free += l->get_plot(p)->bought == 0;
        benchmark::DoNotOptimize(free);
    }
}
BENCHMARK(BM_BarePlotScan);

void BM_FirmSlots(benchmark::State& state)
{
    ObjectRes::create_registry();
    firm_res.open();
    firm_res.loaded = 1;
    for (int n = 0; n < firm_rows; ++n) {
        auto& r = *reinterpret_cast<FirmDefRow*>(firm_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "FIRM%d", n);
        r.firm_type = static_cast<uint32_t>(n % 7);
    }
    static LandModeMenu menu;
    int32_t kind = 1;
    for (auto _ : state) {
        menu.set_firm_kind(kind);
        kind = kind % 6 + 1;
        benchmark::DoNotOptimize(menu.slot_rows[0]);
    }
    menu.set_firm_kind(0);
    firm_res.unload();
    ObjectRes::destroy_registry();
}
BENCHMARK(BM_FirmSlots);

constexpr int outdoor_items = 256;
constexpr int16_t park_types[] = {120, 321, 322, 323, 324, 325};

// 256 park items of the six park types in the table, with mixed-case codes
// and costs that often tie.
void park_table()
{
    ObjectRes::create_registry();
    item_res.open();
    item_res.loaded = 1;
    for (int t = 1; t <= 330; ++t) {
        auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "%sTYPE%d", t % 2 ? "park" : "Park", t);
    }
    item_res.item_type->loaded = 1;
    for (int n = 0; n < outdoor_items; ++n) {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "%cITEM%d", n % 3 ? 'a' : 'B',
                      (n * 97) % outdoor_items);
        d.type_id = park_types[(n * 7) % 6];
        d.cost = (n * 13) % 50;
        d.light_time_number = -1;
    }
    item_res.rebuild_indexes();
    item_res.sort_name_index();
}

void drop_table()
{
    item_res.unload();
    ObjectRes::destroy_registry();
}

void BM_OutdoorItemsFillAndSort(benchmark::State& state)
{
    park_table();
    int32_t items[land_items::max_items];
    for (auto _ : state) {
        const int32_t n = land_items::collect(2, items);
        land_items::sort(items, n);
        benchmark::DoNotOptimize(items[0]);
    }
    drop_table();
}
BENCHMARK(BM_OutdoorItemsFillAndSort);

// The same order from keys made once (lower-case type code, cost, code);
// each round sorts a fresh copy of them, the copy included.
void BM_StableSortOfPrecomputedKeys(benchmark::State& state)
{
    park_table();
    struct Key
    {
        const char* type;
        int32_t cost;
        const char* code;
        int32_t item;
    };
    std::vector<std::string> lowered;
    lowered.reserve(2 * outdoor_items);
    std::vector<Key> keys;
    const auto lower = [&lowered](const char* s) {
        std::string t = s;
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        lowered.push_back(t);
        return lowered.back().c_str();
    };
    for (int32_t n = 1; n <= item_res.count; ++n) {
        const ItemDef* d = item_res.row(n);
        const char* type =
            lower(item_res.type_row(d->type_id == 325 ? 120 : d->type_id)->head.name);
        keys.push_back({type, d->cost, lower(d->head.name), n});
    }
    Key work[outdoor_items];
    for (auto _ : state) {
        std::copy(keys.begin(), keys.end(), work);
        std::stable_sort(work, work + keys.size(), [](const Key& a, const Key& b) {
            if (const int c = std::strcmp(a.type, b.type))
                return c < 0;
            if (a.cost != b.cost)
                return a.cost < b.cost;
            return std::strcmp(a.code, b.code) < 0;
        });
        benchmark::DoNotOptimize(work[0].item);
    }
    drop_table();
}
BENCHMARK(BM_StableSortOfPrecomputedKeys);

} // namespace
