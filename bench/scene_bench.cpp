// The scene's per-frame work on the null device: visibility of 20,000
// actor spheres in 200 sectors found by the sector tree, software skinning
// of 100 actors of 2,000 vertices beside a plain loop of the same
// arithmetic, a skinned crowd of 100 and 1,000 actors deformed and drawn
// frame after frame with the device buffers it creates counted, the
// scene's walk of 10,000 actors in 200 sectors over a multipass frame, and
// batching of 5,000 planes' ranges in 40 materials.
#include "d3d9/NullDevice.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/GameObject.h"
#include "en3d/Plane.h"
#include "en3d/Reorder.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/Skin.h"
#include "en3d/Sys3D.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// 20 x 10 sectors of 100 units, 100 actor spheres in each.
void BM_Visibility(benchmark::State& state)
{
    Scene scene;
    // The fixed seed gives every run the same spheres, so their counts can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 100.0f);
    std::vector<std::vector<Sphere3>> spheres;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            SceneSector* s = scene.new_sector();
            s->batch_slot = y * 20 + x; // the bench's own index of its spheres
            // The sectors lie around the origin: the first starts at (-1000, -500) and the last
            // ends at (1000, 500).
            const float x0 = x * 100.0f - 1000.0f, y0 = y * 100.0f - 500.0f;
            s->set_box({{x0, y0, 0}, {x0 + 100, y0 + 100, 50}});
            std::vector<Sphere3> in;
            // The height is a quarter of the random range, 0 to 25, so the centres stay in the
            // lower half of the 50 high box.
            for (int i = 0; i < 100; ++i)
                in.push_back({{x0 + u(rng), y0 + u(rng), u(rng) / 4}, 2.0f});
            spheres.push_back(in);
        }
    }
    Camera camera;
    camera.create_frame();
    camera.set_viewport(nullptr, nullptr, 0, 0, 1023, 767);
    camera.set_render_list(&scene);
    CameraView v = CameraView::defaults();
    v.distance = 600.0f;
    v.pitch = 0.5f;
    camera.copy_view(v);
    int64_t seen = 0, sectors = 0;
    for (auto _ : state) {
        scene.update_visibility(&camera);
        sectors += scene.visible_count();
        // Spheres are tested only in the sectors that the update left in the visible list, so a
        // sector outside the view costs none of its 100 tests.
        for (SceneSector* s : scene.visible) {
            const auto& in = spheres[static_cast<size_t>(s->batch_slot)];
            for (const Sphere3& sp : in)
                seen += camera.test_sphere(sp.centre, sp.radius) != 0;
        }
        // The view turns a little each frame, so that the frames don't all repeat one result. The
        // camera takes the change through copy_view, as v is the benchmark's own variable.
        v.heading += 0.01f;
        camera.copy_view(v);
    }
    state.counters["sectors/frame"] =
        benchmark::Counter(static_cast<double>(sectors) / state.iterations());
    state.counters["actors seen/frame"] =
        benchmark::Counter(static_cast<double>(seen) / state.iterations());
}
BENCHMARK(BM_Visibility)->Unit(benchmark::kMicrosecond);

constexpr int skin_vertices = 2000;
constexpr int skin_actors = 100;

struct SkinnedActor
{
    std::unique_ptr<Plane> plane;
    Skin skin;
};

std::vector<std::unique_ptr<SkinnedActor>> make_actors()
{
    std::vector<std::unique_ptr<SkinnedActor>> out;
    for (int a = 0; a < skin_actors; ++a) {
        auto s = std::make_unique<SkinnedActor>();
        s->plane = std::make_unique<Plane>(1, 0);
        s->plane->init(skin_vertices, 1, 1, 4);
        s->skin.add_vertices(skin_vertices);
        for (int i = 0; i < skin_vertices; ++i) {
            // Each vertex hangs on two neighbouring bones with weights that add up to 1. The index
            // wraps round, so vertex 3 is held by bone 3 at 0.6 and bone 0 at 0.4.
            s->skin.add_bone(i, i % 4, {1, float(i), 0}, {0, 0, 1}, 0.6f);
            s->skin.add_bone(i, (i + 1) % 4, {0, float(i), 1}, {0, 1, 0}, 0.4f);
        }
        for (int f = 0; f < 4; ++f) {
            s->plane->frames[f].local = matrix_identity();
            // In these matrices the fourth row holds the translation, so bone f is moved f units
            // along x and no two bones are alike.
            s->plane->frames[f].local._41 = float(f);
        }
        out.push_back(std::move(s));
    }
    return out;
}

