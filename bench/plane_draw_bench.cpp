// The full plane draw on the null device: 2,000 static planes a frame, each
// placed by its own frame and sorted into two material runs (opaque and
// alpha-tested). Reports the state changes that reach the device, the
// transforms and the draw calls per frame beside the time, and the same
// device calls made directly, without the engine, as the baseline (checked
// call kind by call kind before timing). A third frame replays each plane's
// recorded calls after a few checks: the floor of a draw that still reads
// each plane to know it is unchanged.
#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The frame of the goal; a frame small enough for the planes' data to stay
// in the core's caches shows what is left once the memory waits are gone.
constexpr int planes_per_frame = 2000;
constexpr int cached_planes_per_frame = 200;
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

// What the engine sends for a plane in steady state: its world matrix, its
// buffers, and per material run the material, the alpha-test switch, the
// fixed-function program (no vertex shader, the format's FVF, no pixel
// shader: the state apply sends them before every draw) and one draw.
struct RawRun
{
    D3DMATERIAL9 material;
    uint32_t alpha_test;
    uint32_t low, vertices, start, count;
};
struct RawPlane
{
    D3DMATRIX world;
    IDirect3DVertexBuffer9* vb;
    IDirect3DIndexBuffer9* ib;
    uint32_t stride, fvf;
    RawRun runs[2];
    int run_count;
};

RawPlane raw_calls(Plane& p)
{
    RawPlane r{};
    r.world = p.frames[0].world;
    r.vb = p.vertex_buffer;
    r.ib = p.index_buffer;
    r.stride = vertex_format_info(p.vertex_format).stride;
    r.fvf = vertex_format_info(p.vertex_format).fvf;
    for (int32_t s = 0; s < p.primitive_count && r.run_count < 2;) {
        const Plane::Run run = p.run_at(s);
        RawRun& out = r.runs[r.run_count++];
        p.materials[run.material].to_d3d_material(out.material);
        out.alpha_test = p.materials[run.material].blend_mode == 1 ? 1 : 0;
        out.low = run.low;
        out.vertices = uint32_t(run.high - run.low) + 1;
        out.start = uint32_t(3 * run.start);
        out.count = uint32_t(run.end - run.start);
        s = run.end;
    }
    return r;
}

// What a replay of a plane's recorded calls would keep: the inputs it
// compares before replaying (the frame's world, the materials' fields, their
// textures' device objects, the run table) and what it replays (the calls,
// and the device layer's fields the full draw leaves). A sound replay would
// have to compare more than this (the camera, the whole device-layer state,
// the frame's parents, the settings the draw reads, the shader managers), so
// its time is a floor for any draw that still reads each plane to know it is
// unchanged.
struct ReplayCall
{
    enum Kind : uint8_t
    {
        world,
        stream,
        indices,
        material,
        alpha_test,
        no_vertex_shader,
        fvf,
        no_pixel_shader,
        draw
    };
    Kind kind;
    uint32_t a, b, c, d;
    const void* p;
};

struct ReplayRecord
{
    D3DMATRIX world;
    PlaneMaterial materials[2];
    IDirect3DBaseTexture9* textures[2][PlaneMaterial::texture_slots];
    uint16_t ends[2], ranges[4], run_materials[2];
    D3DMATERIAL9 d3d[2];
    ReplayCall calls[3 + 2 * 6];
    int call_count;
    DrawState applied, pending;
    uint32_t alpha_test;
    uint32_t primitives;
};

IDirect3DBaseTexture9* texture_object(const Texture* t)
{
    return t ? t->base : nullptr;
}

