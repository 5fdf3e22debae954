// Run-length decoding speed on 10 MB of sector-like data: runs of one
// height mixed with stretches of varied bytes, escape 255.
#include "ilib/Filemem.h"
#include "ilib/Rle.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Generates repeatable test bytes, encodes them once and times three operations: decoding from a
// plain buffer, decoding through a Filemem, and encoding. All of them share one Coded object and
// must use the same escape value, 255. The reported speed counts the 10 MB of plain data, not the
// coded size.
constexpr int32_t data_bytes = 10 * 1000 * 1000;

std::vector<uint8_t> sample_data()
{
    std::vector<uint8_t> data(data_bytes);
    uint32_t seed = 1;
    int32_t i = 0;
    while (i < data_bytes) {
        seed = seed * 22695477u + 1u;
        uint32_t r = (seed >> 16) & 0x7FFF;
        // The length is 1 to 40, and the low bit of r picks a run. With r = 769 the data gets ten
        // bytes of 3 (769 >> 8); with r = 700 it gets 21 varied bytes starting 6, 94. The inner
        // loop also stops at the end of the buffer, which cuts the last stretch short.
        int32_t n = static_cast<int32_t>(r % 40) + 1;
        bool run = (r & 1) != 0;
        for (int32_t k = 0; k < n && i < data_bytes; ++k, ++i)
            data[static_cast<size_t>(i)] = static_cast<uint8_t>(run ? r >> 8 : r * (k + 3) >> 3);
    }
    return data;
}

struct Coded
{
    std::vector<uint8_t> data = sample_data();
    std::vector<uint8_t> coded;
    Coded()
    {
        // The size is asked for first, so the buffer exactly fits what encode writes for this data
        // and escape.
        coded.resize(static_cast<size_t>(Rle::encoded_size(data.data(), data_bytes, 255)));
        Rle::encode(data.data(), data_bytes, coded.data(), 255);
    }
};

const Coded& coded()
{
    static Coded c;
    return c;
}

void BM_RleDecode(benchmark::State& state)
{
    const Coded& c = coded();
    std::vector<uint8_t> out(data_bytes);
    for (auto _ : state) {
        int32_t n = Rle::decode(c.coded.data(), static_cast<int32_t>(c.coded.size()), out.data(),
                                data_bytes, 255, nullptr);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * data_bytes);
}
BENCHMARK(BM_RleDecode)->Unit(benchmark::kMillisecond);

void BM_RleReadMem(benchmark::State& state)
{
    const Coded& c = coded();
    std::vector<uint8_t> out(data_bytes);
    for (auto _ : state) {
        // A new Filemem on each pass starts reading from the beginning of the coded data.
        Filemem m;
        m.attach_memory(c.coded.data(), static_cast<int32_t>(c.coded.size()), 0, 0);
        int32_t n = Rle::read_mem(m, out.data(), data_bytes, 255);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * data_bytes);
}
BENCHMARK(BM_RleReadMem)->Unit(benchmark::kMillisecond);

void BM_RleEncode(benchmark::State& state)
{
    const Coded& c = coded();
    // The input is the one the fixture encoded, so the fixture's coded size is enough.
    std::vector<uint8_t> out(c.coded.size());
    for (auto _ : state) {
        int32_t n = Rle::encode(c.data.data(), data_bytes, out.data(), 255);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * data_bytes);
}
BENCHMARK(BM_RleEncode)->Unit(benchmark::kMillisecond);

} // namespace
