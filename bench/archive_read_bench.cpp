// Reading every entry of a 200 MB archive of mixed entry sizes: through the
// archive reader, through the background loader, and the same byte ranges
// with plain pread. All three read the same file, warm in the page cache,
// in one run; bytes per second of wall time are compared (the loader works on a thread of
// its own, so its owner's CPU time says nothing).
#include "ilib/AsyncFile.h"
#include "ilib/Reslx.h"
#include "win32/FileIo.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t archive_bytes = 200LL << 20;

struct Archive
{
    Archive()
    {
        // Sizes spread evenly over the powers of two from 256 bytes to
        // 4 MB: most entries are small, most bytes lie in large ones.
        std::mt19937 rng(1998);
        std::uniform_real_distribution<double> log_size(8.0, 22.0);
        int64_t total = 0;
        while (total < archive_bytes) {
            int64_t size = int64_t(std::exp2(log_size(rng)));
            size = std::min(size, archive_bytes - total);
            sizes.push_back(int32_t(size));
            total += size;
        }
        const int32_t n = int32_t(sizes.size());
        std::string index(4 + 38 * size_t(n + 1), 0);
        std::memcpy(index.data(), &n, 4);
        int32_t offset = int32_t(index.size());
        for (int32_t i = 0; i <= n; ++i) {
            char* e = index.data() + 4 + 38 * i;
            if (i < n)
                std::snprintf(e, 33, "ENTRY%05d", i);
            std::memcpy(e + 34, &offset, 4);
            if (i < n) {
                offsets.push_back(offset);
                offset += sizes[size_t(i)];
            }
        }
        path = dir / "bench.res";
        std::ofstream out(path, std::ios::binary);
        out << index;
        std::vector<char> block(4 << 20);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = char(rng());
        for (int32_t size : sizes)
            out.write(block.data(), size);
        largest = *std::max_element(sizes.begin(), sizes.end());
    }

    TempDir dir;
    std::string path;
    std::vector<int32_t> sizes;
    std::vector<int32_t> offsets;
    int32_t largest = 0;
};

Archive& archive()
{
    static Archive a;
    return a;
}

// pread itself, through the platform layer's thin loop around it.
void BM_Pread(benchmark::State& state)
{
    const Archive& a = archive();
    plat::FileHandle fd = plat::file_open(a.path.c_str());
    std::vector<uint8_t> buffer(size_t(a.largest));
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t i = 0; i < a.sizes.size(); ++i) {
            uint32_t got = 0;
            if (!plat::file_read_at(fd, buffer.data(), uint32_t(a.sizes[i]), uint32_t(a.offsets[i]),
                                    &got) ||
                got != uint32_t(a.sizes[i])) {
                state.SkipWithError("short read");
                break;
            }
            sum += buffer[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    plat::file_close(fd);
    state.SetBytesProcessed(state.iterations() * archive_bytes);
}
BENCHMARK(BM_Pread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReslxReadEntry(benchmark::State& state)
{
    const Archive& a = archive();
    Reslx res;
    if (!res.open(a.path.c_str(), 0, 0)) {
        state.SkipWithError("archive refused");
        return;
    }
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = 1; i <= res.count; ++i) {
            const uint8_t* p = res.read_entry(i);
            if (!p) {
                state.SkipWithError("entry not read");
                break;
            }
            sum += p[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * archive_bytes);
}
BENCHMARK(BM_ReslxReadEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoaderReadEntry(benchmark::State& state)
{
    const Archive& a = archive();
    Reslx res;
    if (!res.open(a.path.c_str(), 0, 0)) {
        state.SkipWithError("archive refused");
        return;
    }
    async_io.init();
    if (async_io.mode != 1) {
        state.SkipWithError("no loader thread");
        return;
    }
    // Every entry is asked for at once, as a level's loading does, and the owner looks in short
    // sleeps whether the last is done. All read into one buffer of the largest entry's size,
    // as the plain reads do: the bytes are not looked at, and fresh memory for each entry
    // would measure the memory, not the reads.
    std::vector<AsyncFile> requests(size_t(res.count));
    std::vector<uint8_t> buffer(size_t(a.largest));
    for (auto _ : state) {
        for (int32_t i = 0; i < res.count; ++i) {
            requests[size_t(i)].file_open_from_res_index(&res, i + 1);
            requests[size_t(i)].read(buffer.data(), 0, -1, nullptr, nullptr);
        }
        while (!requests.back().done)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        int64_t bytes = 0;
        for (const AsyncFile& r : requests)
            bytes += r.done && r.error == AsyncFile::error_none ? r.bytes_read : 0;
        if (bytes != archive_bytes) {
            state.SkipWithError("entry not read");
            break;
        }
    }
    for (auto& r : requests)
        r.close();
    async_io.shutdown();
    state.SetBytesProcessed(state.iterations() * archive_bytes);
}
BENCHMARK(BM_LoaderReadEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