// Taken from a plane after a steady-state frame: every plane ends on its
// alpha-tested run, so what the device layer holds after the frame is what
// it holds after each plane's draw.
std::unique_ptr<ReplayRecord> record_of(const Plane& p, const RawPlane& raw)
{
    auto r = std::make_unique<ReplayRecord>();
    r->world = p.frames[0].world;
    std::memcpy(static_cast<void*>(r->materials), p.materials, sizeof r->materials);
    for (int m = 0; m < 2; ++m) {
        for (int i = 0; i < PlaneMaterial::texture_slots; ++i) {
            r->textures[m][i] = texture_object(p.materials[m].textures[i]);
        }
        r->ends[m] = p.material_ends[m];
        r->ranges[2 * m] = p.material_vertex_ranges[2 * m];
        r->ranges[2 * m + 1] = p.material_vertex_ranges[2 * m + 1];
    }
    int n = 0;
    r->calls[n++] = {ReplayCall::world, 0, 0, 0, 0, &r->world};
    r->calls[n++] = {ReplayCall::stream, raw.stride, 0, 0, 0, raw.vb};
    r->calls[n++] = {ReplayCall::indices, 0, 0, 0, 0, raw.ib};
    for (int i = 0; i < raw.run_count; ++i) {
        const RawRun& run = raw.runs[i];
        r->d3d[i] = run.material;
        r->run_materials[i] = p.primitive_materials[run.start / 3];
        r->calls[n++] = {ReplayCall::material, 0, 0, 0, 0, &r->d3d[i]};
        r->calls[n++] = {ReplayCall::alpha_test, run.alpha_test, 0, 0, 0, nullptr};
        r->calls[n++] = {ReplayCall::no_vertex_shader, 0, 0, 0, 0, nullptr};
        r->calls[n++] = {ReplayCall::fvf, raw.fvf, 0, 0, 0, nullptr};
        r->calls[n++] = {ReplayCall::no_pixel_shader, 0, 0, 0, 0, nullptr};
        r->calls[n++] = {ReplayCall::draw, run.low, run.vertices, run.start, run.count, nullptr};
        r->primitives += run.count;
    }
    r->call_count = n;
    r->applied = sys3d.applied;
    r->pending = sys3d.pending;
    r->alpha_test = sys3d.rs_cache[rs_alphatestenable];
    return r;
}

bool unchanged(const Plane& p, const ReplayRecord& r)
{
    if (!p.frames || p.frames[0].parent || p.frames[0].dirty || p.material_count != 2 ||
        std::memcmp(&p.frames[0].world, &r.world, sizeof r.world) != 0 ||
        std::memcmp(static_cast<const void*>(p.materials), r.materials, sizeof r.materials) != 0) {
        return false;
    }
    for (int m = 0; m < 2; ++m) {
        for (int i = 0; i < PlaneMaterial::texture_slots; ++i) {
            if (texture_object(p.materials[m].textures[i]) != r.textures[m][i]) {
                return false;
            }
        }
        if (p.material_ends[m] != r.ends[m] || p.material_vertex_ranges[2 * m] != r.ranges[2 * m] ||
            p.material_vertex_ranges[2 * m + 1] != r.ranges[2 * m + 1]) {
            return false;
        }
    }
    return p.primitive_materials[0] == r.run_materials[0] &&
           p.primitive_materials[r.ends[0]] == r.run_materials[1];
}

void replay(IDirect3DDevice9* dev, const Plane& p, const ReplayRecord& r)
{
    for (int i = 0; i < r.call_count; ++i) {
        const ReplayCall& c = r.calls[i];
        switch (c.kind) {
        case ReplayCall::world:
            dev->SetTransform(D3DTS_WORLD, static_cast<const D3DMATRIX*>(c.p));
            break;
        case ReplayCall::stream:
            dev->SetStreamSource(0, static_cast<IDirect3DVertexBuffer9*>(const_cast<void*>(c.p)), 0,
                                 c.a);
            break;
        case ReplayCall::indices:
            dev->SetIndices(static_cast<IDirect3DIndexBuffer9*>(const_cast<void*>(c.p)));
            break;
        case ReplayCall::material:
            dev->SetMaterial(static_cast<const D3DMATERIAL9*>(c.p));
            break;
        case ReplayCall::alpha_test:
            dev->SetRenderState(D3DRS_ALPHATESTENABLE, c.a);
            break;
        case ReplayCall::no_vertex_shader:
            dev->SetVertexShader(nullptr);
            break;
        case ReplayCall::fvf:
            dev->SetFVF(c.a);
            break;
        case ReplayCall::no_pixel_shader:
            dev->SetPixelShader(nullptr);
            break;
        case ReplayCall::draw:
            dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, c.a, c.b, c.c, c.d);
            break;
        }
    }
    // What the full draw leaves in the device layer.
    Sys3D& s = sys3d;
    s.world_matrix = p.frames[0].world;
    s.object_matrix = p.frames[0].world;
    s.world_matrix_state = 2;
    s.applied = r.applied;
    s.pending = r.pending;
    s.rs_cache[rs_alphatestenable] = r.alpha_test;
    s.state_changed = 0;
    s.stats_frame[0] += r.primitives;
}

