// Look-ups by name in a 20,000-entry indexed archive: 1,000,000 per iteration.
#include "ilib/Reslx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int entry_count = 20000;
constexpr int lookups = 1000000;

// Writes the archive in the tool's layout, entries in shuffled order.
std::string build_archive(std::vector<std::string>& names)
{
    std::mt19937 rng(2009);
    for (int i = 0; i < entry_count; ++i) {
        char name[33];
        std::snprintf(name, sizeof name, "MODEL\\ITEM%05d_%u.MOD", i,
                      static_cast<unsigned>(rng() % 1000));
        names.push_back(name);
    }
    std::shuffle(names.begin(), names.end(), rng);

    const int32_t n = entry_count;
    std::string out(4 + 38 * size_t(n + 1), 0);
    std::memcpy(out.data(), &n, 4);
    int32_t offset = static_cast<int32_t>(out.size());
    for (int i = 0; i <= n; ++i) {
        char* e = out.data() + 4 + 38 * i;
        if (i < n)
            std::memcpy(e, names[size_t(i)].data(), names[size_t(i)].size());
        std::memcpy(e + 34, &offset, 4);
        if (i < n) {
            out.append(8, static_cast<char>(i));
            offset += 8;
        }
    }
    std::string path = (std::filesystem::temp_directory_path() / "tavrin-reslx-bench.res").string();
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

void BM_ReslxFind(benchmark::State& state)
{
    std::vector<std::string> names;
    const std::string path = build_archive(names);
    Reslx res;
    if (!res.open(path.c_str(), 0, 0)) {
        state.SkipWithError("archive refused");
        return;
    }
    // The names to look up, in an order of their own.
    std::mt19937 rng(7);
    std::vector<const char*> order(lookups);
    for (const char*& p : order)
        p = names[rng() % names.size()].c_str();

    for (auto _ : state) {
        int64_t sum = 0;
        for (const char* name : order)
            sum += res.find(name);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * lookups);
    res.close();
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReslxFind)->Unit(benchmark::kMillisecond);

} // namespace
