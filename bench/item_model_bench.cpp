// Item models on the null device: 1,000 items over 50 definitions (half a
// static box, half the skinned strip) placed by their model jobs, one step
// per item a frame, until every job has ended; with the definitions' models
// loaded afresh each time (cold) and kept by the ring of last uses (warm).
// Also the frame of 1,000 items whose jobs have ended.
#include "NullModelLoads.h"

#include "items/Item.h"
#include "items/ItemTables.h"

#include "enfx/ResWait.h"

#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "support/TestFloor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int definitions = 50;
constexpr int items = 1000;

class Scene
{
public:
    NullModelLoads loads;
    SceneSector sector;
    int32_t floor_number = 0;
    std::vector<std::unique_ptr<Item>> list;

    Scene()
    {
        for (const char* f : {"BOX.SMO", "STRIP.AM1", "STRIP.AM3"}) {
            NullModelLoads::from_pack(std::string("MODEL/") + f, std::string("ITEM/DEMO/") + f);
        }
        for (const char* f : {"STRIP.AM2", "STRIP.AM3"}) {
            NullModelLoads::from_pack(std::string("ANIM/") + f, std::string("ITEM/DEMO/ANIM/") + f);
        }
        item_res.open();
        item_res.loaded = 1;
        for (int i = 0; i < definitions; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "DEMO\\ITEM%02d", i);
            NullModelLoads::item_def(name, "ITEM\\DEMO\\", i % 2 ? "STRIP.AM1" : "BOX.SMO");
        }
        floor_number = add_test_floor();
        floor_list.get(floor_number)->sector = &sector;
        for (int i = 0; i < items; ++i) {
            auto it = std::make_unique<Item>();
            it->init(i % definitions + 1);
            it->floor = floor_number;
            it->position = {float(i % 40) * 32.0f, float(i / 40) * 32.0f, 0.0f};
            list.push_back(std::move(it));
        }
    }
    ~Scene()
    {
        list.clear();
        floor_list.free();
        item_res.unload();
    }

    // One frame: every item's job one step; whether any job still runs.
    bool frame()
    {
        bool running = false;
        for (auto& it : list) {
            it->model_step();
            running = running || !it->model_idle();
        }
        return running;
    }
};

void place_all(benchmark::State& state, bool warm)
{
    Scene s;
    double frames = 0, frame_ms = 0, worst_ms = 0;
    for (auto _ : state) {
        for (auto& it : s.list) {
            it->request_model();
        }
        bool running = true;
        while (running) {
            const auto t0 = std::chrono::steady_clock::now();
            running = s.frame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            frames += 1;
            frame_ms += ms;
            worst_ms = std::max(worst_ms, ms);
            if (running) {
                res_wait::nap(1); // the loader's reads complete between frames
            }
        }
        state.PauseTiming();
        for (auto& it : s.list) {
            it->unload_model();
        }
        if (!warm) {
            item_res.release_kept_models();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["ms_a_frame"] = frames > 0 ? frame_ms / frames : 0.0;
    state.counters["worst_ms"] = worst_ms;
}

void BM_ItemModelJobsCold(benchmark::State& state)
{
    place_all(state, false);
}
BENCHMARK(BM_ItemModelJobsCold)->Unit(benchmark::kMillisecond);

void BM_ItemModelJobsWarm(benchmark::State& state)
{
    place_all(state, true);
}
BENCHMARK(BM_ItemModelJobsWarm)->Unit(benchmark::kMillisecond);

void BM_ItemModelFramePlaced(benchmark::State& state)
{
    Scene s;
    for (auto& it : s.list) {
        it->load_model();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.frame());
    }
}
BENCHMARK(BM_ItemModelFramePlaced)->Unit(benchmark::kMicrosecond);

} // namespace
