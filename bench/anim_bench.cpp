// Skeletal animation: posing 100 bones from tracks of 1,000 keys each, one
// frame after the other (the per-bone cursors at work) and at scattered
// times (the general search); 200 animations loaded by the background job
// stepped from one loop (ms until all are ready); and the converter over a
// folder of 200 animations.
#include "en3d/AnimConverter.h"
#include "en3d/AnimDef.h"
#include "en3d/Plane.h"
#include "en3d/SceneServices3d.h"
#include "ilib/AsyncFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int bones = 100;
constexpr int keys = 1000;
// Milliseconds between two keys, so the 1,000 keys of a track run from 0 to 999 * 33 = 32,967 ms.
constexpr float frame_ms = 33.0f;

AnimKey key_at(int bone, int k)
{
    const float a = 0.01f * float(k) + 0.1f * float(bone);
    AnimKey key;
    // A turn about z by the angle a, given as a quaternion from the half angle, which keeps it at
    // unit length. Neighbouring keys differ by 0.01 radian and neighbouring bones by 0.1.
    key.set(float(k) * frame_ms, {0, 0, std::sin(a / 2), std::cos(a / 2)},
            {float(bone), 0, 0.01f * float(k)});
    return key;
}

void fill(AnimDef& d)
{
    d.track_count = bones;
    d.anim_count = 1;
    d.records.resize(1);
    d.records[0] = AnimRecord{};
    d.records[0].start = 0;
    d.records[0].end = float(keys - 1) * frame_ms;
    d.tracks.resize(bones);
    for (int b = 0; b < bones; ++b) {
        for (int k = 0; k < keys; ++k)
            d.tracks[size_t(b)].keys.push_back(key_at(b, k));
    }
    d.level = 2;
}

