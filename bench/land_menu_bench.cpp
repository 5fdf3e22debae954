// The land screens' work at their largest: the free plots of 200 lands of
// 16 plots collected for the list, beside one bare scan of the same plot
// records (the goal is at most twice the scan), and the firm slots of a
// kind filled from a table of 600 firm rows.
#include "grounds/Land.h"
#include "menu/i_buyland.h"
#include "menu/i_landmode.h"
#include "tables/FirmDefTables.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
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

} // namespace
