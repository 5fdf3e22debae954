// The light system stepping a minute at a period boundary (9 lights in 4
// sets, a new blend begun each step), one frame of a 4 x 4-tile pool on the
// null device, and point sweeps against spheres, boxes and cylinders.
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/Collision.h"
#include "enfx/LightSys.h"
#include "enfx/Water.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The clock is set by hand rather than left to run, so each iteration lands on the first minute of
// a period: k goes 1, 2, 3, 0 and the minutes 360, 720, 1080, 0.
void BM_LightMinuteAtBoundary(benchmark::State& state)
{
    Scene scene;
    LightSys ls;
    ls.sets.resize(4);
    for (int k = 0; k < 4; ++k) {
        LightSet& s = ls.sets[static_cast<size_t>(k)];
        // This clears the scatter values along with the rest of the set, so the reset and the
        // fields filled below must come after it.
        std::memset(&s, 0, sizeof s);
        s.scatter.reset();
        s.count = LightSet::max_lights;
        for (int j = 0; j < LightSet::max_lights; ++j) {
            s.lights[j].on = 1;
            s.lights[j].kind = j == 0 ? 0 : 1;
            // Sets differ by 40 in each colour value, so a blend between two of them has something
            // to change: light 3 has 43 in set 1 and 83 in set 2.
            for (float& c : s.lights[j].colour)
                c = static_cast<float>(40 * k + j);
            s.lights[j].angle1 = 0.1f * static_cast<float>(k);
        }
        s.scatter.v[ScatterParams::sun_angle] = 90.0f * static_cast<float>(k);
        // The 360 spacing divides the 1440 of day_length by the four sets. The timed loop repeats
        // this factor, so both must change together or the steps miss the boundaries.
        ls.periods.push_back({static_cast<int16_t>(k + 1), 360.0f * static_cast<float>(k), 60.0f});
    }
    ls.current = ls.sets[0];
    ls.scene_light_count = LightSet::max_lights;
    for (int j = 0; j < LightSet::max_lights; ++j)
        ls.scene_lights[j] = scene.new_light();
    game_clock.day_start = 0.0f;
    game_clock.day_length = 1440.0f;
    int k = 0;
    for (auto _ : state) {
        // The first minute of the next period: a new blend and one step of it.
        k = (k + 1) % 4;
        game_clock.minute = 360.0f * static_cast<float>(k);
        // After k = 3 the clock stands at 1081 and then goes back to 0. Setting last_time to one
        // minute before, here -1, keeps the first step's difference at one minute on that wrap as
        // well.
        ls.last_time = game_clock.minute - 1.0f;
        ls.process();
        game_clock.minute += 1.0f;
        ls.process();
        benchmark::DoNotOptimize(ls.current.lights[8].colour[0]);
    }
    // The lights came from this scene, so they are given back while it still exists.
    ls.free(&scene);
}
BENCHMARK(BM_LightMinuteAtBoundary)->Unit(benchmark::kMicrosecond);

void BM_WaterFrame4x4(benchmark::State& state)
{
    NullSys3D env;
    if (!env.ok()) {
        state.SkipWithError("no null device");
        return;
    }
    constexpr float span = 1600.0f;
    Scene scene;
    WaterDef def{};
    def.corner2 = {4 * span, 4 * span, 100.0f};
    def.interactive = 1;
    def.cells_per_grid = 8;
    def.sector = scene.new_sector();
    def.sector->set_box(Box3{{0, 0, 0}, {span, span, 100.0f}});
    Water& w = *water_array.get(water_array.add(def));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The tile at row 0, column 0 is already in the definition as its sector; the loop
            // adds the other 15.
            if (!r && !c)
                continue;
            SceneSector* s = scene.new_sector();
            s->set_box(Box3{{c * span, r * span, 0}, {(c + 1) * span, (r + 1) * span, 100.0f}});
            w.add_tile_sector(s);
        }
    // One mask byte for each cell, all set. The factor 8 repeats cells_per_grid, here and in the
    // set_area call, and has to follow it if that changes.
    std::vector<uint8_t> mask(static_cast<size_t>(w.grid_w * 8 * w.grid_h * 8), 1);
    w.set_area(0, 0, w.grid_w - 1, w.grid_h - 1, 1, mask.data(), w.grid_w * 8, w.grid_h * 8);
    w.set_active(1);
    game_sys.frame_game_time = 30;
    std::mt19937 rng(7);
    for (auto _ : state) {
        // A new droplet each frame keeps the surface disturbed. Its cell lies between 5 and 194 on
        // both axes, and the fixed seed repeats the same series in each run.
        w.droplet_at_cell(static_cast<int32_t>(rng() % 190) + 5,
                          static_cast<int32_t>(rng() % 190) + 5, 0.0f, 3.0f, 5.0f, 0);
        w.process();
    }
    // The array is global while the scene and the null device are locals, so the water has to go
    // before they do.
    water_array.clear();
    water_array.clear_slots();
}
BENCHMARK(BM_WaterFrame4x4)->Unit(benchmark::kMillisecond);

struct Segment
{
    D3DVECTOR p, d;
};

// The seed is fixed, so the sphere, box and cylinder are swept by the same 1024 segments and their
// times can be compared.
std::vector<Segment> segments()
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-20.0f, 20.0f);
    std::vector<Segment> out(1024);
    for (Segment& s : out)
        s = {{u(rng), u(rng), u(rng)}, {u(rng), u(rng), u(rng)}};
    return out;
}

template <class F> void sweep_bench(benchmark::State& state, F&& sweep)
{
    const std::vector<Segment> segs = segments();
    constexpr int calls = 1000000;
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < calls; ++i) {
            // The mask stands for a remainder and works because segments() returns 1024 entries, a
            // power of two: call 1024 uses segment 0 again. Another size there needs another mask.
            const Segment& s = segs[static_cast<size_t>(i) & 1023];
            float t;
            hits += sweep(t, s.p, s.d) ? 1 : 0;
        }
        // Using the hit count keeps the compiler from dropping the sweeps, whose results go
        // nowhere else.
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * calls);
}

void BM_SweepSphere(benchmark::State& state)
{
    const Sphere3 s{{0, 0, 0}, 6};
    sweep_bench(state,
                [&](float& t, D3DVECTOR p, D3DVECTOR d) { return sweep_point_sphere(t, p, d, s); });
}
BENCHMARK(BM_SweepSphere)->Unit(benchmark::kMillisecond);

void BM_SweepBox(benchmark::State& state)
{
    // The box spans 10 of the 40 units a start point can take on each axis, so about one start in
    // 64 lies inside it, some 16 of the 1024.
    const Box3 b{{-5, -5, -5}, {5, 5, 5}};
    sweep_bench(state,
                [&](float& t, D3DVECTOR p, D3DVECTOR d) { return sweep_point_box(t, p, d, b); });
}
BENCHMARK(BM_SweepBox)->Unit(benchmark::kMillisecond);

void BM_SweepCylinder(benchmark::State& state)
{
    const Cylinder3 c{{0, 0, 0}, 5, 12};
    sweep_bench(state, [&](float& t, D3DVECTOR p, D3DVECTOR d) {
        return sweep_point_cylinder(t, p, d, c);
    });
}
BENCHMARK(BM_SweepCylinder)->Unit(benchmark::kMillisecond);

} // namespace
