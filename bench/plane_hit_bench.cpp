// Plane hit tests: 10,000 segments per iteration against one plane of
// 20,000 triangles (a 100 x 100 grid of squares with a gentle relief), as
// the build-mode cursors and the visibility tests shoot them. Two thirds of
// the segments come down onto the grid, the rest pass beside it.
#include "en3d/Plane.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int grid = 100; // squares per side: 2 x 100 x 100 triangles
constexpr int segments = 10000;

void build_grid(Plane& p)
{
    const int side = grid + 1;
    p.init(side * side, 2 * grid * grid, 1, 1);
    auto* v = static_cast<PlaneVertex1*>(p.get_vertex());
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            PlaneVertex1& r = v[y * side + x];
            r = {};
            r.pos = {float(x), float(y), 0.25f * std::sin(0.3f * x) * std::cos(0.2f * y)};
            r.normal = {0, 0, 1};
            r.color = 0xFFFFFFFF;
        }
    }
    int t = 0;
    for (int y = 0; y < grid; ++y) {
        for (int x = 0; x < grid; ++x) {
            const auto a = static_cast<uint16_t>(y * side + x);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + side + 1);
            const auto d = static_cast<uint16_t>(a + side);
            p.set_triangle(t++, 0, a, b, c);
            p.set_triangle(t++, 0, a, c, d);
        }
    }
}

struct Shot
{
    D3DVECTOR start, end;
};

std::vector<Shot> make_shots()
{
    std::mt19937 rng(2907);
    std::uniform_real_distribution<float> on(0.0f, float(grid));
    std::uniform_real_distribution<float> off(float(grid) + 1.0f, 2.0f * grid);
    std::uniform_real_distribution<float> lean(-3.0f, 3.0f);
    std::vector<Shot> out;
    out.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const bool hits = i % 3 != 2;
        const float x = hits ? on(rng) : off(rng);
        const float y = on(rng);
        out.push_back({{x, y, 10.0f}, {x + lean(rng), y + lean(rng), -10.0f}});
    }
    return out;
}

void BM_PlaneHitTest(benchmark::State& state)
{
    Plane p(1, 0);
    build_grid(p);
    const std::vector<Shot> shots = make_shots();
    const auto two_sided = static_cast<uint8_t>(state.range(0));
    int64_t hits = 0;
    for (auto _ : state) {
        for (const Shot& s : shots) {
            float t = 0.0f;
            hits += p.hit_test(t, s.start, s.end, two_sided) != 0;
            benchmark::DoNotOptimize(t);
        }
    }
    state.counters["hits_per_iteration"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * segments);
}

} // namespace

BENCHMARK(BM_PlaneHitTest)->Arg(0)->Arg(1)->ArgName("two_sided")->Unit(benchmark::kMillisecond);