// with_program: the three program calls of each run too, as the engine
// makes them; without, the figure of earlier measures.
void draw_raw(IDirect3DDevice9* dev, const std::vector<RawPlane>& planes, bool with_program)
{
    for (const RawPlane& p : planes) {
        dev->SetTransform(D3DTS_WORLD, &p.world);
        dev->SetStreamSource(0, p.vb, 0, p.stride);
        dev->SetIndices(p.ib);
        for (int i = 0; i < p.run_count; ++i) {
            const RawRun& r = p.runs[i];
            dev->SetMaterial(&r.material);
            dev->SetRenderState(D3DRS_ALPHATESTENABLE, r.alpha_test);
            if (with_program) {
                dev->SetVertexShader(nullptr);
                dev->SetFVF(p.fvf);
                dev->SetPixelShader(nullptr);
            }
            dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, r.low, r.vertices, r.start, r.count);
        }
    }
}

bool same_draw(const NullDrawRecord& a, const NullDrawRecord& b)
{
    return a.type == b.type && a.indexed == b.indexed && a.base_vertex == b.base_vertex &&
           a.start == b.start && a.min_index == b.min_index && a.num_vertices == b.num_vertices &&
           a.primitive_count == b.primitive_count && a.fvf == b.fvf && a.stride == b.stride &&
           a.vertex_buffer == b.vertex_buffer && a.index_buffer == b.index_buffer;
}

// The counts both ways must agree on, frame for frame.
struct FrameCalls
{
    uint32_t state_sends, transforms, streams, indices, materials, textures, programs, draws,
        primitives, errors;
    NullDrawRecord last_draw;

    static FrameCalls of(IDirect3DDevice9* dev)
    {
        const NullDeviceStats& s = *null_device_stats(dev);
        return {s.render_state_sends + s.stage_state_sends + s.sampler_state_sends,
                s.transform_sets,
                s.stream_source_sets,
                s.index_sets,
                s.material_sets,
                s.texture_binds,
                s.vertex_shader_sets + s.fvf_sets + s.pixel_shader_sets,
                s.draw_calls,
                s.primitives,
                s.draw_errors,
                s.last_draw};
    }
    bool operator==(const FrameCalls& o) const
    {
        return state_sends == o.state_sends && transforms == o.transforms && streams == o.streams &&
               indices == o.indices && materials == o.materials && textures == o.textures &&
               programs == o.programs && draws == o.draws && primitives == o.primitives &&
               errors == o.errors && same_draw(last_draw, o.last_draw);
    }
};

struct StaticFrame
{
    NullSys3D env;
    std::vector<std::unique_ptr<Plane>> planes;
    std::vector<RawPlane> raw;
    std::vector<std::unique_ptr<ReplayRecord>> records;
    size_t replayed = 0; // planes of the last replay frame that took their record
    Camera camera;

    explicit StaticFrame(int count)
    {
        if (!env.ok()) {
            return;
        }
        sys3d.reset_draw_state();
        sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
        for (int n = 0; n < count; ++n) {
            planes.push_back(make_plane(n));
        }
    }
    ~StaticFrame()
    {
        planes.clear();
        sys3d.restore_head = sys3d.restore_tail = nullptr;
    }

