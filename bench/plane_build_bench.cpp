// What a freshly read plane costs before its first draw: sorting 50,000
// triangles of 30 materials by material and building its static vertex and
// index buffers on the null device. Each iteration starts from the same
// unsorted triangle list.
#include "en3d/Plane.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Times the material sort and buffer creation of one plane, over and over. The plane is filled
// once and its unsorted lists are copied aside; each iteration puts them back with the clock
// paused, then sorts and builds.
constexpr int triangles = 50000;
constexpr int materials = 30;
constexpr int vertices = 30000;

void build(Plane& p, std::vector<PlanePrimitive>& order, std::vector<uint16_t>& mats)
{
    p.init(vertices, triangles, materials, 1);
    auto* v = static_cast<PlaneVertex1*>(p.get_vertex());
    for (int i = 0; i < vertices; ++i) {
        v[i] = {};
        // A grid 173 wide: vertex 200 lies at (27, 1).
        v[i].pos = {float(i % 173), float(i / 173), 0.0f};
        v[i].normal = {0, 0, 1};
        v[i].color = 0xFFFFFFFF;
    }
    std::mt19937 rng(5);
    for (int t = 0; t < triangles; ++t) {
        // At most 29,997, so that a + 2 still names the last vertex, 29,999.
        const auto a = static_cast<uint16_t>(rng() % (vertices - 2));
        p.set_triangle(t, static_cast<uint16_t>(rng() % materials), a, uint16_t(a + 1),
                       uint16_t(a + 2));
    }
    order.assign(p.indices, p.indices + triangles);
    mats.assign(p.primitive_materials, p.primitive_materials + triangles);
}

void BM_SortAndCreateBuffers(benchmark::State& state)
{
    NullSys3D env;
    if (!env.ok()) {
        state.SkipWithError("no null device");
        return;
    }
    std::vector<PlanePrimitive> order;
    std::vector<uint16_t> mats;
    {
        Plane p;
        build(p, order, mats);
        for (auto _ : state) {
            state.PauseTiming();
            // The sort changes these lists in place, so without the copy later iterations would
            // time sorted input. Both are restored together, as entry t of each describes the same
            // triangle.
            std::memcpy(p.indices, order.data(), order.size() * sizeof(PlanePrimitive));
            std::memcpy(p.primitive_materials, mats.data(), mats.size() * 2);
            // The buffers of the previous pass no longer match the restored lists, so both parts
            // are marked changed.
            p.invalidate(Plane::changed_vertices | Plane::changed_primitives);
            state.ResumeTiming();
            p.sort_by_material(true);
            benchmark::DoNotOptimize(p.create_buffers());
        }
    }
    state.counters["triangles"] = triangles;
    state.SetItemsProcessed(state.iterations() * triangles);
}
BENCHMARK(BM_SortAndCreateBuffers)->Unit(benchmark::kMillisecond);

} // namespace
