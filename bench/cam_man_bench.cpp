// The camera manager's frame on the null device: the obstruction test over
// a scene of 64 sectors (8 x 8 of 1024 units, each with a ground of its
// own) and 2,000 item actors (boxes; some pull the camera in, some fade),
// then the manager's update, for an orbit that turns a little each frame.
// The time of a frame and its heap allocations once warm.
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "items/Item.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/AllocCount.h"
#include "support/NullSys3D.h"
#include "world/CamMan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The grid covers 0 to 8192 in x and y. Its centre, 4096, is written out as a number in the actor
// spiral and the camera's focus, so a change here has to be carried there.
constexpr int sectors_across = 8;
constexpr float sector_size = 1024.0f;
constexpr int actor_count = 2000;

// Takes three corner indices per triangle. Every vertex gets an upward normal, on the sides of a
// box too.
Plane* make_plane(const std::vector<D3DVECTOR>& corners, const std::vector<uint16_t>& triangles)
{
    auto* p = new Plane(1, 0);
    const int nt = static_cast<int>(triangles.size() / 3);
    p->init(static_cast<int32_t>(corners.size()), nt, 1, 1);
    auto* v = static_cast<PlaneVertex1*>(p->vertex_array(1));
    for (size_t i = 0; i < corners.size(); ++i) {
        v[i] = {corners[i], {0.0f, 0.0f, 1.0f}, 0xFFFFFFFFu, 0.0f, 0.0f};
    }
    for (int t = 0; t < nt; ++t) {
        p->set_triangle(t, 0, triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]);
    }
    return p;
}

// A ground of 8 x 8 cells, two triangles each, facing up.
Plane* ground(float x0, float y0)
{
    std::vector<D3DVECTOR> c;
    std::vector<uint16_t> t;
    const int n = 8;
    const float step = sector_size / n;
    // The bounds are inclusive: 9 x 9 corners for 8 x 8 cells. Corners where i + j divides by 3
    // rise by 20 units, so the ground is not flat.
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            c.push_back({x0 + i * step, y0 + j * step, (i + j) % 3 == 0 ? 20.0f : 0.0f});
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // For i = 2, j = 1 the cell has a = 11, b = 12, d = 20, e = 21 and gives the triangles
            // (11, 12, 21) and (11, 21, 20), both counter-clockwise seen from above.
            const auto a = static_cast<uint16_t>(j * (n + 1) + i);
            const auto b = static_cast<uint16_t>(a + 1), d = static_cast<uint16_t>(a + n + 1);
            const auto e = static_cast<uint16_t>(d + 1);
            t.insert(t.end(), {a, b, e, a, e, d});
        }
    }
    return make_plane(c, t);
}

// A box of half side h standing on its base, both sides of every face.
Plane* box(float h)
{
    std::vector<D3DVECTOR> c;
    // The bits of k choose the side on each axis: k = 5 gives (h, -h, 2h).
    for (int k = 0; k < 8; ++k) {
        c.push_back({k & 1 ? h : -h, k & 2 ? h : -h, k & 4 ? 2 * h : 0.0f});
    }
    // Each face lists its corners in order round the edge, so that a cut from the first to the
    // third splits it into two triangles.
    const uint16_t faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    std::vector<uint16_t> t;
    for (const auto& f : faces) {
        t.insert(t.end(), {f[0], f[1], f[2], f[0], f[2], f[3], f[2], f[1], f[0], f[3], f[2], f[0]});
    }
    return make_plane(c, t);
}

// The actors hold raw pointers to the items and actor definitions. Members die in reverse order of
// declaration, so the actors go first and the device last.
struct World
{
    NullSys3D sys;
    Scene scene;
    std::vector<ItemDef> defs = std::vector<ItemDef>(3);
    std::vector<std::unique_ptr<ActorDef>> actor_defs;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<Actor>> actors;

