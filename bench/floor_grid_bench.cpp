// The floor grid's inner loops: the path finder's flag word of every cell
// of a 256 x 256 floor beside a loop that reads one byte a cell; the nearest
// free placement beside a look at every position, at 10 % occupancy and in
// the worst case (only the far corner free); a saved 256 x 256 floor's save
// and load (through a file made anew, and in place), the flag words and
// the path grid that its load makes and the same bytes through the file
// alone, beside a copy of its bytes; and one tick of 200 full lifts and 100
// full stairs.
#include "FloorBenchWorld.h"

#include "en/GameSys.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "ilib/File.h"
#include "win32/FileIo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void BM_GridCellFlags(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    TestRandom random(1);
    for (int32_t i = 0; i < 256 * 256; ++i)
        w.floor->cells[i].b[1] = static_cast<uint8_t>(random.below(4));
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int pass = 0; pass < 100; ++pass)
            for (int32_t y = 0; y < 256; ++y)
                for (int32_t x = 0; x < 256; ++x) {
                    uint16_t out = 0;
                    sum += *Floor::grid_cell_flags(&out, w.floor, x, y);
                }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GridCellFlags)->Unit(benchmark::kMillisecond);

void BM_GridByteLoop(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int pass = 0; pass < 100; ++pass)
            for (int32_t y = 0; y < 256; ++y)
                for (int32_t x = 0; x < 256; ++x)
                    sum += w.floor->get_grid_cell(x, y)->b[1];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GridByteLoop)->Unit(benchmark::kMillisecond);

// The nearest free w x h placement by looking at every position, as the
// floor's search defines it (placements over the start's cells excluded).
bool brute_nearest(const Floor& f, int32_t x, int32_t y, int32_t w, int32_t h, int32_t& ox,
                   int32_t& oy)
{
    int64_t best = -1;
    for (int32_t py = 0; py + h <= f.height; ++py)
        for (int32_t px = 0; px + w <= f.width; ++px) {
            if (std::abs(px - x) < w && std::abs(py - y) < h)
                continue;
            const int64_t d = int64_t(px - x) * (px - x) + int64_t(py - y) * (py - y);
            if (best >= 0 && d >= best)
                continue;
            bool free = true;
            for (int32_t j = 0; j < h && free; ++j)
                for (int32_t i = 0; i < w && free; ++i)
                    free = f.get_grid_cell(px + i, py + j)->is_free();
            if (free)
                best = d, ox = px, oy = py;
        }
    return best >= 0;
}

// Arguments: placement width, height, and 1 for the worst case.
void occupy(Floor& f, bool worst)
{
    TestRandom random(9);
    for (int32_t i = 0; i < f.width * f.height; ++i)
        f.cells[i].put(FloorGridCell::item_block, worst || random.below(10) == 0 ? 1 : 0);
    if (worst)
        for (int32_t y = f.height - 2; y < f.height; ++y)
            for (int32_t x = f.width - 3; x < f.width; ++x)
                f.get_grid_cell(x, y)->put(FloorGridCell::item_block, 0);
}

void BM_NearestFreeCell(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    const bool worst = state.range(2) != 0;
    occupy(*w.floor, worst);
    const int32_t cw = static_cast<int32_t>(state.range(0));
    const int32_t ch = static_cast<int32_t>(state.range(1));
    int32_t i = 0;
    for (auto _ : state) {
        const int32_t x = worst ? 0 : (i * 53) % 256;
        const int32_t y = worst ? 0 : (i * 29) % 256;
        int32_t ox = 0, oy = 0;
        benchmark::DoNotOptimize(w.floor->nearest_free_cell(x, y, cw, ch, ox, oy));
        ++i;
    }
}
BENCHMARK(BM_NearestFreeCell)->Args({1, 1, 0})->Args({3, 2, 0})->Args({1, 1, 1})->Args({3, 2, 1});

void BM_NearestFreeCellBruteForce(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    const bool worst = state.range(2) != 0;
    occupy(*w.floor, worst);
    const int32_t cw = static_cast<int32_t>(state.range(0));
    const int32_t ch = static_cast<int32_t>(state.range(1));
    int32_t i = 0;
    for (auto _ : state) {
        const int32_t x = worst ? 0 : (i * 53) % 256;
        const int32_t y = worst ? 0 : (i * 29) % 256;
        int32_t ox = 0, oy = 0;
        benchmark::DoNotOptimize(brute_nearest(*w.floor, x, y, cw, ch, ox, oy));
        ++i;
    }
}
BENCHMARK(BM_NearestFreeCellBruteForce)
    ->Args({1, 1, 0})
    ->Args({3, 2, 0})
    ->Args({1, 1, 1})
    ->Args({3, 2, 1});

void BM_SaveAndLoadFloor(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    TempDir dir;
    const std::string path = dir.path() + "/floor.sav";
    for (auto _ : state) {
        {
            File out;
            out.create(path.c_str(), 1, 0);
            w.floor->save(out);
        }
        Floor back;
        File in;
        in.open(path.c_str(), 1, 0);
        benchmark::DoNotOptimize(back.load(in));
    }
}
BENCHMARK(BM_SaveAndLoadFloor)->Unit(benchmark::kMillisecond);

