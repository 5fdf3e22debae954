// The actor pair queries over a seeded mix of shape kinds, sizes, places
// and turns (ns a call), and a physics step of 1,000 awake bodies placed
// on a 10,000-triangle test mesh through the flat-mesh path services.
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "enfx/ActorCollision.h"
#include "enfx/PhysicsWorld.h"
#include "support/RecordingPathServices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Measures two actor pair queries and a whole physics step. The pair queries share one scene of
// random actors and cycle through its list of pairs, while the step benchmark builds its own mesh
// and bodies and drives the global physics world and game clock. Fixed seeds repeat the same input
// on each run with the same library.
constexpr int actor_count = 256;
constexpr int pair_count = 4096;

// Borrows its actors from the scene. The pointers stay good as the actor list grows, because the
// list holds unique_ptrs and not the actors themselves. The overlap query leaves da and db unread.
struct Pair
{
    const Actor* a;
    const Actor* b;
    D3DVECTOR da, db;
};

class Scene
{
public:
    Scene()
    {
        // One generator feeds every draw in turn, so adding or moving a draw changes all later
        // actors and pairs and makes timings incomparable with earlier ones.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> place(-20.0f, 20.0f), size(0.5f, 4.0f),
            turn(0.0f, 6.2831853f), move(-10.0f, 10.0f);
        std::uniform_int_distribution<int> kind(1, 3);
        for (int i = 0; i < actor_count; ++i) {
            actors.push_back(std::make_unique<Actor>());
            Actor& a = *actors.back();
            a.frame = new Frame;
            a.set_position({place(rng), place(rng), place(rng) / 4});
            a.set_angles(turn(rng), 0, 0);
            a.shape_kind = static_cast<int8_t>(kind(rng));
            const float r = size(rng), h = size(rng);
            // Kind 2 takes two opposite corners: r = 2, h = 3 gives (-2, -3, -2) to (2, 3, 2). The
            // other kinds take r and the doubled h, here 2 and 6.
            if (a.shape_kind == 2) {
                const float s[6] = {-r, -h, -r, r, h, r};
                std::copy(s, s + 6, a.shape);
            } else {
                const float s[5] = {0, 0, 0, r, 2 * h};
                std::copy(s, s + 5, a.shape);
            }
        }
        std::uniform_int_distribution<int> pick(0, actor_count - 1);
        for (int i = 0; i < pair_count; ++i) {
            // Both picks are independent, so an actor can be paired with itself, about 16 times in
            // 4,096.
            pairs.push_back({actors[size_t(pick(rng))].get(),
                             actors[size_t(pick(rng))].get(),
                             {move(rng), move(rng), move(rng) / 4},
                             {move(rng), move(rng), move(rng) / 4}});
        }
    }
    ~Scene()
    {
        for (auto& a : actors) {
            a->deinit();
        }
    }

    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<Pair> pairs;
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_ActorPairSweep(benchmark::State& state)
{
    const std::vector<Pair>& pairs = scene().pairs;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Pair& p = pairs[i++ % pairs.size()];
        float t = 0.0f;
        hits += actor_pair_sweep(t, *p.a, p.da, *p.b, p.db) ? 1 : 0;
        benchmark::DoNotOptimize(t);
    }
    state.counters["contacts"] = hits;
}
// The count is fixed because "contacts" is a total, not a rate. It makes 244 full passes over the
// pairs and 576 more calls.
BENCHMARK(BM_ActorPairSweep)->Iterations(1000000);

void BM_ActorPairOverlap(benchmark::State& state)
{
    const std::vector<Pair>& pairs = scene().pairs;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Pair& p = pairs[i++ % pairs.size()];
        hits += actor_pair_overlap(*p.a, *p.b) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["overlaps"] = hits;
}
BENCHMARK(BM_ActorPairOverlap)->Iterations(1000000);

void BM_PhysicsStep(benchmark::State& state)
{
    FlatMeshPathServices path;
    path.record = false;
    // 50 x 100 cells of 40 units: 10,000 triangles.
    TestNavMesh& mesh = path.add_mesh(50, 100, 40, 10.0f, 0.05f, 0.02f);
    path.add_slot(&mesh, nullptr, 0, 0);
    path.install();

    std::mt19937 rng(99);
    // Matches the mesh: 50 x 40 = 2,000 by 100 x 40 = 4,000 units, so each body starts above it.
    std::uniform_real_distribution<float> x(0.0f, 2000.0f), y(0.0f, 4000.0f);
    std::vector<std::unique_ptr<Actor>> actors;
    game_sys.total_game_time = 1000;
    physics_world.init();
    for (int i = 0; i < 1000; ++i) {
        actors.push_back(std::make_unique<Actor>());
        Actor& a = *actors.back();
        a.frame = new Frame;
        a.set_position({x(rng), y(rng), 50.0f});
        a.shape_kind = 3;
        a.shape[3] = 8.0f;
        a.shape[4] = 30.0f;
        physics_world.add_body(&a, i, static_cast<int16_t>(1 + i % 19), 0, 0, 1);
    }
    physics_world.set_enabled(1);
    // Bodies carry their state from one iteration to the next, so the time is an average over a
    // moving simulation and depends on how many steps are run.
    for (auto _ : state) {
        game_sys.total_game_time += 33;
        physics_world.step();
    }
    // Read before free(), which must itself come before the actors are released, since the world
    // was given their addresses.
    state.counters["bodies"] = physics_world.active->count();
    physics_world.free();
    for (auto& a : actors) {
        a->deinit();
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
