// The layout text file: a layout of 500 items written to its text and read
// back into a firm, each beside one fwrite and one fread of the same bytes
// in the same run (the goals are 20x and 30x of them); and the library's
// scan of 500 saved files. The round trip must give the same text.
#include "RoomBenchWorld.h"

#include "en/UserFolder.h"
#include "rooms/LayoutFile.h"
#include "rooms/LayoutLibrary.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct FileWorld : RoomBenchWorld
{
    int32_t layout_number = 0;
    FileWorld() : RoomBenchWorld(8, 8)
    {
        std::vector<int32_t> defs;
        for (int32_t t = 1; t <= 10; ++t)
            defs.push_back(def(t, 32, 32));
        Layout& l = layout(40, 40);
        layout_number = l.number;
        l.set_name("Hall");
        firm->add_layout(l.number);
        for (int32_t i = 0; i < 500; ++i) {
            Item& t = layout_templ(defs[static_cast<size_t>(i % 10)], 1 + i % 38, 1 + i / 38);
            l.add_item(t);
        }
    }
    std::string text()
    {
        LayoutFile f;
        std::string out;
        f.write_text(0, firm->number, layout_number, "", out);
        return out;
    }
};

void BM_LayoutWriteText(benchmark::State& state)
{
    FileWorld w;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string t = w.text();
        bytes = t.size();
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LayoutWriteText)->Unit(benchmark::kMicrosecond);

void BM_LayoutReadIntoFirm(benchmark::State& state)
{
    FileWorld w;
    const std::string t = w.text();
    Firm& other = *firm_list.get(firm_list.append(new Firm()));
    other.firm_row = 1;
    for (auto _ : state) {
        LayoutText text{t};
        LayoutFile f;
        int32_t made = 0;
        if (!f.read_into_firm(text, other.number, 1, made, nullptr))
            std::abort();
        state.PauseTiming();
        Layout* l = layout_list.get(made);
        if (!l || l->item_count() != 500)
            std::abort();
        other.remove_layout(made);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutReadIntoFirm)->Unit(benchmark::kMicrosecond);

// The plain file calls the goals compare against.
void BM_LayoutFwriteFread(benchmark::State& state)
{
    FileWorld w;
    const std::string t = w.text();
    TempDir dir;
    const std::string path = dir / "plain.lay";
    std::string back(t.size(), '\0');
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(t.data(), 1, t.size(), f);
        std::fclose(f);
        f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(BM_LayoutFwriteFread)->Unit(benchmark::kMicrosecond);

void BM_LibraryScan500(benchmark::State& state)
{
    FileWorld w;
    const std::string t = w.text();
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/SAVE/LAYOUT");
    for (int i = 1; i <= 500; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/SAVE/LAYOUT/HALL_%03d.lay", i);
        std::FILE* f = std::fopen((dir.path() + name).c_str(), "wb");
        std::fwrite(t.data(), 1, t.size(), f);
        std::fclose(f);
    }
    std::snprintf(user_folder, sizeof user_folder, "%s\\", dir.path().c_str());
    for (auto _ : state) {
        layout_library.scan("SAVE\\LAYOUT", ".lay");
        if (layout_library.count() != 500)
            std::abort();
    }
    layout_library.free();
    user_folder[0] = 0;
}
BENCHMARK(BM_LibraryScan500)->Unit(benchmark::kMillisecond);

} // namespace
