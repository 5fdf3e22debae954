// The room lists' figures: one frame of rating refreshes over 200 layouts of
// 300 items, half of them still rated 0; the units inside a room among
// 10,000 on a floor with 20 rooms; and the save and load of 200 layouts,
// 2,000 rooms and 8,000 room areas beside a copy of as many bytes.
#include "RoomBenchWorld.h"

#include "support/TempDir.h"
#include "support/TestUnits.h"
#include "units/Unit.h"

#include "ilib/File.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

void BM_RefreshAllRatings(benchmark::State& state)
{
    RoomBenchWorld w(8, 8);
    std::vector<int32_t> defs;
    for (int32_t t = 1; t <= 40; ++t)
        defs.push_back(w.def(t, 32, 32));
    Item& templ = w.layout_templ(defs[0], 1, 1);
    for (int32_t n = 0; n < 200; ++n) {
        Layout& l = w.layout(20, 20);
        for (int32_t i = 0; i < 300; ++i) {
            // Each layout starts one definition further on than the one before. As 300 items are
            // seven rounds of the 40 definitions and 20 more, the 20 that occur eight times differ
            // from one layout to the next.
            templ.def_number = defs[static_cast<size_t>((n + i) % 40)];
            // Rows of 18 fill the cells inside the walls: item 0 goes to (1, 1), item 18 to (1, 2)
            // and item 299 to (12, 17).
            templ.set_rect_fields(1 + i % 18, 1 + i / 18, 1 + i % 18, 1 + i / 18);
            l.add_item(templ);
        }
        // The rating asks the layout's first room.
        Room& r = *room_list.get(room_list.create(l.kind));
        r.layout = l.number, r.floor = w.floor->number;
        r.set_direction(0.0f);
        l.add_room_number(r.number);
        // This comes after the room has joined the layout, since the rating needs that room.
        l.refresh_ratings();
    }
    for (auto _ : state) {
        // Only odd numbers go back to 0, so each refresh finds 100 unrated layouts between 100
        // that keep what they had. These 100 stores are part of the measured time.
        for (int32_t n = 1; n <= 200; n += 2)
            layout_list.get(n)->rating = 0.0f;
        layout_list.refresh_all_ratings();
        benchmark::ClobberMemory();
    }
    state.counters["rating"] = layout_list.get(1)->rating;
}
BENCHMARK(BM_RefreshAllRatings)->Unit(benchmark::kMicrosecond);

void BM_CountUnitsInside(benchmark::State& state)
{
    constexpr int32_t grid = 128;
    RoomBenchWorld w(grid, grid);
    Layout& l = w.layout(10, 8);
    // The rooms start at columns 2 to 102 and rows 2 to 92. With 10 x 8 cells each they neither
    // overlap nor leave the floor.
    for (int32_t r = 0; r < 20; ++r)
        w.floor->add_room_from_layout(2 + (r % 5) * 25, 2 + (r / 5) * 30, 0.0f, l.number);
    for (int32_t i = 0; i < 10'000; ++i) {
        Unit& u = add_test_unit_of_class();
        u.floor = w.floor->number;
        // As 37 is odd, 128 units in a row take 128 different columns. The extra term moves each
        // such run down five rows; without it every run would fall on the cells of the first. Unit
        // 0 stands at (0, 0) and unit 128 at (0, 5).
        u.cell_x = (i * 37) % grid;
        u.cell_y = (i * 11 + i / grid * 5) % grid;
        u.customer = i % 3 == 0 ? 1 : 0;
    }
    const Room& room = *l.get_room(1);
    int32_t inside = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(inside = room.count_units_inside(false));
    state.counters["inside"] = inside;
    // The units are kept outside the world object, so they are removed by hand.
    clear_test_units();
}
BENCHMARK(BM_CountUnitsInside)->Unit(benchmark::kMicrosecond);

// 200 layouts of 5 x 4, each with four one-cell areas of the kinds with and
// without fields, and ten rooms of each on four floors of 128 x 128.
struct SavedRoomsWorld : RoomBenchWorld
{
    // Declared before the path, whose initialiser reads it: members are initialised in the order
    // of their declaration.
    TempDir dir;
    std::string path = dir.path() + "/rooms.sav";

