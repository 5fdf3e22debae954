// The shader managers under a frame's load: 2,000 draws a frame over 12
// draw states on the null device, both managers live, the vertex shaders
// linked from the demo pack's fragment archive. Reports, beside the time,
// the shaders built in the last frame (0 once every state has its shader)
// and the constant registers sent per frame.
#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "en3d/Light.h"
#include "en3d/PShader.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"
#include "en3d/VertexFormat.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

constexpr int draws = 2000;

struct Key
{
    uint8_t format;
    uint32_t shading_mode;
    uint32_t features;
};
// Lit and fogged meshes, other shading modes, cube maps, skinned models,
// shadow receivers, point sprites and one fixed-function state.
constexpr Key keys[] = {{1, 1, 0x1000},  {1, 2, 0x1000}, {1, 1, 0x1002}, {1, 1, 0x0004},
                        {1, 14, 0x1000}, {7, 1, 0x0000}, {7, 1, 0x0002}, {1, 1, 0x4000},
                        {4, 1, 0x0100},  {2, 1, 0x1000}, {1, 1, 0x0000}, {5, 1, 0x0001}};
constexpr int key_count = sizeof keys / sizeof keys[0];

void BM_TwelveDrawStates(benchmark::State& state)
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
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
    sys3d.vs_major = static_cast<int32_t>(D3DSHADER_VERSION_MAJOR(sys3d.caps.VertexShaderVersion));
    sys3d.ps_major = static_cast<int32_t>(D3DSHADER_VERSION_MAJOR(sys3d.caps.PixelShaderVersion));
    auto* vs = new VShader;
    auto* ps = new PShader;
    sys3d.vshader = vs;
    sys3d.pshader = ps;
    sys3d.set_rs_lighting(1);
    Light sun, lamp;
    sun.set_type(Light::type_directional);
    sun.update();
    sun.turn_on();
    lamp.set_type(Light::type_point);
    lamp.update();
    lamp.turn_on();
    vs->dot3_light = sun.slot;

    std::vector<uint8_t> vertices(4 * 72, 0);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    uint64_t frames = 0, registers = 0, built_last = 0;
    for (auto _ : state) {
        const uint32_t builds = vs->builds;
        const uint64_t sent = vs->registers_sent;
        env.dev->BeginScene();
        for (int d = 0; d < draws; ++d) {
            const Key& k = keys[(d * key_count) / draws];
            sys3d.set_shading_mode(k.shading_mode);
            sys3d.set_shading_flags(k.features);
            sys3d.write_vertices(k.format, vertices.data(), 4);
            sys3d.write_indices(indices, 6, 0);
            sys3d.apply_states();
            sys3d.draw_indexed(4, 0, 2);
        }
        env.dev->EndScene();
        built_last = vs->builds - builds;
        registers += vs->registers_sent - sent;
        ++frames;
    }
    state.counters["shaders_built_last_frame"] = static_cast<double>(built_last);
    state.counters["shaders_built_total"] = static_cast<double>(vs->builds);
    state.counters["registers_per_frame"] =
        frames ? static_cast<double>(registers) / static_cast<double>(frames) : 0.0;
    sun.release();
    lamp.release();
    sys3d.vshader = nullptr;
    sys3d.pshader = nullptr;
    delete vs;
    delete ps;
    std::filesystem::current_path(saved);
}
BENCHMARK(BM_TwelveDrawStates)->Unit(benchmark::kMicrosecond);

} // namespace
