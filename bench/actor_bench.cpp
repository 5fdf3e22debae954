// Actors on the null device: culling and plane collection of 10,000 actors
// of three definitions with detail levels; 500 actors of one definition of
// three materials (the middle one alpha-tested) drawn one by one against
// definition batches (draw calls, state changes, material sends and
// transforms a frame); the light choice of 2,000 actors among 64 lights.
//
// A batch cannot save draw calls: the device draws one instance at a time
// (no instancing on this device interface), each with its own world
// matrix. It orders the draws by material, so that a material's states are
// sent once a batch instead of once an actor, at the price of one world
// matrix an actor and material instead of one an actor.
#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Light.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

Plane* make_plane(int materials)
{
    constexpr int vertices = 24, triangles = 12;
    auto* p = new Plane(1, 0);
    p->init(vertices, triangles, materials, 1);
    auto* v = static_cast<PlaneVertex1*>(p->get_vertex());
    for (int i = 0; i < vertices; ++i) {
        std::memset(&v[i], 0, sizeof v[i]);
        v[i].pos = {float(i % 4), float(i / 4), 0.0f};
        v[i].normal = {0.0f, 0.0f, 1.0f};
        v[i].color = 0xFFFFFFFFu;
    }
    for (int t = 0; t < triangles; ++t) {
        p->set_triangle(t, static_cast<uint16_t>(t % materials), static_cast<uint16_t>(t),
                        static_cast<uint16_t>(t + 1), static_cast<uint16_t>(t + 2));
    }
    for (int m = 0; m < materials; ++m) {
        p->materials[m].pass = 1;
        p->materials[m].diffuse = 0xFF000000u + uint32_t(m);
        p->materials[m].blend_mode = m == 1 ? 1 : 0;
    }
    p->sort_by_material(true);
    p->update_alpha_flag();
    return p;
}

std::unique_ptr<ActorDef> make_def(int materials, int levels)
{
    auto d = std::make_unique<ActorDef>();
    Plane* p = make_plane(materials);
    for (int l = 1; l <= levels; ++l) {
        p->copy_as_lod(l, make_plane(materials));
    }
    p->set_lod_levels(static_cast<int8_t>(levels), 20.0f);
    p->create_buffers(); // as the model reader leaves them
    const float sphere[4] = {0, 0, 0, 2};
    d->create_from_plane(p, sphere);
    return d;
}

struct Scene
{
    std::vector<std::unique_ptr<ActorDef>> defs;
    std::vector<std::unique_ptr<Actor>> actors;

    Actor& add(ActorDef* d, float x, float y)
    {
        actors.push_back(std::make_unique<Actor>());
        Actor& a = *actors.back();
        a.def = d;
        a.build_parts();
        a.set_position({x, y, 0});
        return a;
    }
    ~Scene()
    {
        for (auto& a : actors) {
            a->sector = nullptr;
            a->deinit();
        }
    }
};

void BM_CullAndCollect10000(benchmark::State& state)
{
    NullSys3D env;
    if (!env.ok()) {
        state.SkipWithError("no null device");
        return;
    }
    Scene s;
    for (int k = 0; k < 3; ++k) {
        s.defs.push_back(make_def(2, k + 1));
    }
    for (int i = 0; i < 10000; ++i) {
        s.add(s.defs[i % 3].get(), float(i % 100) * 10.0f, float(i / 100) * 10.0f);
    }
    Camera camera;
    camera.level_mode = 0;
    uint64_t planes = 0, visible = 0, frames = 0;
    for (auto _ : state) {
        ++game_sys.total_real_time;
        for (auto& a : s.actors) {
            if (a->test_visible(&camera, 1)) {
                Plane** list = nullptr;
                int count = 0;
                Frame* f = nullptr;
                a->collect(&camera, 1, list, count, f);
                planes += uint64_t(count);
                ++visible;
            }
        }
        ++frames;
    }
    state.counters["planes_per_frame"] = double(planes) / double(frames ? frames : 1);
    state.counters["visible_per_frame"] = double(visible) / double(frames ? frames : 1);
}
BENCHMARK(BM_CullAndCollect10000)->Unit(benchmark::kMillisecond);

