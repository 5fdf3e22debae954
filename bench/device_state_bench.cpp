// What the draw-state caches save: 2,000 small meshes a frame in three
// material runs (opaque, alpha-tested, blended) on the null device, each
// asking for its blend and shading mode before its draw. Reports the state
// changes that reach the device and the draw calls per frame beside the time.
#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "en3d/Sys3D.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

struct Vertex1
{
    float x, y, z, nx, ny, nz;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(Vertex1) == 36);

constexpr int meshes = 2000;
constexpr int runs = 3;
// Blend and shading modes of the three runs: opaque, alpha test, blended.
constexpr uint32_t run_blend[runs] = {0, 1, 2};
constexpr uint32_t run_shading[runs] = {0, 0, 1};

void BM_ThreeMaterialRuns(benchmark::State& state)
{
    NullSys3D::Options options;
    options.width = 1024;
    options.height = 768;
    options.dynamic_buffers = true;
    NullSys3D env(options);
    if (!env.ok()) {
        state.SkipWithError("no null device");
        return;
    }
    std::vector<Vertex1> quad(4, Vertex1{0, 0, 0, 0, 0, 1, 0xFFFFFFFFu, 0, 0});
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    uint64_t state_changes = 0, draws = 0, frames = 0;
    for (auto _ : state) {
        null_device_reset_stats(env.dev);
        env.dev->BeginScene();
        for (int run = 0; run < runs; ++run) {
            for (int m = run * meshes / runs; m < (run + 1) * meshes / runs; ++m) {
                sys3d.set_blend_mode(run_blend[run]);
                sys3d.set_shading_mode(run_shading[run]);
                // The draw gives the ring position as the base vertex.
                sys3d.write_vertices(1, quad.data(), 4);
                sys3d.write_indices(indices, 6, 0);
                sys3d.apply_states();
                sys3d.draw_indexed(4, 0, 2);
            }
        }
        env.dev->EndScene();
        const NullDeviceStats& s = *null_device_stats(env.dev);
        state_changes += s.render_state_sends + s.stage_state_sends + s.sampler_state_sends;
        draws += s.draw_calls;
        frames++;
    }
    state.counters["state_changes_per_frame"] = double(state_changes) / double(frames ? frames : 1);
    state.counters["draw_calls_per_frame"] = double(draws) / double(frames ? frames : 1);
}
BENCHMARK(BM_ThreeMaterialRuns)->Unit(benchmark::kMillisecond);

} // namespace
