// The layout text file: a layout of 500 items and a 10 x 10-tile pool
// written to its file and read back into a firm, each beside one fwrite and
// one fread of the same bytes in the same run (the goals are 20x and 30x of
// them), and the reading alone beside them; and the library's scan of 500
// saved files. Before timing, the world checks that the round trip gives
// the same bytes.
#include "RoomBenchWorld.h"

#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "grounds/Pool.h"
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
    TempDir dir;
    int32_t layout_number = 0;
    FileWorld() : RoomBenchWorld(8, 8)
    {
        std::vector<int32_t> defs;
        for (int32_t t = 1; t <= 10; ++t)
            defs.push_back(def(t, 32, 32));
        layout_number = make(defs);
        // Written, read back in its place and written again: the same bytes.
        const std::string first = text();
        firm->remove_layout(layout_number);
        LayoutText in{first};
        LayoutFile f;
        if (!f.read_into_firm(in, firm->number, 1, layout_number, nullptr) || text() != first)
            std::abort();
    }
    ~FileWorld() { pool_sys.free(); }
    int32_t make(const std::vector<int32_t>& defs)
    {
        Layout& l = layout(80, 80);
        l.set_name("Hall");
        firm->add_layout(l.number);
        for (int32_t i = 0; i < 500; ++i)
            l.add_item(layout_templ(defs[static_cast<size_t>(i % 10)], 1 + i % 78, 1 + i / 78));
        l.add_pool_tiles(0, 2, 1, 0, 0, 79, 79);
        const Pool* p = pool_sys.get(l.pool);
        if (!p || p->width != 10 || p->height != 10)
            std::abort();
        return l.number;
    }
    std::string text()
    {
        LayoutFile f;
        std::string out;
        f.write_text(0, firm->number, layout_number, "", out);
        return out;
    }
    std::string path(const char* name) const { return dir.path() + "/" + name; }
    // The entry of "hall.lay", written.
    void write_hall(LayoutFile& f)
    {
        copy_path260(f, path("hall.lay").c_str());
        if (!f.write(0, firm->number, layout_number, ""))
            std::abort();
    }
};

void BM_LayoutWriteFile(benchmark::State& state)
{
    FileWorld w;
    LayoutFile f;
    for (auto _ : state)
        w.write_hall(f);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f.path));
}
BENCHMARK(BM_LayoutWriteFile)->Unit(benchmark::kMicrosecond);

void BM_LayoutReadFile(benchmark::State& state)
{
    FileWorld w;
    LayoutFile f;
    w.write_hall(f);
    Firm& other = *firm_list.get(firm_list.append(new Firm()));
    other.firm_row = 1;
    for (auto _ : state) {
        LayoutFile entry;
        copy_path260(entry, f.path);
        int32_t made = 0;
        if (!entry.read_into_firm(other.number, 1, made, nullptr))
            std::abort();
        state.PauseTiming();
        Layout* l = layout_list.get(made);
        if (!l || l->item_count() != 500 || !l->pool)
            std::abort();
        other.remove_layout(made);
        // Time passes between two loads, so the item numbers given back are
        // named again and the item array keeps its size, as in a game.
        game_sys.total_game_time += ItemArray::reuse_delay + 1;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutReadFile)->Unit(benchmark::kMicrosecond);

// The same file read past without a target (a query's reading): the text
// alone, without making and checking the 500 items.
void BM_LayoutReadPastFile(benchmark::State& state)
{
    FileWorld w;
    LayoutFile f;
    w.write_hall(f);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.layout_uses_locked_items(w.firm->number, 1));
}
BENCHMARK(BM_LayoutReadPastFile)->Unit(benchmark::kMicrosecond);

// The plain file calls the goals compare against, each on its own.
void BM_LayoutFwrite(benchmark::State& state)
{
    FileWorld w;
    const std::string t = w.text();
    const std::string path = w.path("plain.lay");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(t.data(), 1, t.size(), f);
        std::fclose(f);
    }
    state.counters["bytes"] = static_cast<double>(t.size());
}
BENCHMARK(BM_LayoutFwrite)->Unit(benchmark::kMicrosecond);

void BM_LayoutFread(benchmark::State& state)
{
    FileWorld w;
    const std::string t = w.text();
    const std::string path = w.path("plain.lay");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(t.data(), 1, t.size(), out);
    std::fclose(out);
    std::string back(t.size(), '\0');
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(BM_LayoutFread)->Unit(benchmark::kMicrosecond);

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
