// Reading a skinned plane of version 501 of about 5 MB (30 materials of 1,900
// vertices with two influences each, one strip per material) at once and in
// 5 ms slices, as the model loader does during play. The stepwise figure
// reports how many slices one read takes.
#include "en3d/Plane.h"
#include "ilib/Filemem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Builds one skinned plane in memory, byte by byte, and times Plane reading it back through a
// Filemem, once in a single call and once as a chain of resumed steps. Both benchmarks parse the
// same cached bytes, so their times compare directly. A result of 1 counts as success; the
// stepwise reader also returns -1 for "call again", and other results stop the run with an error.
constexpr int materials = 30;
constexpr int vertices = 1900; // per material

struct Out
{
    std::string b;
    // Fields are appended as raw bytes in host order with no padding, so the order of calls in
    // make_plane is the file layout.
    void i32(int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
    void u16(uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); }
    void f32(float v) { b.append(reinterpret_cast<const char*>(&v), 4); }
};

std::string make_plane()
{
    Out d;
    d.i32(501);
    d.i32(20); // frames
    d.i32(materials);
    d.i32(0); // no textures
    d.i32(0);
    for (float f : {0.0f, 0.0f, 0.0f, 100.0f})
        d.f32(f);
    for (int m = 0; m < materials; ++m) {
        // A strip of n vertices makes n - 2 triangles, here 1,898.
        d.i32(vertices - 2); // one strip over all the vertices
        d.i32(vertices);
        for (int k = 0; k < 16; ++k)
            d.f32(k % 4 == 0 ? 1.0f : 0.5f);
        d.i32(0);
        for (int i = 0; i < vertices; ++i)
            d.u16(static_cast<uint16_t>(i));
        for (int i = 0; i < vertices; ++i) {
            d.f32(float(i) / vertices);
            d.f32(float(m) / materials);
            for (int c = 0; c < 3; ++c)
                d.f32(0.8f);
            d.i32(0);
            d.i32(2);
            for (int k = 0; k < 2; ++k) {
                // The remainder keeps both frame indexes inside the 20 frames announced in the
                // header: vertex 19 is tied to frames 19 and 0. The weights 0.7 and 0.3 add up to
                // one.
                d.i32((i + k) % 20);
                d.f32(k ? 0.3f : 0.7f);
                for (int c = 0; c < 6; ++c)
                    d.f32(float(c + i % 7));
            }
        }
    }
    d.i32(0); // no sections
    return d.b;
}

const std::string& plane_data()
{
    static const std::string data = make_plane();
    return data;
}

void BM_ReadSkinnedAtOnce(benchmark::State& state)
{
    const std::string& data = plane_data();
    for (auto _ : state) {
        Filemem f;
        f.attach_memory(data.data(), int32_t(data.size()), 0, 0);
        Plane p;
        if (p.read_skinned(f, nullptr, 0, 0) != 1) {
            state.SkipWithError("read failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}
BENCHMARK(BM_ReadSkinnedAtOnce)->Unit(benchmark::kMillisecond);

void BM_ReadSkinnedStepwise(benchmark::State& state)
{
    const std::string& data = plane_data();
    int64_t slices = 0;
    for (auto _ : state) {
        Filemem f;
        f.attach_memory(data.data(), int32_t(data.size()), 0, 0);
        Plane p;
        PlaneSkinnedReadState s;
        Plane::clear_skinned_read_state(s);
        int r = -1;
        while (r == -1) {
            // The state carries the offset where the last step stopped, so the file must be moved
            // there before each step.
            f.seek(s.resume_position, 0);
            r = p.read_skinned_step(f, nullptr, s, 0, 0);
            ++slices;
        }
        // Runs before the result is checked, so the state is released after a failed read too.
        Plane::reset_skinned_read_state(s);
        if (r != 1) {
            state.SkipWithError("read failed");
            return;
        }
    }
    state.counters["slices"] =
        benchmark::Counter(double(slices), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}
BENCHMARK(BM_ReadSkinnedStepwise)->Unit(benchmark::kMillisecond);

} // namespace
