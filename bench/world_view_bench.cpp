// The world view's frame without drawing over a world of 16 x 16 active
// sectors of 512 units, each with a scene sector: the overview with its
// ground clamp, the free view without, and the walk view on a focus floor,
// panning every frame so that the streaming boxes move. The counter gives
// the heap allocations of a frame after the first.
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "support/AllocCount.h"
#include "support/TestFloor.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int side = 16;
constexpr float size = 512.0f;

// Constructor and destructor set up and take down global state (the world array, the floor list
// and the world view), so two of these must not be alive at once.
struct Map
{
    World* world = nullptr;
    Scene scene;

    Map()
    {
        game_settings.cfg.view_distance = 8000;
        game_sys.frame_real_time = 16;
        world_array.init_state();
        const int32_t i = world_array.add_new();
        world = world_array.get(i);
        world->add_sectors(side * side);
        const float edge = side * size;
        const float b[6] = {0.0f, 0.0f, -1000.0f, edge, edge, 1000.0f};
        std::copy(b, b + 6, scene.bounds);
        for (int n = 0; n < side * side; n++) {
            // Sector numbers start at 1 while n starts at 0. For n = 18 the column is 2 and the
            // row is 1, so sector 19 gets its lower corner at x = 1024, y = 512.
            WorldSector* s = world->get_sector(n + 1);
            const float x = static_cast<float>(n % side) * size;
            const float y = static_cast<float>(n / side) * size;
            s->box = {{x, y, -1000.0f}, {x + size, y + size, 1000.0f}};
            s->world = world;
            // Active already: the frame's streaming keeps them.
            s->load_state = WorldSector::active;
            SceneSector* ss = scene.new_sector();
            ss->set_box(s->box);
        }
        // Comes after the loop, when all 256 scene sectors exist and have their boxes.
        scene.build_sector_tree();
        world_array.current_index = i;
        world_array.current = world;
        Floor& f = *floor_list.get(add_test_floor());
        set_test_floor_grid(f, 64, 64);
        f.position = {2048.0f, 2048.0f, 0.0f};
        world_view.reset();
        world_view.camera3d->set_render_list(&scene);
    }
    ~Map()
    {
        // Goes first because the camera was handed a pointer to this object's scene, which is
        // destroyed as soon as this body ends.
        world_view.free_cameras();
        // Takes back the state that the constructor set by hand, before free_all gets to the
        // sectors.
        for (int n = 1; n <= world->sector_count(); n++)
            world->get_sector(n)->load_state = WorldSector::inactive;
        // Cleared ahead of free_all so that the global does not go on pointing at a freed world.
        world_array.current = nullptr;
        world_array.current_index = 0;
        world_array.free_all();
        floor_list.free();
    }
};

void frame_loop(benchmark::State& state, int32_t view, int32_t focus_floor)
{
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count, so each call builds a fresh world and starts from the same focus.
    Map m;
    world_view.focus_floor = focus_floor;
    world_view.set_view(view);
    CamMan& cam = *world_view.camera(view);
    CameraView v = cam.target;
    v.focus = {4096.0f, 4096.0f, 0.0f};
    cam.init_states(v, v);
    world_view.update_mode();
    world_view.update(false);
    int64_t frames = 0;
    float dx = 10.0f;
    alloc_count::start();
    for (auto _ : state) {
        CameraView t = cam.target;
        // The focus sweeps back and forth along x. From 4096 in steps of 10 it reaches 6006 after
        // 191 frames; the next frame flips dx and moves it to 5996, back inside the range, so one
        // flip is enough and the direction does not flutter at the limit.
        if (t.focus.x > 6000.0f || t.focus.x < 2000.0f)
            dx = -dx;
        t.focus.x += dx;
        t.heading += 0.01f;
        cam.set_target_state(t);
        world_view.update_mode();
        world_view.update(false);
        ++frames;
    }
    const int64_t allocations = alloc_count::stop();
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_WorldViewFrameOverview(benchmark::State& state)
{
    frame_loop(state, WorldView::view_overview, 0);
}
BENCHMARK(BM_WorldViewFrameOverview)->Unit(benchmark::kMicrosecond);

void BM_WorldViewFrameFree(benchmark::State& state)
{
    frame_loop(state, WorldView::view_free, 0);
}
BENCHMARK(BM_WorldViewFrameFree)->Unit(benchmark::kMicrosecond);

void BM_WorldViewFrameWalkOnFloor(benchmark::State& state)
{
    frame_loop(state, WorldView::view_floor_walk, 1);
}
BENCHMARK(BM_WorldViewFrameWalkOnFloor)->Unit(benchmark::kMicrosecond);

} // namespace
