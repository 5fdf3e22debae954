// Twenty baths with water in view: one frame's wave steps, each bath's
// surface of 121 vertices moved and its normals rebuilt.
#include "items/ItemLeisure.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int bath_count = 20;
constexpr uint32_t frame_ms = 33;

void BM_WaveStep20Baths(benchmark::State& state)
{
    std::vector<std::unique_ptr<ItemBath>> baths;
    for (int i = 0; i < bath_count; ++i) {
        baths.push_back(std::make_unique<ItemBath>());
        baths.back()->has_water = 1;
        baths.back()->create_water();
    }
    uint32_t now = 0;
    for (auto _ : state) {
        now += frame_ms;
        for (auto& b : baths) {
            b->wave_step(now);
        }
        benchmark::DoNotOptimize(baths.front()->water_plane());
    }
    state.counters["baths"] = bath_count;
}
BENCHMARK(BM_WaveStep20Baths)->Unit(benchmark::kMicrosecond);

} // namespace
