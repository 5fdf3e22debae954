// Bicubic sampling speed: 10,000,000 samples at scattered positions on a
// generated 512 x 512 height map.
#include "ilib/Plasma.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Times two ways of sampling one kind of height map, bicubic with slopes and the plain sample
// call, over the same scattered positions. Each benchmark owns a static Map, built before its
// timed loop starts. The summed results go to DoNotOptimize, so the sampling can't be dropped as
// unused work.
constexpr int samples = 10 * 1000 * 1000;

struct Map
{
    Plasma plasma;
    std::vector<float> xs, ys;
    Map()
    {
        plasma.create(512, 512, 0);
        plasma.fill(0, 40, 12345);
        // A fixed table of positions, so the loop measures sampling only.
        uint32_t seed = 3;
        xs.resize(4096);
        ys.resize(4096);
        for (size_t i = 0; i < xs.size(); ++i) {
            seed = seed * 22695477u + 1u;
            // The remainder and division give positions from 0 to 511.999, inside the 512 x 512
            // map.
            xs[i] = static_cast<float>((seed >> 8) % 512000) / 1000.0f;
            seed = seed * 22695477u + 1u;
            ys[i] = static_cast<float>((seed >> 8) % 512000) / 1000.0f;
        }
    }
};

void BM_PlasmaBicubic(benchmark::State& state)
{
    static Map m;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < samples; ++i) {
            // The mask wraps the index because the table has 4,096 entries, a power of two: sample
            // 4,096 reads entry 0 again.
            size_t k = static_cast<size_t>(i) & 4095;
            float dx, dy;
            sum += m.plasma.sample_bicubic(m.xs[k], m.ys[k], &dx, &dy) + dx + dy;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(BM_PlasmaBicubic)->Unit(benchmark::kMillisecond);

void BM_PlasmaPlanar(benchmark::State& state)
{
    static Map m;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < samples; ++i) {
            size_t k = static_cast<size_t>(i) & 4095;
            sum += m.plasma.sample(m.xs[k], m.ys[k], 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(BM_PlasmaPlanar)->Unit(benchmark::kMillisecond);

} // namespace