    World()
    {
        for (int i = 0; i < 3; ++i) {
            ItemDef& d = defs[static_cast<size_t>(i)];
            d.head.number = static_cast<uint16_t>(i + 1);
            std::snprintf(d.head.name, sizeof d.head.name, "BENCH\\CAM%d", i);
            d.light_time_number = -1;
        }
        // Definition 1 stays plain, 2 carries the camera flag and 3 the transparency; n % 3 + 1
        // below deals them out in turn.
        defs[1].flags = ItemDef::modify_camera;
        defs[2].transparency = 60;
        // The global table only borrows the vector's memory, so defs must not grow while it is
        // lent, and two of these worlds cannot live at once.
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = 3;

        std::vector<SceneSector*> sectors;
        for (int j = 0; j < sectors_across; ++j) {
            for (int i = 0; i < sectors_across; ++i) {
                SceneSector* s = scene.new_sector();
                const float x = i * sector_size, y = j * sector_size;
                s->set_box({{x, y, -600.0f}, {x + sector_size, y + sector_size, 6000.0f}});
                s->set_plane(ground(x, y), {0.0f, 0.0f, 0.0f}, 0.0f);
                sectors.push_back(s);
            }
        }
        for (float h : {30.0f, 60.0f}) {
            actor_defs.push_back(std::make_unique<ActorDef>());
            // The sphere sits at the middle of the box's height. A corner lies about 1.732 h from
            // there, so a radius of 1.8 h encloses the box.
            const float sphere[4] = {0.0f, 0.0f, h, 1.8f * h};
            actor_defs.back()->create_from_plane(box(h), sphere);
        }
        for (int n = 0; n < actor_count; ++n) {
            items.push_back(std::make_unique<Item>());
            Item& item = *items.back();
            item.def_number = n % 3 + 1;
            item.kind = GameObject::kind_item;
            actors.push_back(std::make_unique<Actor>());
            Actor& a = *actors.back();
            a.def = actor_defs[static_cast<size_t>(n % 2)].get();
            a.owner = &item;
            a.build_parts();
            // A spiral of items around the world's centre.
            const float r = 200.0f + 1.8f * static_cast<float>(n);
            const float t = 0.37f * static_cast<float>(n);
            // The radius grows from 200 to 3798.2, which keeps every actor between 297.8 and
            // 7894.2, inside the grid.
            const float x = 4096.0f + r * std::cos(t), y = 4096.0f + r * std::sin(t);
            a.set_position({x, y, 0.0f});
            const int i = std::min(sectors_across - 1, std::max(0, int(x / sector_size)));
            const int j = std::min(sectors_across - 1, std::max(0, int(y / sector_size)));
            // Sectors were stored row by row. Actor 0 stands at (4296, 4096), so i = j = 4 and its
            // index is 36.
            sectors[static_cast<size_t>(j * sectors_across + i)]->add_actor(&a);
        }
    }
    ~World()
    {
        // The actors leave their sectors while the scene still exists, as members are destroyed
        // only after this body.
        for (auto& a : actors) {
            if (a->sector) {
                a->sector->remove_actor(a.get());
            }
            a->deinit();
        }
        item_res.records = nullptr;
        item_res.count = 0;
    }
};

void BM_CamManFrameWithObstruction(benchmark::State& state)
{
    World world;
    CamMan cam;
    CameraView v = CameraView::defaults();
    v.focus = {4096.0f, 4096.0f, 0.0f};
    v.pitch = 0.45f;
    v.distance = 3000.0f;
    int64_t frames = 0, pulled = 0;
    auto frame = [&] {
        // A step of 0.01 takes about 628 frames for a full turn; the wrap keeps the heading from
        // growing without bound.
        v.heading += 0.01f;
        if (v.heading > 3.1415927f) {
            v.heading -= 6.2831855f;
        }
        // The test gets a copy, so nothing it changes carries over into the next frame's orbit.
        CameraView s = v;
        cam.mode = CamMan::mode_instant;
        if (!cam.avoid_obstruction(s, world.scene)) {
            cam.set_target_state(s);
        } else {
            ++pulled;
        }
        cam.progress = 0.0f;
        cam.update();
    };
    for (int i = 0; i < 10; ++i) {
        frame(); // warm-up: the scene's tree and the manager's list
    }
    // The count starts again so that the warm-up frames do not enter the share reported below.
    pulled = 0;
    alloc_count::start();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // Counting stops before the counters are filled in, since their names and map entries may
    // allocate too.
    const int64_t allocations = alloc_count::stop();
    const double f = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / f;
    state.counters["pulled in"] = static_cast<double>(pulled) / f;
}

BENCHMARK(BM_CamManFrameWithObstruction)->Unit(benchmark::kMicrosecond);

} // namespace
