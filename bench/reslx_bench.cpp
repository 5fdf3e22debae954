// Look-ups by name in a 20,000-entry indexed archive, 1,000,000 per
// iteration, beside a std::unordered_map<std::string, int> of the same names
// looked up in the same order. Both give the same entry numbers, checked
// before timing.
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
#include <unordered_map>
#include <vector>

namespace {

// Writes an indexed archive to the temporary folder, opens it with Reslx and fills a hash map with
// the same names. A shared fixture compares the two over the whole look-up order first, and both
// benchmarks refuse to run if they differ. Each then resolves its keys to pointers before timing,
// so the loops measure the look-up alone.
constexpr int entry_count = 20000;
constexpr int lookups = 1000000;

// Writes the archive in the tool's layout, entries in shuffled order.
std::string build_archive(std::vector<std::string>& names)
{
    std::mt19937 rng(2009);
    for (int i = 0; i < entry_count; ++i) {
        char name[33];
        // The running number i makes every name unique, whatever the random suffix.
        std::snprintf(name, sizeof name, "MODEL\\ITEM%05d_%u.MOD", i,
                      static_cast<unsigned>(rng() % 1000));
        names.push_back(name);
    }
    std::shuffle(names.begin(), names.end(), rng);

    const int32_t n = entry_count;
    // A 4-byte count is followed by n + 1 records of 38 bytes, so the data starts at 4 + 38 x
    // 20,001 = 760,042. The zero fill also ends and pads the names.
    std::string out(4 + 38 * size_t(n + 1), 0);
    std::memcpy(out.data(), &n, 4);
    int32_t offset = static_cast<int32_t>(out.size());
    // The extra last record has no name and holds only the offset where the data ends.
    for (int i = 0; i <= n; ++i) {
        // Taken afresh on each pass, because the append below may move the string's buffer.
        char* e = out.data() + 4 + 38 * i;
        if (i < n)
            std::memcpy(e, names[size_t(i)].data(), names[size_t(i)].size());
        std::memcpy(e + 34, &offset, 4);
        if (i < n) {
            // Each entry has 8 bytes of data, so the offsets run 760,042, 760,050 and so on.
            out.append(8, static_cast<char>(i));
            offset += 8;
        }
    }
    std::string path = (std::filesystem::temp_directory_path() / "tavrin-reslx-bench.res").string();
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

// The archive, its names, the map of the same names and the look-up order,
// shared by both benchmarks.
struct Fixture
{
    std::vector<std::string> names;
    std::string path;
    Reslx res;
    std::unordered_map<std::string, int> map;
    std::vector<int32_t> order; // indexes into names
    bool agree = false;

    Fixture()
    {
        path = build_archive(names);
        // If the open fails, agree stays false and both benchmarks skip.
        if (!res.open(path.c_str(), 0, 0))
            return;
        // Entry numbers start at 1, as 0 is the answer for an absent name.
        for (size_t i = 0; i < names.size(); ++i)
            map.emplace(names[i], static_cast<int>(i + 1));
        std::mt19937 rng(7);
        order.resize(lookups);
        for (int32_t& i : order)
            i = static_cast<int32_t>(rng() % names.size());
        agree = true;
        for (int32_t i : order)
            agree =
                agree && res.find(names[size_t(i)].c_str()) == map.find(names[size_t(i)])->second;
        // Absent names agree too.
        for (const char* absent : {"MODEL\\ITEM", "", "model\\item00001_1.mod"})
            agree = agree && res.find(absent) == 0 && map.count(absent) == 0;
    }
    // The archive is closed before its file is removed, since some platforms won't delete an open
    // file.
    ~Fixture()
    {
        res.close();
        std::filesystem::remove(path);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ReslxFind(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.agree) {
        state.SkipWithError("the archive and the map disagree");
        return;
    }
    std::vector<const char*> order(f.order.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = f.names[size_t(f.order[k])].c_str();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const char* name : order)
            sum += f.res.find(name);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * lookups);
}
BENCHMARK(BM_ReslxFind)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFind(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.agree) {
        state.SkipWithError("the archive and the map disagree");
        return;
    }
    // Pointers to the existing strings spare the map a temporary std::string per look-up. They
    // stay valid because names no longer changes after the fixture is built.
    std::vector<const std::string*> order(f.order.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = &f.names[size_t(f.order[k])];
    for (auto _ : state) {
        int64_t sum = 0;
        for (const std::string* name : order)
            sum += f.map.find(*name)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * lookups);
}
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);

} // namespace
