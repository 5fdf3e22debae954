// The full plane draw on the null device: 2,000 static planes a frame, each
// placed by its own frame and sorted into two material runs (opaque and
// alpha-tested). Reports the state changes that reach the device, the
// transforms and the draw calls per frame beside the time.
#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/Sys3D.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int planes_per_frame = 2000;
constexpr int vertices = 24;
constexpr int triangles = 12;

std::unique_ptr<Plane> make_plane(int n)
{
    auto p = std::make_unique<Plane>(1, 0);
    p->init(vertices, triangles, 2, 1);
    auto* v = static_cast<PlaneVertex1*>(p->get_vertex());
    for (int i = 0; i < vertices; ++i) {
        std::memset(&v[i], 0, sizeof v[i]);
        v[i].pos = {float(i % 4), float(i / 4), 0.0f};
        v[i].normal = {0.0f, 0.0f, 1.0f};
        v[i].color = 0xFFFFFFFFu;
    }
    for (int t = 0; t < triangles; ++t) {
        p->set_triangle(t, static_cast<uint16_t>(t % 2), static_cast<uint16_t>(t),
                        static_cast<uint16_t>(t + 1), static_cast<uint16_t>(t + 2));
    }
    p->materials[1].blend_mode = 1;
    p->sort_by_material(true);
    p->frames[0].local._41 = float(n % 50);
    p->frames[0].local._43 = float(n / 50);
    p->frames[0].dirty = 1;
    p->create_buffers();
    return p;
}

void BM_DrawStaticPlanes(benchmark::State& state)
{
    // Static planes draw from their own buffers; the screen size does not matter.
    NullSys3D env;
    if (!env.ok()) {
        state.SkipWithError("no null device");
        return;
    }
    sys3d.reset_draw_state();
    sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
    std::vector<std::unique_ptr<Plane>> planes;
    for (int n = 0; n < planes_per_frame; ++n) {
        planes.push_back(make_plane(n));
    }
    Camera camera_object;
    Camera* camera = &camera_object;
    uint64_t state_changes = 0, transforms = 0, draws = 0, frames = 0;
    for (auto _ : state) {
        null_device_reset_stats(env.dev);
        env.dev->BeginScene();
        for (auto& p : planes) {
            p->draw(camera, 1);
        }
        env.dev->EndScene();
        const NullDeviceStats& s = *null_device_stats(env.dev);
        state_changes += s.render_state_sends + s.stage_state_sends + s.sampler_state_sends;
        transforms += s.transform_sets;
        draws += s.draw_calls;
        frames++;
    }
    const double n = double(frames ? frames : 1);
    state.counters["state_changes_per_frame"] = double(state_changes) / n;
    state.counters["transforms_per_frame"] = double(transforms) / n;
    state.counters["draw_calls_per_frame"] = double(draws) / n;
    planes.clear();
    sys3d.restore_head = sys3d.restore_tail = nullptr;
}
BENCHMARK(BM_DrawStaticPlanes)->Unit(benchmark::kMillisecond);

} // namespace