void BM_PoseFrameByFrame(benchmark::State& state)
{
    AnimDef d;
    fill(d);
    Plane mesh(1, 0);
    mesh.init(3, 1, 1, bones);
    const AnimDef* owner = nullptr;
    // One cursor per bone, which with owner must outlive the single call: each apply gets the same
    // two back, so a frame can start from where the last one left off.
    std::vector<int32_t> cursors(bones, -1);
    float t = 0;
    for (auto _ : state) {
        d.apply(mesh, 1, 0, t, true, nullptr, 0, nullptr, 0, &owner, cursors.data());
        // About half a key's spacing, so a pair of neighbouring keys serves two frames or so
        // before the cursors have to move on.
        t += 16.7f;
        benchmark::DoNotOptimize(mesh.frames[bones - 1].local);
    }
    state.counters["bones/s"] =
        benchmark::Counter(double(state.iterations()) * bones, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PoseFrameByFrame);

void BM_PoseScattered(benchmark::State& state)
{
    AnimDef d;
    fill(d);
    Plane mesh(1, 0);
    mesh.init(3, 1, 1, bones);
    uint32_t seed = 1;
    for (auto _ : state) {
        seed = seed * 22695477u + 1u;
        // Bits 8 to 23 of the seed, halved, give times from 0 to 32,767.5 ms, all before the last
        // key at 32,967. The first seed is 22,695,478, which gives 23,118 and so 11,559 ms,
        // between keys 350 and 351.
        const float t = float(seed >> 8 & 0xFFFF) * 0.5f;
        d.apply(mesh, 1, 0, t, true, nullptr, 0, nullptr, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(mesh.frames[bones - 1].local);
    }
}
BENCHMARK(BM_PoseScattered);

// ---- files for the loads: 20 bones in a chain, 200 keys each

constexpr int file_bones = 20;
constexpr int file_keys = 200;

struct Out
{
    std::string b;
    void i32(int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
    void f32(float v) { b.append(reinterpret_cast<const char*>(&v), 4); }
    void name(const std::string& n)
    {
        std::string s = n;
        // Pads with zeros or cuts, so that a name takes 50 bytes whatever its length and the
        // fields after it stay in place.
        s.resize(50, '\0');
        b += s;
    }
};

void write_anim(const fs::path& base)
{
    Out am3;
    am3.i32(file_bones);
    for (int i = 0; i < file_bones; ++i) {
        am3.i32(i);
        am3.name("bone " + std::to_string(i));
        // The number of children, then their indices: bone 18 writes 1 and 19, while bone 19 ends
        // the chain with a lone 0.
        am3.i32(i + 1 < file_bones ? 1 : 0);
        if (i + 1 < file_bones)
            am3.i32(i + 1);
    }
    Out am2;
    am2.i32(file_bones);
    am2.i32(2);
    am2.i32(0);
    am2.i32(0);
    am2.name("First");
    am2.i32(0);
    am2.f32(0);
    // The two records share the tracks and meet at 3,000 ms, which falls between key 90 (2,970)
    // and key 91 (3,003). The second runs to the last key at 199 * 33 = 6,567 ms.
    am2.f32(3000);
    am2.name("Second");
    am2.i32(0);
    am2.f32(3000);
    am2.f32(float(file_keys - 1) * frame_ms);
    for (int b = 0; b < file_bones; ++b) {
        am2.i32(file_keys);
        for (int k = 0; k < file_keys; ++k) {
            const float a = 0.02f * float(k) * float(b + 1);
            const float c = std::cos(a), s = std::sin(a);
            am2.f32(float(k) * frame_ms);
            // Rows of a turn about z for column vectors, translation last.
            for (float v : {c, -s, 0.0f, float(b), s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f})
                am2.f32(v);
        }
    }
    am2.i32(0);
    std::ofstream(base.string() + ".AM2", std::ios::binary) << am2.b;
    std::ofstream(base.string() + ".AM3", std::ios::binary) << am3.b;
}

std::string anim_name(int i)
{
    std::string s(1, 'A');
    s.append(std::to_string(i));
    return s;
}

struct AnimFolder
{
    fs::path dir;
    explicit AnimFolder(int n)
    {
        // The process id keeps two runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("tavrin-anim-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (int i = 0; i < n; ++i)
            write_anim(dir / anim_name(i));
    }
    ~AnimFolder()
    {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void drop_caches() const
    {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".AMT")
                fs::remove(e.path());
    }
};

void BM_BackgroundLoad200(benchmark::State& state)
{
    scene_services_3d.bone_names_init();
    async_io.mode = 1;
    async_io.init();
    const AnimFolder folder(200);
    const std::string prefix = folder.dir.string() + "/";
    int64_t steps = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<AnimDef>> defs;
        for (int i = 0; i < 200; ++i) {
            defs.push_back(std::make_unique<AnimDef>());
            defs.back()->set_source(prefix.c_str(), anim_name(i).c_str());
        }
        // One step of each pending job per pass, as the frame loop does.
        bool pending = true;
        // Passes go on without a sleep until one ends with no job left pending. A job that turns
        // idle in its own step no longer counts, and later passes skip it.
        while (pending) {
            pending = false;
            for (auto& d : defs) {
                if (!d->is_idle()) {
                    d->load_step();
                    ++steps;
                    pending = pending || !d->is_idle();
                }
            }
        }
        benchmark::DoNotOptimize(defs.back()->tracks.data());
    }
    state.counters["steps"] = double(steps) / double(state.iterations());
    async_io.shutdown();
    scene_services_3d.bone_names_free();
}
// Wall time, since the loading is not all done on the thread that runs this loop.
BENCHMARK(BM_BackgroundLoad200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ConvertFolder200(benchmark::State& state)
{
    scene_services_3d.bone_names_init();
    const AnimFolder folder(200);
    const AnimSettings saved = anim_settings;
    const auto cwd = fs::current_path();
    // The converter gets no folder argument and works in the current directory. The old one must
    // be restored before folder's destructor deletes this one.
    fs::current_path(folder.dir);
    for (auto _ : state) {
        state.PauseTiming();
        folder.drop_caches();
        state.ResumeTiming();
        char arg0[] = "animconv";
        char* argv[] = {arg0};
        AnimConverter::main(1, argv);
    }
    fs::current_path(cwd);
    anim_settings = saved;
    scene_services_3d.bone_names_free();
}
BENCHMARK(BM_ConvertFolder200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
