// Opening the 10,000 files of one folder by their own names and by names in
// another case: with the folder's listing kept, both cost about the same.
#include "win32/FileIo.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int file_count = 10000;

struct Folder
{
    Folder()
    {
        for (int i = 0; i < file_count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Item%05d.dat", i);
            dir.write(std::string("Data/") + name, "x");
            exact.push_back(dir / "Data/" + name);
            std::string upper = name;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            other_case.push_back(dir.path() + "/DATA\\" + upper);
        }
        // A folder changed only now is read again on every look-up (its
        // time may not have moved on yet); age it as any install folder is.
        std::filesystem::last_write_time(
            dir / "Data", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }

    TempDir dir;
    std::vector<std::string> exact;
    std::vector<std::string> other_case;
};

Folder& folder()
{
    static Folder f;
    return f;
}

void open_all(benchmark::State& state, const std::vector<std::string>& names)
{
    for (auto _ : state) {
        int opened = 0;
        for (const std::string& name : names) {
            plat::FileHandle h = plat::file_open(name.c_str());
            if (h != plat::invalid_file) {
                ++opened;
                plat::file_close(h);
            }
        }
        if (opened != file_count) {
            state.SkipWithError("a file was not found");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * file_count);
}

void BM_OpenExactCase(benchmark::State& state)
{
    open_all(state, folder().exact);
}
BENCHMARK(BM_OpenExactCase)->Unit(benchmark::kMillisecond);

void BM_OpenOtherCase(benchmark::State& state)
{
    open_all(state, folder().other_case);
}
BENCHMARK(BM_OpenOtherCase)->Unit(benchmark::kMillisecond);

} // namespace