    FrameCalls engine_frame()
    {
        null_device_reset_stats(env.dev);
        env.dev->BeginScene();
        for (auto& p : planes) {
            p->draw(&camera, 1);
        }
        env.dev->EndScene();
        return FrameCalls::of(env.dev);
    }
    FrameCalls replay_frame()
    {
        null_device_reset_stats(env.dev);
        env.dev->BeginScene();
        replayed = 0;
        for (size_t i = 0; i < planes.size(); ++i) {
            Plane& p = *planes[i];
            if (unchanged(p, *records[i])) {
                replay(env.dev, p, *records[i]);
                ++replayed;
            } else {
                p.draw(&camera, 1);
            }
        }
        env.dev->EndScene();
        return FrameCalls::of(env.dev);
    }
    FrameCalls raw_frame(bool with_program)
    {
        null_device_reset_stats(env.dev);
        env.dev->BeginScene();
        draw_raw(env.dev, raw, with_program);
        env.dev->EndScene();
        return FrameCalls::of(env.dev);
    }
    // Brings the engine to its steady state, takes the raw calls from the
    // planes and their records, and checks that the raw and the replay
    // frames send what the engine sends.
    bool check(benchmark::State& state)
    {
        if (!env.ok()) {
            state.SkipWithError("no null device");
            return false;
        }
        engine_frame();
        const FrameCalls engine = engine_frame();
        for (auto& p : planes) {
            raw.push_back(raw_calls(*p));
            records.push_back(record_of(*p, raw.back()));
        }
        // Two frames' device calls, named in the error when they differ.
        auto differ = [&](const std::string& what, const FrameCalls& a, const FrameCalls& b) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "%s differ: %u/%u draws, %u/%u states, %u/%u transforms, %u/%u program "
                          "calls",
                          what.c_str(), a.draws, b.draws, a.state_sends, b.state_sends,
                          a.transforms, b.transforms, a.programs, b.programs);
            state.SkipWithError(text);
            return false;
        };
        // The raw frame leaves the alpha test on, as the engine's does.
        const FrameCalls direct = raw_frame(true);
        if (!(engine == direct) || engine.errors != 0 ||
            engine.draws != uint32_t(2 * planes.size())) {
            return differ("the engine and the raw calls", engine, direct);
        }
        const FrameCalls replay_calls = replay_frame();
        if (!(replay_calls == engine) || replayed != planes.size()) {
            return differ("the replay (" + std::to_string(replayed) + " of " +
                              std::to_string(planes.size()) + " planes replayed) and the engine",
                          replay_calls, engine);
        }
        return true;
    }
};

void report(benchmark::State& state, const FrameCalls& f)
{
    state.counters["state_changes_per_frame"] = double(f.state_sends);
    state.counters["transforms_per_frame"] = double(f.transforms);
    state.counters["draw_calls_per_frame"] = double(f.draws);
}

// Times one kind of frame over the planes of the argument, once both
// kinds are seen to send the same.
template <class Frame> void time_frames(benchmark::State& state, Frame frame)
{
    StaticFrame f(int(state.range(0)));
    if (!f.check(state)) {
        return;
    }
    FrameCalls last{};
    for (auto _ : state) {
        last = frame(f);
    }
    report(state, last);
}

void BM_DrawStaticPlanes(benchmark::State& state)
{
    // Static planes draw from their own buffers; the screen size does not matter.
    time_frames(state, [](StaticFrame& f) { return f.engine_frame(); });
}
BENCHMARK(BM_DrawStaticPlanes)
    ->Arg(planes_per_frame)
    ->Arg(cached_planes_per_frame)
    ->Unit(benchmark::kMicrosecond);

// The baseline: the device calls of the same frame made directly.
void BM_DrawStaticPlanesRawCalls(benchmark::State& state)
{
    time_frames(state, [](StaticFrame& f) { return f.raw_frame(true); });
}
BENCHMARK(BM_DrawStaticPlanesRawCalls)
    ->Arg(planes_per_frame)
    ->Arg(cached_planes_per_frame)
    ->Unit(benchmark::kMicrosecond);

// The floor of a replay that still reads each plane to know it is
// unchanged: the recorded calls after fewer checks than a sound replay needs.
void BM_DrawStaticPlanesReplayFloor(benchmark::State& state)
{
    time_frames(state, [](StaticFrame& f) { return f.replay_frame(); });
}
BENCHMARK(BM_DrawStaticPlanesReplayFloor)
    ->Arg(planes_per_frame)
    ->Arg(cached_planes_per_frame)
    ->Unit(benchmark::kMicrosecond);

// The baseline of earlier measures, which left out the program calls the
// engine makes before each draw: kept to compare with those figures.
void BM_DrawStaticPlanesRawCallsWithoutProgram(benchmark::State& state)
{
    time_frames(state, [](StaticFrame& f) { return f.raw_frame(false); });
}
BENCHMARK(BM_DrawStaticPlanesRawCallsWithoutProgram)
    ->Arg(planes_per_frame)
    ->Arg(cached_planes_per_frame)
    ->Unit(benchmark::kMicrosecond);

} // namespace
