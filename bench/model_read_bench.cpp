// Loading a static model of about 5 MB (a version-500 file of 60,000
// vertices and its four detail files of 40,000 to 10,000, 30 materials each
// with one strip over its vertices) at once and stepwise, as the frame loop
// drives it; the stepwise figure reports the steps one load takes.
#include "en3d/Model.h"
#include "en3d/ModelDefaults.h"
#include "en3d/Plane.h"
#include "ilib/AsyncFile.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Writes five model files to a temporary directory once, then times loading them through two
// routes, one blocking call and one polled loop. Both benchmarks share the files and the null
// device through one lazily built world, and both build and destroy a fresh model in each
// iteration, so its teardown is timed too.
constexpr int materials = 30;

struct Out
{
    std::string b;
    // Appends the value's raw bytes in the host's byte order with no padding, so the order of
    // calls alone fixes the record's layout.
    void i32(int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
    void u16(uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); }
    void f32(float v) { b.append(reinterpret_cast<const char*>(&v), 4); }
};

std::string make_record(int vertices_in_all)
{
    // Integer division drops the remainder: 60,000 gives 2,000 vertices a material, but 40,000
    // gives 1,333 and so 39,990 in all.
    const int per = vertices_in_all / materials;
    Out d;
    d.i32(500);
    d.i32(materials);
    d.i32(0); // no textures
    d.i32(0); // no detail levels of its own
    for (float f : {0.0f, 0.0f, 0.0f, 100.0f})
        d.f32(f);
    for (int m = 0; m < materials; ++m) {
        // A strip of n vertices holds n - 2 triangles, so 2,000 vertices make 1,998.
        d.i32(per - 2);
        d.i32(per);
        for (int k = 0; k < 20; ++k)
            d.f32(k % 4 == 0 ? 1.0f : 0.5f);
        d.i32(0);
        // Indices restart at 0 for each material, which keeps them within 16 bits.
        for (int i = 0; i < per; ++i)
            d.u16(static_cast<uint16_t>(i));
        for (int i = 0; i < per; ++i) {
            // Vertices lie in rows of 100, the material number as third coordinate: vertex 250 of
            // material 3 is at (50, 2, 3).
            for (float f : {0.0f, 0.0f, 1.0f, float(i % 100), float(i / 100), float(m)})
                d.f32(f);
            d.f32(float(i) / float(per));
            d.f32(float(m) / materials);
        }
    }
    d.i32(0); // no sections
    return d.b;
}

struct Files
{
    std::string dir;
    std::string path;
    int64_t bytes = 0;

    Files()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrin-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data()) ? pattern : ".";
        path = dir + "/BIG.SMO";
        const int sizes[5] = {60000, 40000, 25000, 15000, 10000};
        for (int l = 0; l < 5; ++l) {
            const std::string name = l == 0 ? path : dir + "/BIG#" + std::to_string(l + 1) + ".SMO";
            const std::string data = make_record(sizes[l]);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before a load opens it.
            std::ofstream(name, std::ios::binary) << data;
            bytes += int64_t(data.size());
        }
    }
    ~Files()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

struct World
{
    NullSys3D device;
    Files files;
    World()
    {
        async_io.mode = 0;
        async_io.init();
        model_defaults = {1000.0f, 4000, 1};
    }
};

World& world()
{
    // Built on the first call, which both benchmarks make before their loops, so writing the files
    // is not timed.
    static World w;
    return w;
}

void BM_LoadModelAtOnce(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        Model m;
        m.load(w.files.path.c_str(), Model::kind_static, 0, 0x0F);
        // Requiring all four detail levels keeps a partial load from passing as a fast one.
        if (!m.loaded || m.plane->lod_count != 4) {
            state.SkipWithError("load failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * w.files.bytes);
}
BENCHMARK(BM_LoadModelAtOnce)->Unit(benchmark::kMillisecond);

void BM_LoadModelStepwise(benchmark::State& state)
{
    World& w = world();
    int64_t steps = 0;
    for (auto _ : state) {
        Model m;
        m.start_load(w.files.path.c_str(), Model::kind_static, 0, 0x0F);
        // Readiness is asked before each step, so the count equals the calls to load_step.
        while (!m.is_ready()) {
            m.load_step();
            ++steps;
        }
        if (!m.loaded || m.plane->lod_count != 4) {
            state.SkipWithError("load failed");
            return;
        }
    }
    // Divides the total by the iterations, giving steps per load.
    state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * w.files.bytes);
}
BENCHMARK(BM_LoadModelStepwise)->Unit(benchmark::kMillisecond);

} // namespace