void BM_Skinning(benchmark::State& state)
{
    auto actors = make_actors();
    for (auto _ : state) {
        for (auto& a : actors) {
            // The first frame is flagged again before every deform, since nothing else here moves
            // the bones between rounds.
            a->plane->frames[0].dirty = 1;
            a->skin.deform(a->plane.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * skin_actors * skin_vertices);
    state.counters["vertices/frame"] = skin_actors * skin_vertices;
}
BENCHMARK(BM_Skinning)->Unit(benchmark::kMicrosecond);

// The same blend written out plainly, for comparison.
void BM_SkinningReferenceLoop(benchmark::State& state)
{
    auto actors = make_actors();
    for (auto _ : state) {
        for (auto& a : actors) {
            int32_t stride = 0;
            auto* base = static_cast<uint8_t*>(a->plane->get_vertex(&stride));
            // The world matrices are read as they stand. No frame is flagged or brought up to date
            // in this loop, so its time is that of the blend alone.
            const Frame* bones = a->plane->frames;
            for (int i = 0; i < skin_vertices; ++i) {
                const SkinVertex& sv = a->skin.vertices[static_cast<size_t>(i)];
                // The sums start at zero for each vertex, because every influence adds its
                // weighted share to them.
                float p[3] = {0, 0, 0}, n[3] = {0, 0, 0};
                for (int k = 0; k < sv.count; ++k) {
                    const SkinInfluence& in = sv.influence[k];
                    const D3DMATRIX& m = bones[in.bone].world;
                    const float w = in.weight;
                    const D3DVECTOR& q = in.position;
                    const D3DVECTOR& r = in.normal;
                    // The point is a row vector multiplied by the matrix, so the fourth row adds
                    // the bone's translation before the weight is applied.
                    p[0] += w * (q.x * m._11 + q.y * m._21 + q.z * m._31 + m._41);
                    p[1] += w * (q.x * m._12 + q.y * m._22 + q.z * m._32 + m._42);
                    p[2] += w * (q.x * m._13 + q.y * m._23 + q.z * m._33 + m._43);
                    // A normal is a direction and takes no translation. The sum isn't brought back
                    // to length 1: with unrotated bones the normals (0, 0, 1) and (0, 1, 0) blend
                    // to (0, 0.4, 0.6), about 0.72 long.
                    n[0] += w * (r.x * m._11 + r.y * m._21 + r.z * m._31);
                    n[1] += w * (r.x * m._12 + r.y * m._22 + r.z * m._32);
                    n[2] += w * (r.x * m._13 + r.y * m._23 + r.z * m._33);
                }
                // The stride counts bytes, hence the byte pointer. The position fills the first 12
                // bytes of a vertex and the normal the next 12; whatever follows them is left
                // alone.
                std::memcpy(base + i * stride, p, sizeof p);
                std::memcpy(base + i * stride + 12, n, sizeof n);
            }
            benchmark::DoNotOptimize(base);
        }
    }
    state.SetItemsProcessed(state.iterations() * skin_actors * skin_vertices);
}
BENCHMARK(BM_SkinningReferenceLoop)->Unit(benchmark::kMicrosecond);

// Guests of one model: each its own plane of 2,000 vertices and 1,000
// triangles on four bones, one shared skin, deformed and drawn every frame
// as the actors do. Steady state creates no device buffer.
void BM_SkinnedCrowd(benchmark::State& state)
{
    // Declared first and so destroyed last, after the planes and the camera that are made below.
    NullSys3D env;
    if (!env.ok()) {
        state.SkipWithError("no null device");
        return;
    }
    sys3d.reset_draw_state();
    sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
    const int count = static_cast<int>(state.range(0));
    constexpr int triangles = skin_vertices / 2;
    // The one skin holds the influences for all guests. It is only read as the source of each
    // deform, while the bones and the vertices belong to each guest's plane.
    Skin skin;
    skin.add_vertices(skin_vertices);
    for (int i = 0; i < skin_vertices; ++i) {
        skin.add_bone(i, i % 4, {1, float(i), 0}, {0, 0, 1}, 0.6f);
        skin.add_bone(i, (i + 1) % 4, {0, float(i), 1}, {0, 1, 0}, 0.4f);
    }
    std::vector<std::unique_ptr<Plane>> crowd;
    for (int a = 0; a < count; ++a) {
        auto p = std::make_unique<Plane>(1, 0);
        p->init(skin_vertices, triangles, 1, 4);
        for (int t = 0; t < triangles; ++t) {
            // Each triangle starts on the last vertex of the one before. The last, number 999,
            // would reach vertex 2000, and the remainder brings that back to 0.
            p->set_triangle(t, 0, static_cast<uint16_t>(2 * t), static_cast<uint16_t>(2 * t + 1),
                            static_cast<uint16_t>((2 * t + 2) % skin_vertices));
        }
        for (int f = 0; f < 4; ++f) {
            p->frames[f].local = matrix_identity();
            // The guest's index is added to the bone's, so each guest stands one unit further
            // along x than the one before.
            p->frames[f].local._41 = float(f + a);
        }
        p->create_buffers(); // as the model reader leaves them
        crowd.push_back(std::move(p));
    }
    Camera camera;
    // One frame deforms and draws guest by guest, so each draw follows directly on the deform of
    // the same plane.
    auto frame = [&] {
        env.dev->BeginScene();
        for (auto& p : crowd) {
            p->frames[0].dirty = 1;
            skin.deform(p.get());
            p->draw(&camera, 1);
        }
        env.dev->EndScene();
    };
    // One frame runs before the figures are reset, so buffers first made on drawing aren't counted
    // against the steady state.
    frame();
    null_device_reset_stats(env.dev);
    for (auto _ : state) {
        frame();
    }
    const NullDeviceStats& st = *null_device_stats(env.dev);
    // Guards the divisions below against a run without iterations.
    const double frames = double(state.iterations() ? state.iterations() : 1);
    // Each guest must give exactly one draw a frame: 100 guests over 50 frames need 5,000.
    // Otherwise the times would stand for less work than the name says, so the run is reported as
    // an error.
    if (st.draw_errors != 0 || st.draw_calls != uint64_t(count) * state.iterations()) {
        state.SkipWithError("a guest was not drawn");
    }
    state.counters["buffers_created_per_frame"] = double(st.buffers_created) / frames;
    state.counters["draws_per_frame"] = double(st.draw_calls) / frames;
    // This has to be read before the crowd is cleared, while the planes still hold their buffers.
    state.counters["buffers_live"] = double(null_device_live_default_resources(env.dev));
    // The planes go first, then the ends of the restore list are emptied. That list is global, so
    // it would otherwise carry over into the next benchmark.
    crowd.clear();
    sys3d.restore_head = sys3d.restore_tail = nullptr;
}
BENCHMARK(BM_SkinnedCrowd)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A static definition of a small plane, as the model reader leaves it.
std::unique_ptr<ActorDef> make_small_def()
{
    constexpr int vertices = 24, triangles = 12;
    // The plane is handed to the definition at the end and isn't deleted here.
    auto* p = new Plane(1, 0);
    p->init(vertices, triangles, 1, 1);
    auto* v = static_cast<PlaneVertex1*>(p->get_vertex());
    for (int i = 0; i < vertices; ++i) {
        // Clears the whole vertex first, so fields that aren't set below are zero.
        std::memset(&v[i], 0, sizeof v[i]);
        // The 24 vertices form six rows of four, 0.2 apart: vertex 5 is at (0.2, 0.2) and vertex
        // 23 at (0.6, 1.0).
        v[i].pos = {float(i % 4) * 0.2f, float(i / 4) * 0.2f, 0.0f};
        v[i].normal = {0.0f, 0.0f, 1.0f};
        v[i].color = 0xFFFFFFFFu;
    }
    for (int t = 0; t < triangles; ++t) {
        // Neighbouring triangles share two vertices. The highest index is 11 + 2 = 13, well within
        // the 24.
        p->set_triangle(t, 0, static_cast<uint16_t>(t), static_cast<uint16_t>(t + 1),
                        static_cast<uint16_t>(t + 2));
    }
    p->materials[0].pass = 1;
    p->update_alpha_flag();
    // The buffers are made last, when vertices, triangles and material are all in place.
    p->create_buffers();
    auto d = std::make_unique<ActorDef>();
    const float sphere[4] = {0, 0, 0, 1};
    d->create_from_plane(p, sphere);
    return d;
}

// 10,000 actors in 20 x 10 sectors of 100 units: units, items and particle
// owners in turn, a multipass frame. The walk alone hands each sector's
// culled and sorted actors to a callback that only counts them; the drawn
// frame draws them on the null device.
struct ActorWalk
{
    // Adds nothing to the base; the walk's actors need an owner only for its kind.
    struct Owner : GameObject
    {};
    // The order of the members matters: they are destroyed from the last to the first, so the
    // actors go before their owners and their definition, and the device goes after everything
    // that was made on it.
    NullSys3D env;
    Scene scene;
    Camera camera;
    std::unique_ptr<ActorDef> def;
    std::vector<std::unique_ptr<Owner>> owners;
    std::vector<std::unique_ptr<Actor>> actors;
    // Static because the callback is a plain function with no object to count into. It is shared
    // by all walks, so run sets it back to zero.
    static inline uint64_t handed = 0;

    ActorWalk()
    {
        // Without a device the world stays empty. The constructor can't report that, so run checks
        // again and does.
        if (!env.ok()) {
            return;
        }
        sys3d.reset_draw_state();
        sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
        // A global setting, put back to its defaults by the destructor. The distances are larger
        // than the whole 2,000 x 1,000 scene.
        object_view_distances = {5000.0f, 5000.0f, 5000.0f, false};
        def = make_small_def();
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(0.0f, 100.0f);
        static constexpr int32_t kinds[3] = {GameObject::kind_unit, GameObject::kind_item,
                                             GameObject::kind_particles};
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                SceneSector* s = scene.new_sector();
                const float x0 = x * 100.0f - 1000.0f, y0 = y * 100.0f - 500.0f;
                s->set_box({{x0, y0, 0}, {x0 + 100, y0 + 100, 50}});
                for (int i = 0; i < 50; ++i) {
                    owners.push_back(std::make_unique<Owner>());
                    // The number of actors is read before this one is added, so the kinds start
                    // with a unit and take turns: 3,334 units, 3,333 items and 3,333 particle
                    // owners.
                    owners.back()->kind = kinds[actors.size() % 3];
                    actors.push_back(std::make_unique<Actor>());
                    Actor& a = *actors.back();
                    // The definition is set before the parts are built, and the sector gets the
                    // actor only when its owner and position are set too.
                    a.def = def.get();
                    a.build_parts();
                    a.owner = owners.back().get();
                    a.set_position({x0 + u(rng), y0 + u(rng), u(rng) / 4});
                    s->add_actor(&a);
                }
            }
        }
        scene.set_multipass(1);
        camera.create_frame();
        camera.set_viewport(nullptr, nullptr, 0, 0, 1023, 767);
        camera.set_render_list(&scene);
        CameraView v = CameraView::defaults();
        v.distance = 600.0f;
        v.pitch = 0.5f;
        camera.copy_view(v);
    }
    ~ActorWalk()
    {
        // The sectors hold plain pointers to the actors, so they let go of them before the actors
        // are taken down.
        for (SceneSector* s : scene.sectors) {
            s->clear_actors();
        }
        for (auto& a : actors) {
            a->deinit();
        }
        object_view_distances = {};
        sys3d.restore_head = sys3d.restore_tail = nullptr;
    }

    static void count(int, Camera*, Actor**, int n) { handed += uint64_t(n); }

    void run(benchmark::State& state, bool drawn)
    {
        if (!env.ok()) {
            state.SkipWithError("no null device");
            return;
        }
        // With the counting callback the scene hands over each sector's actors and nothing is
        // drawn; with null the scene draws them itself.
        camera.set_sector_callback(drawn ? nullptr : count);
        scene.render(&camera); // the first frame fades the actors in
        // Both counts are reset after the first frame, so the averages below cover the timed
        // frames alone.
        handed = 0;
        null_device_reset_stats(env.dev);
        uint64_t visible = 0;
        for (auto _ : state) {
            env.dev->BeginScene();
            scene.render(&camera);
            env.dev->EndScene();
            // Nothing else moves the game's clock here, so each frame advances it by one.
            ++game_sys.total_real_time;
        }
        // The flags are those the last frame left, so this figure and the sector count describe
        // one frame and aren't averaged.
        for (auto& a : actors) {
            visible += a->visible;
        }
        const double frames = double(state.iterations() ? state.iterations() : 1);
        state.counters["visible_actors"] = double(visible);
        state.counters["sectors"] = double(scene.visible_count());
        if (drawn) {
            state.counters["draws_per_frame"] =
                double(null_device_stats(env.dev)->draw_calls) / frames;
        } else {
            state.counters["handed_per_frame"] = double(handed) / frames;
        }
    }
};

