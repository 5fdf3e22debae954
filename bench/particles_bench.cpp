// 200 emitter copies of one template, each keeping 300 live particles that
// die and are spawned again, stepped at a fixed 1/30 s: the update alone
// and the update with the quad fill for a camera, with the heap allocations
// a frame once the pools have grown.
#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "enfx/ParticleSystem.h"
#include "enfx/ParticleTemplate.h"
#include "ilib/Misc.h"
#include "support/AllocCount.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times updates of a field of emitters that share the sequences of one compiled template. The
// field seeds the random generator, sets the game clock and warms itself up while it is
// constructed, so the timed loop sees pools that are already in use. Each step moves the global
// clock first and then updates every copy, with a camera or with a null one. The allocation
// counter runs only around the timed loop.
constexpr int emitter_count = 200;
constexpr int particles = 300;
constexpr float frame_dt = 1.0f / 30.0f;

// Read as particles a second and seconds, 400 x 1.5 would keep at least 600 alive, so NumParticles
// = 300 is the limit that binds and the load stays level.
const char* const script = R"(ParticleSystem "bench" 1.00 {
    SourceBlending = 5
    DestBlending = 2
    EventSequence "sparks" {
        LifeTime = Random(1.5, 2)
        EmitRate = 400
        NumParticles = 300
        SpawnDir = XYZ(Random(-0.5, 0.5), Random(-0.5, 0.5), Random(1, 2))
        EmitRadius = XYZ(Random(-1, 1), Random(-1, 1), 0)
        Gravity = XYZ(0, 0, -1)
        FollowCamera = 1
        TextureNumber = 4
        TexturePeriod = 0.25
        initial Size = 0.4
        initial Color = RGBA(255, 200, 100, 255)
        fade so final Color = RGBA(255, 50, 0, 0)
        fade so at 1 Size = Random(0.8, 1)
    }
})";

struct Field
{
    // Declared before the copies so that it is destroyed after them: they share its sequences.
    ParticleEmitter tpl;
    std::vector<std::unique_ptr<ParticleEmitter>> copies;
    Camera camera;
    bool ok = false;

    Field()
    {
        misc.set_seed(4242);
        game_sys.total_game_time = 1000;
        tpl.init();
        ok = tpl.compile(script);
        for (int i = 0; i < emitter_count; ++i) {
            auto e = std::make_unique<ParticleEmitter>();
            e->init();
            e->share_sequences(&tpl);
            e->follow_mode = 0;
            // Rows of 20, 10 units apart: copy 45 stands at (50, 20, 0). Both positions start
            // equal, so the first update sees no movement.
            e->current_position =
                e->previous_position = {float(i % 20) * 10.0f, float(i / 20) * 10.0f, 0.0f};
            e->show(nullptr);
            copies.push_back(std::move(e));
        }
        camera.create_frame();
        camera.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        // Long enough for every pool to reach its limit and recycle.
        for (int f = 0; f < 30 * 4; ++f)
            step(&camera);
    }

    void step(Camera* c)
    {
        // The clock takes whole steps, so it advances 33 where frame_dt stands for 33.3 ms.
        game_sys.total_game_time += 33;
        for (auto& e : copies)
            e->update(frame_dt, c);
    }

    int64_t live() const
    {
        int64_t n = 0;
        for (const auto& e : copies)
            n += e->live_count();
        return n;
    }
};

void run(benchmark::State& state, bool with_camera)
{
    Field field;
    if (!field.ok) {
        state.SkipWithError(ParticleEmitter::last_message());
        return;
    }
    Camera* c = with_camera ? &field.camera : nullptr;
    int64_t frames = 0;
    // Started after the field is built, so the growth of the pools during warm-up is not counted.
    alloc_count::start();
    for (auto _ : state) {
        field.step(c);
        ++frames;
    }
    const int64_t allocations = alloc_count::stop();
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["live"] = static_cast<double>(field.live());
    // The ceiling for "live": 200 x 300 = 60,000.
    state.counters["of"] = static_cast<double>(emitter_count * particles);
    game_sys.total_game_time = 0;
}

void BM_Update200x300(benchmark::State& state)
{
    run(state, false);
}

void BM_UpdateAndQuads200x300(benchmark::State& state)
{
    run(state, true);
}

BENCHMARK(BM_Update200x300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAndQuads200x300)->Unit(benchmark::kMillisecond);

} // namespace