void draw_500(benchmark::State& state, bool batched)
{
    NullSys3D env;
    if (!env.ok()) {
        state.SkipWithError("no null device");
        return;
    }
    sys3d.reset_draw_state();
    sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
    Scene s;
    s.defs.push_back(make_def(3, 0));
    ActorDef* d = s.defs[0].get();
    for (int i = 0; i < 500; ++i) {
        s.add(d, float(i % 25), float(i / 25));
    }
    Camera camera;
    PendingBatchList list;
    auto frame = [&](bool in_batches) {
        null_device_reset_stats(env.dev);
        env.dev->BeginScene();
        for (auto& a : s.actors) {
            if (!in_batches || !d->batch_actor(a.get(), &camera, 1, &list)) {
                a->render(&camera, 1);
            }
        }
        if (in_batches) {
            d->flush_batches(&camera, 1, -1);
        }
        env.dev->EndScene();
        return *null_device_stats(env.dev);
    };
    // Both ways draw the same: every actor's three runs, nothing refused.
    frame(!batched);
    const NullDeviceStats other = frame(!batched);
    frame(batched);
    const NullDeviceStats mine = frame(batched);
    if (mine.draw_calls != other.draw_calls || mine.primitives != other.primitives ||
        mine.draw_errors != 0 || other.draw_errors != 0 || mine.draw_calls != 1500) {
        state.SkipWithError("the batches and the single draws differ");
        return;
    }
    uint64_t state_changes = 0, transforms = 0, draws = 0, material_sends = 0, frames = 0;
    for (auto _ : state) {
        const NullDeviceStats st = frame(batched);
        state_changes += st.render_state_sends + st.stage_state_sends + st.sampler_state_sends;
        transforms += st.transform_sets;
        draws += st.draw_calls;
        material_sends += st.material_sets;
        ++frames;
    }
    const double n = double(frames ? frames : 1);
    state.counters["draw_calls_per_frame"] = double(draws) / n;
    state.counters["state_changes_per_frame"] = double(state_changes) / n;
    state.counters["transforms_per_frame"] = double(transforms) / n;
    state.counters["material_sends_per_frame"] = double(material_sends) / n;
}

void BM_Draw500OneByOne(benchmark::State& state)
{
    draw_500(state, false);
}
void BM_Draw500InBatches(benchmark::State& state)
{
    draw_500(state, true);
}
BENCHMARK(BM_Draw500OneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw500InBatches)->Unit(benchmark::kMillisecond);

void BM_LightChoice2000Among64(benchmark::State& state)
{
    NullSys3D env;
    if (!env.ok()) {
        state.SkipWithError("no null device");
        return;
    }
    SceneSector sector;
    std::vector<std::unique_ptr<Light>> lights;
    for (int i = 0; i < 64; ++i) {
        lights.push_back(std::make_unique<Light>());
        Light& l = *lights.back();
        l.set_type(i % 4 == 0 ? Light::type_directional : Light::type_point);
        l.position = {float(i % 8) * 30.0f, float(i / 8) * 30.0f, 10.0f};
        l.enabled = (i % 5) ? 1 : 0;
        l.mark_dirty();
        l.update();
        sector.lights.push_back(&l);
    }
    Scene s;
    s.defs.push_back(make_def(1, 0));
    for (int i = 0; i < 2000; ++i) {
        Actor& a = s.add(s.defs[0].get(), float(i % 50) * 5.0f, float(i / 50) * 5.0f);
        a.sector = &sector;
    }
    for (auto _ : state) {
        for (auto& a : s.actors) {
            a->light_resort = 1; // every actor sorts again, as after it moved
            a->choose_lights();
        }
    }
    for (auto& l : lights) {
        l->turn_off();
    }
    sector.lights.clear();
}
BENCHMARK(BM_LightChoice2000Among64)->Unit(benchmark::kMicrosecond);

} // namespace