void BM_SceneActorWalk10000(benchmark::State& state)
{
    ActorWalk w;
    w.run(state, false);
}
BENCHMARK(BM_SceneActorWalk10000)->Unit(benchmark::kMicrosecond);

void BM_SceneActorFrame10000(benchmark::State& state)
{
    ActorWalk w;
    w.run(state, true);
}
BENCHMARK(BM_SceneActorFrame10000)->Unit(benchmark::kMicrosecond);

void BM_Batching(benchmark::State& state)
{
    constexpr int planes = 5000, materials = 40;
    Reorder r;
    r.acquire_pools();
    // The slot found for each material is kept and handed back at the next search, in later frames
    // too. All start at 0.
    std::vector<int32_t> slots(materials, 0);
    std::vector<PlaneMaterial> mats(materials);
    for (int m = 0; m < materials; ++m) {
        mats[static_cast<size_t>(m)].init();
        // The blend mode serves only to make the 40 materials differ from one another.
        mats[static_cast<size_t>(m)].blend_mode = m;
        mats[static_cast<size_t>(m)].pass = 1;
    }
    // Two triangles over four vertices that share the edge from 1 to 2, which is where the 4, 6
    // and 2 passed with the range below come from.
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    for (auto _ : state) {
        r.begin_frame();
        for (int p = 0; p < planes; ++p) {
            // As 7 and 40 share no factor, neighbouring planes never have the same material and
            // any 40 in a row use all of them: 0, 7, 14, 21, 28, 35, 2 and so on. Ranges that
            // belong together thus arrive far apart.
            const int m = (p * 7) % materials;
            r.select_list(p % 3);
            slots[static_cast<size_t>(m)] =
                r.find_or_add_material(slots[static_cast<size_t>(m)], mats[static_cast<size_t>(m)]);
            Reorder::BatchKey& k = r.batch_key();
            // The key is a reference into the reorder object, so it is cleared to keep the last
            // plane's values out of fields not set here.
            k = {};
            // The material already fixes p modulo 40 and with it the light set, so only the three
            // lists multiply the 40 materials. That makes 120 combinations of list and key, with
            // 41 or 42 planes each.
            k.light_set = p % 5;
            k.vertex_format = 1;
            k.material = slots[static_cast<size_t>(m)];
            k.primitive_type = 4;
            r.find_or_add_batch(0);
            r.add_triangle_range(idx, 4, 0, 4, idx, 0, 6, 2, nullptr, 0);
        }
        r.end_frame();
        r.flush(nullptr, nullptr, 1);
    }
    state.counters["planes/frame"] = planes;
    // These figures come from the last flush alone; every frame submits the same planes.
    state.counters["batches/frame"] = r.last_flush().batches;
    state.counters["material changes/frame"] = r.last_flush().material_changes;
}
BENCHMARK(BM_Batching)->Unit(benchmark::kMicrosecond);

} // namespace