// A new file of the folder, open for writing and reading in place.
void open_in_place(File& file, const TempDir& dir, const char* name)
{
    const std::string path = dir.path() + "/" + name;
    file.create(path.c_str(), 1, 0);
    file.close();
    file.open_rw(path.c_str(), 1, 0);
}

// The same inside one save file: written over and read back in place, as a
// floor among the others of a save, without making the file anew each time
// (a file cut back to nothing over blocks not yet on the disk waits for
// them on this file system).
void BM_SaveAndLoadFloorInPlace(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    TempDir dir;
    File file;
    open_in_place(file, dir, "floor.sav");
    for (auto _ : state) {
        file.seek(0, plat::seek_begin);
        const int saved = w.floor->save(file);
        file.seek(0, plat::seek_begin);
        Floor back;
        if (!saved || !back.load(file)) {
            state.SkipWithError("the floor did not come back");
            break;
        }
    }
}
BENCHMARK(BM_SaveAndLoadFloorInPlace)->Unit(benchmark::kMillisecond);

// What save and load cost apart from the floor's own code: the load's
// last steps alone, the flag words of every cell read from the cells, and
// a 256 x 256 path grid made and freed (each load makes one, each loaded
// floor's clear frees it; its search records wait for its first search);
// and the same cell bytes through the file and back into a new block in
// place, without the floor.
void BM_FloorCellFlagWords(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    for (auto _ : state) {
        w.floor->refresh_all_cell_flags();
        benchmark::DoNotOptimize(w.floor->cell_flag_words);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorCellFlagWords)->Unit(benchmark::kMillisecond);

void BM_FloorPathGridRebuild(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    for (auto _ : state) {
        w.floor->create_path_grid();
        benchmark::DoNotOptimize(w.floor->path_grid);
        w.floor->free_path_grid();
    }
}
BENCHMARK(BM_FloorPathGridRebuild)->Unit(benchmark::kMillisecond);

void BM_FileRoundTripOfFloorBytes(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    TempDir dir;
    const int32_t n = 256 * 256 * static_cast<int32_t>(sizeof(FloorGridCell));
    File file;
    open_in_place(file, dir, "cells.sav");
    for (auto _ : state) {
        file.seek(0, plat::seek_begin);
        const int wrote = file.write(w.floor->cells, n);
        file.seek(0, plat::seek_begin);
        std::unique_ptr<FloorGridCell[]> back(new FloorGridCell[256 * 256]);
        if (!wrote || !file.read(back.get(), n)) {
            state.SkipWithError("the bytes did not come back");
            break;
        }
        benchmark::DoNotOptimize(back.get());
    }
}
BENCHMARK(BM_FileRoundTripOfFloorBytes)->Unit(benchmark::kMillisecond);

void BM_CopyFloorBytes(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    std::vector<FloorGridCell> copy(256 * 256);
    for (auto _ : state) {
        std::memcpy(copy.data(), w.floor->cells, copy.size() * sizeof(FloorGridCell));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFloorBytes)->Unit(benchmark::kMillisecond);

void BM_LiftAndStairTick(benchmark::State& state)
{
    FloorBenchWorld w(64, 64);
    w.firm->add_floor(w.floor->number);
    for (int32_t l = 2; l <= 4; ++l) {
        Floor* f = floor_list.get(add_test_floor());
        set_test_floor_grid(*f, 64, 64);
        f->firm = w.firm->number;
        f->set_level(l);
        w.firm->add_floor(f->number);
    }
    const int32_t car = w.def(9, 64, 64);
    game_sys.speed = 1.0f;
    game_sys.frame_game_time = 33;
    for (int32_t i = 0; i < 200; ++i) {
        Lift& lift = *lift_list.get(lift_list.add_new(4));
        lift.firm = w.firm->number;
        lift.set_floors(1, 4);
        lift.car_item = w.put(car, 10, 10, 11, 11).number;
        lift.doors = Lift::doors_open;
        for (int32_t p = 0; p < Lift::places; ++p) {
            Unit& u = add_test_unit_of_class();
            u.floor = w.floor->number;
            lift.riders[p] = u.unit_number;
        }
        lift.rider_count = Lift::places;
    }
    for (int32_t i = 0; i < 100; ++i) {
        Stair& s = *stair_list.get(stair_list.add_new());
        s.floor = w.floor->number;
        s.lower_item = s.upper_item = car;
        for (int32_t k = 0; k < StairRecord::queue_size; ++k) {
            s.add_up_user(add_test_unit_of_class().unit_number);
            s.add_down_user(add_test_unit_of_class().unit_number);
        }
    }
    for (auto _ : state) {
        lift_list.step_all();
        stair_list.step_all();
        game_sys.total_game_time += 33;
    }
    lift_list.free();
    stair_list.free();
    clear_test_units();
}
BENCHMARK(BM_LiftAndStairTick)->Unit(benchmark::kMicrosecond);

} // namespace