    SavedRoomsWorld() : RoomBenchWorld(128, 128)
    {
        // The base world's own floor comes first and three more of the same size and firm follow,
        // so index 0 to 3 picks a floor.
        std::vector<Floor*> floors{floor};
        for (int i = 1; i < 4; ++i) {
            Floor* f = floor_list.get(add_test_floor());
            set_test_floor_grid(*f, 128, 128);
            f->firm = firm->number;
            floors.push_back(f);
        }
        constexpr int32_t area_kinds[] = {bath, 15, 26, 30};
        for (int32_t n = 0; n < 200; ++n) {
            Layout& l = layout(5, 4);
            l.set_name("Suite");
            // The four areas take the cells (1, 1), (2, 1), (3, 1) and (1, 2), so none shares a
            // cell with another.
            for (int32_t a = 0; a < 4; ++a)
                area_in(l, area_kinds[a], 1 + a % 3, 1 + a / 3, 1 + a % 3, 1 + a / 3);
            for (int32_t k = 0; k < 10; ++k) {
                const int32_t i = n * 10 + k;
                Room& r = *room_list.get(room_list.create(l.kind));
                // Each floor takes 500 rooms in rows of 25, spaced 5 columns and 6 rows apart,
                // which keeps the 5 x 4 rooms from touching the floor's end. Room 1234 is the
                // 234th of floor index 2 and goes to column 9 * 5 = 45, row 9 * 6 = 54.
                r.setup((i % 500) % 25 * 5, (i % 500) / 25 * 6, 0.0f,
                        floors[static_cast<size_t>(i / 500)]->number, l.number);
                r.month_stats[0] = 80.0f;
            }
        }
    }
    bool save() const
    {
        File out;
        // The lists follow one another in the file, so load must read them in this same order. The
        // chain stops at the first list that fails.
        return out.create(path.c_str(), 0, 1) && layout_list.save(out) &&
               layout_area_list.save(out) && room_list.save(out) && room_area_list.save(out);
    }
    bool load() const
    {
        File in;
        if (!in.open(path.c_str(), 0, 1))
            return false;
        in.read_ahead(64 * 1024);
        return layout_list.load(in) && layout_area_list.load(in) && room_list.load(in) &&
               room_area_list.load(in);
    }
};

void BM_SaveAndLoadRooms(benchmark::State& state)
{
    SavedRoomsWorld w;
    bool ok = true;
    for (auto _ : state) {
        // Once a save or load fails, ok stays false and the later ones are skipped. From the
        // second round on, the save writes what the round before loaded.
        ok = ok && w.save();
        state.PauseTiming();
        // The lists are emptied outside the timing, so the load has to fill them again from the
        // file.
        free_test_rooms();
        state.ResumeTiming();
        ok = ok && w.load();
    }
    int32_t rooms = 0, areas = 0;
    // Numbers start at one, and a number without an object gives null and isn't counted.
    for (int32_t n = 1; n <= room_list.count(); ++n)
        rooms += room_list.get(n) != nullptr;
    for (int32_t n = 1; n <= room_area_list.count(); ++n)
        areas += room_area_list.get(n) != nullptr;
    state.counters["ok"] = ok;
    state.counters["rooms"] = rooms;
    state.counters["areas"] = areas;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(w.path));
}
BENCHMARK(BM_SaveAndLoadRooms)->Unit(benchmark::kMillisecond);

// The two halves apart: the writes, and the reads into empty lists.
void BM_SaveRooms(benchmark::State& state)
{
    SavedRoomsWorld w;
    bool ok = true;
    for (auto _ : state)
        ok = ok && w.save();
    state.counters["ok"] = ok;
}
BENCHMARK(BM_SaveRooms)->Unit(benchmark::kMillisecond);

void BM_LoadRooms(benchmark::State& state)
{
    SavedRoomsWorld w;
    // One save before the loop serves every load, so the file stays the same throughout.
    bool ok = w.save();
    for (auto _ : state) {
        state.PauseTiming();
        free_test_rooms();
        state.ResumeTiming();
        ok = ok && w.load();
    }
    state.counters["ok"] = ok;
}
BENCHMARK(BM_LoadRooms)->Unit(benchmark::kMillisecond);

void BM_CopySavedRoomBytes(benchmark::State& state)
{
    SavedRoomsWorld w;
    w.save();
    // The world is built and saved only to learn how many bytes a save takes.
    const size_t n = std::filesystem::file_size(w.path);
    // Both buffers are filled here, so no copy in the loop is the first to touch their memory.
    std::vector<char> from(n, 1), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(n);
}
BENCHMARK(BM_CopySavedRoomBytes)->Unit(benchmark::kMillisecond);

} // namespace
