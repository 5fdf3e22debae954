// The view input's picks among 2,000 units: a world of 8 x 8 sectors of
// 1024 units, each with its scene sector, the units spread over them with a
// small mesh each and a sphere as their collision shape, and the camera
// looking down over the middle of the town. One pick per iteration at a
// point of the screen that moves over a grid of 64 points.
#include "en/DisplayModes.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "support/BoxPlane.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// The world is side * cell = 8192 units wide in both x and y. The unit scatter, the sector index
// and the camera focus all derive from these two constants, so a change here moves them together.
constexpr int side = 8;         // sectors per side
constexpr float cell = 1024.0f; // sector size
constexpr int unit_count = 2000;

// Town fills global state (the display mode, world_view, world_array.current and the test units)
// and its destructor takes most of it down again, so only one Town should live at a time. The
// actors hold raw pointers into defs; defs is declared first and so is destroyed after them.
class Town
{
public:
    Scene scene;
    World world;
    std::vector<std::unique_ptr<ActorDef>> defs;
    std::vector<std::unique_ptr<Actor>> actors;

    Town()
    {
        display_modes.select(2);
        world_view.reset();
        world_view.camera3d->set_viewport(nullptr, nullptr, 0, 0, 1023, 767);
        world_view.view = WorldView::view_overview;
        world.scene = &scene;
        world_array.current = &world;
        // The vector counts from 0 in the order y * side + x, while the world counts its sectors
        // from 1 in the same order.
        std::vector<SceneSector*> scene_sectors;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const Box3 box{{x * cell, y * cell, -500.0f},
                               {(x + 1) * cell, (y + 1) * cell, 1500.0f}};
                world.get_sector(world.add_sectors(1))->box = box;
                SceneSector* s = scene.new_sector();
                s->set_box(box);
                scene_sectors.push_back(s);
            }
        scene.destroy();
        UnitRow& row = add_test_unit_row("TESTUNIT", 10);
        row.collision_type = UnitRow::collision_sphere;
        row.sphere_centre[2] = 40.0f;
        row.sphere_radius = 30.0f;
        // The fixed seed gives the same scatter in every run, so timings and hit shares can be
        // compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(0.0f, side * cell);
        for (int i = 0; i < unit_count; ++i) {
            const D3DVECTOR p{at(rng), at(rng), 0.0f};
            // The cast rounds down to the cell: a unit at (3000, 5000) gets sx 2 and sy 4, so k is
            // 34. It goes into scene_sectors[34] and world sector 35.
            const int sx = static_cast<int>(p.x / cell), sy = static_cast<int>(p.y / cell);
            const int k = sy * side + sx;
            Unit& u = add_test_unit_of_class();
            u.kind = GameObject::kind_unit;
            u.position = p;
            defs.push_back(std::make_unique<ActorDef>());
            const float sphere[4] = {0.0f, 0.0f, 40.0f, 60.0f};
            defs.back()->create_from_plane(box_plane(20.0f, 80.0f), sphere);
            actors.push_back(std::make_unique<Actor>());
            Actor& a = *actors.back();
            a.def = defs.back().get();
            a.owner = &u;
            a.build_parts();
            a.set_position(p);
            scene_sectors[static_cast<size_t>(k)]->add_actor(&a);
            u.actor = &a;
            world.get_sector(k + 1)->add_unit(&u);
        }
        // The focus is the middle of the town, (4096, 4096), and both angles are a quarter of pi,
        // 45 degrees.
        CameraView v = CameraView::defaults();
        v.focus = {side * cell / 2, side * cell / 2, 0.0f};
        v.heading = 0.785398f;
        v.pitch = 0.785398f;
        v.distance = 2500.0f;
        world_view.camera(WorldView::view_overview)->init_states(v, v);
        // The timed loops never update the camera, so the view has to be in camera3d before the
        // first pick.
        world_view.camera3d->copy_view(v);
    }
    // Raw links are cut before their targets go: actors leave their scene sectors, the sectors'
    // unit lists are emptied, and only then are the test units cleared.
    ~Town()
    {
        for (auto& a : actors) {
            if (a->sector)
                a->sector->remove_actor(a.get());
            a->deinit();
        }
        for (int32_t i = 1; i <= world.sector_count(); ++i)
            world.get_sector(i)->units = WorldList<Unit>{};
        clear_test_units();
        world_array.current = nullptr;
        world.scene = nullptr;
        world_view.free_cameras();
    }
};

// The columns are 128 pixels apart and the rows of screen_y 96, each starting half a step in. For
// i = 10 the point is (320, 144); the largest is (960, 720), inside the viewport set by Town.
// After 64 picks the grid repeats.
int32_t screen_x(int i)
{
    return 64 + (i % 8) * 128;
}
int32_t screen_y(int i)
{
    return 48 + ((i / 8) % 8) * 96;
}

// The library may call this function several times while it settles the iteration count. Each call
// builds and tears down its own Town outside the timed loop.
void BM_PickAtCursor(benchmark::State& state)
{
    Town town;
    ViewInput vi;
    int i = 0, hits = 0;
    for (auto _ : state) {
        Actor* a = vi.pick_at_cursor(screen_x(i), screen_y(i), ViewInput::kind_unit);
        hits += a ? 1 : 0;
        benchmark::DoNotOptimize(a);
        ++i;
    }
    state.counters["hit_share"] = benchmark::Counter(hits / double(i));
}
BENCHMARK(BM_PickAtCursor)->Unit(benchmark::kMicrosecond);

// It walks the same points over the same town as BM_PickAtCursor, so the two hit shares can be set
// side by side.
void BM_PickUnit(benchmark::State& state)
{
    Town town;
    ViewInput vi;
    int i = 0, hits = 0;
    D3DVECTOR p{};
    for (auto _ : state) {
        Actor* a = vi.pick_unit(screen_x(i), screen_y(i), p, false);
        hits += a ? 1 : 0;
        benchmark::DoNotOptimize(a);
        ++i;
    }
    state.counters["hit_share"] = benchmark::Counter(hits / double(i));
}
BENCHMARK(BM_PickUnit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
