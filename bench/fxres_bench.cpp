// 500 models through the model resource from one archive of 50 members:
// each acquire loads a member afresh (its slot was released before), at
// once and stepwise as the frame loop drives it.
#include "enfx/EffectServicesFx.h"
#include "enfx/ModelDir.h"
#include "enfx/ModelRes.h"
#include "enfx/ResWait.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/AsyncFile.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A pass of 500 models over 50 members goes round the slot list ten times: i = 137 takes slot 37,
// and the other 49 slots have their turn before it comes up again.
constexpr int members = 50;
constexpr int models = 500;

class Setup
{
public:
    Setup()
    {
        char pattern[] = "/tmp/tavrin-fxres-bench-XXXXXX";
        // mkdtemp writes the unique name over the X's in place, so pattern has to be a writable
        // array and not a string literal.
        dir_ = ::mkdtemp(pattern) ? pattern : "";
        std::ifstream in(std::string(TAVRIN_DEMO_PACK_DIR) + "/MODEL/BOX.SMO", std::ios::binary);
        // One model's bytes serve as every member, so the loads differ only in the member's name
        // and its place in the archive.
        const std::string box((std::istreambuf_iterator<char>(in)), {});
        archive_bytes::Entries entries;
        for (int i = 0; i < members; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "M%02d.SMO", i);
            entries.push_back({name, box});
        }
        std::filesystem::create_directories(dir_ + "/model");
        std::ofstream(dir_ + "/model/models.res", std::ios::binary)
            << archive_bytes::reslx(entries);
        // The folder is added below by the relative name "model", so the process moves into dir_
        // first, after the archive has been written there.
        std::filesystem::current_path(dir_);
        install_effect_services(&effect_services_fx);
        async_io.mode = 0;
        async_io.init();
        model_dir.init();
        model_dir.add("model", 1);
        model_dir.reset_flags(true);
        for (int i = 0; i < members; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "M%02d.SMO", i);
            slots.push_back(model_res.register_model("MODEL\\", name, 0));
        }
    }
    ~Setup()
    {
        model_res.free();
        model_dir.free();
        async_io.shutdown();
        install_effect_services(nullptr);
        // The error_code overloads keep the destructor from throwing on a file system error, and
        // the process leaves dir_ before the folder is removed.
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // Being a member, the device exists before the constructor's body runs and outlasts the
    // destructor's body, so it is there for every model call.
    NullSys3D device;
    std::vector<int32_t> slots;

private:
    std::string dir_;
};

void BM_ModelsAtOnce(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        for (int i = 0; i < models; ++i) {
            const int32_t slot = s.slots[size_t(i % members)];
            model_res.acquire(slot);
            model_res.release(slot);
        }
    }
    state.SetItemsProcessed(state.iterations() * models);
}
BENCHMARK(BM_ModelsAtOnce)->Unit(benchmark::kMillisecond);

void BM_ModelsStepwise(benchmark::State& state)
{
    Setup s;
    int64_t steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < models; ++i) {
            const int32_t slot = s.slots[size_t(i % members)];
            model_res.add_ref(slot);
            // add_ref takes the reference and load_step is called until the slot is idle; a slot
            // already idle would add no steps. The release comes after the loop.
            while (!model_res.is_idle(slot)) {
                model_res.load_step(slot);
                ++steps;
            }
            model_res.release(slot);
        }
    }
    // Mean load_step calls a model, divided as doubles to keep the fraction: 1,250 steps over 500
    // models give 2.5.
    state.counters["steps_per_model"] = double(steps) / double(state.iterations() * models);
    state.SetItemsProcessed(state.iterations() * models);
}
BENCHMARK(BM_ModelsStepwise)->Unit(benchmark::kMillisecond);

} // namespace
