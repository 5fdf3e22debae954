// The floors' display on the null device: building a tile of maze walls
// (one-cell rooms: the most wall faces a tile holds) and rebuilding a
// 64 x 64 room with eight areas, each beside writing the same vertex and
// index counts into plain arrays; re-texturing a 128 x 128 floor
// in place beside rebuilding its tiles; the slices of showing a building of
// four 128 x 128 floors with 2,000 items, its longest slice beside the tile
// step that is never cut short; and the minimap picture of a 256 x 256 floor
// on each vector unit beside a plain fill of its pixels.
#include "FloorBenchWorld.h"

#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "floors/FloorSector.h"
#include "floors/FloorTables.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomSector.h"
#include "support/FloorPicture.h"
#include "support/NullSys3D.h"
#include "support/TestRandom.h"
#include "support/TestRoom.h"
#include "tables/TextureRes.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Textures and a row of kind 0 lent to their tables, and a world whose one
// scene sector covers everything.
struct DisplayWorld
{
    std::vector<FloorRow> rows{FloorRow{}};
    std::vector<TextureRow> textures;
    World world;
    WorldSector* ws = nullptr;

    DisplayWorld()
    {
        rows[0].head.number = 1;
        rows[0].kind = FloorRow::kind_floor;
        floor_res.before_load();
        floor_res.records = reinterpret_cast<uint8_t*>(rows.data());
        floor_res.count = 1;
        textures.reserve(8);
        for (int32_t size : {128, 64, 256, 32}) {
            TextureRow t{};
            t.head.number = static_cast<uint16_t>(textures.size() + 1);
            t.surface = 0;
            t.size_x = t.size_y = size;
            textures.push_back(t);
        }
        texture_res.records = reinterpret_cast<uint8_t*>(textures.data());
        texture_res.count = static_cast<int32_t>(textures.size());
        rows[0].floor_texture = 1;
        rows[0].inner_wall_texture = 2;
        rows[0].ceiling_texture = 2;
        rows[0].outer_wall_texture = 2;
        rows[0].wall_top_texture = 4;
        world.scene = new Scene();
        world.has_scene = 1;
        world.add_sectors(1);
        ws = world.get_sector(1);
        const Box3 all{{-1e6f, -1e6f, -1e4f}, {1e6f, 1e6f, 1e4f}};
        ws->box = all;
        SceneSector* s = world.scene->new_sector();
        s->set_box(all);
        s->pick_box = all;
        ws->scene_sectors = {s};
    }
    ~DisplayWorld()
    {
        for (int32_t n = floor_list.count(); n >= 1; --n)
            if (Floor* f = floor_list.get(n))
                f->clear();
        ws->scene_sectors.clear();
        delete world.scene;
        world.scene = nullptr;
        world.has_scene = 0;
        floor_res.records = nullptr, floor_res.count = 0;
        texture_res.records = nullptr, texture_res.count = 0;
    }
};

// Items of the definition on random cells of the floor, listed by it.
void put_items(Floor& f, int32_t d, int32_t count, TestRandom& random)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t n = item_array.add_item(d);
        Item& it = *item_array.get(n);
        const int32_t x = 1 + random.below(f.width - 2), y = 1 + random.below(f.height - 2);
        it.floor = f.number;
        it.set_rect_fields(x, y, x, y);
        f.grid_to_world(static_cast<float>(x), static_cast<float>(y), it.position.x, it.position.y);
        f.items->add(&n);
    }
}

// One-cell rooms: walls where x or y is even.
void maze(Floor& f)
{
    for (int32_t y = 0; y < f.height; ++y)
        for (int32_t x = 0; x < f.width; ++x)
            if (x % 2 == 0 || y % 2 == 0)
                f.get_grid_cell(x, y)->set_kind(FloorGridCell::kind_wall);
}

// The quads of tile (0, 0) of the 64 x 64 maze, surface by surface: every
// cell's floor, ceiling and overlay; 256 rooms of four walls less the 32
// walls of the next tiles, eight bands each; the 64 outer faces of the
// grid's edges; the 768 wall cells' tops.
constexpr int32_t maze_quads[FloorSector::surface_count] = {1024, 1024, 1024, 992 * 8, 64, 768};

int32_t total_quads()
{
    int32_t n = 0;
    for (int32_t q : maze_quads)
        n += q;
    return n;
}

void BM_BuildMazeTile(benchmark::State& state)
{
    NullSys3D device;
    DisplayWorld dw;
    FloorBenchWorld w(64, 64);
    w.floor->row = 1;
    maze(*w.floor);
    w.floor->build_cell_table();
    FloorSector& t = *w.floor->cell_entry(0, 0);
    w.floor->build_sector(&t);
    for (int n = 0; n < FloorSector::surface_count; ++n) {
        const Plane* p = t.mesh(n);
        if (!p || p->vertex_count != maze_quads[n] * 4) {
            state.SkipWithError("the tile's counts differ from the reference");
            return;
        }
    }
    for (auto _ : state) {
        w.floor->build_sector(&t);
        benchmark::DoNotOptimize(t.mesh(0)->vertex_count);
    }
    state.counters["vertices"] = total_quads() * 4;
}
BENCHMARK(BM_BuildMazeTile)->Unit(benchmark::kMillisecond);

// The same vertices and triangles written into arrays made once.
void write_plain_quads(benchmark::State& state, int32_t quads)
{
    std::vector<PlaneVertex1> vertices(static_cast<size_t>(quads) * 4);
    std::vector<uint16_t> indices(static_cast<size_t>(quads) * 6);
    for (auto _ : state) {
        for (int32_t q = 0; q < quads; ++q) {
            const float x = static_cast<float>(q % 32) * 32.0f;
            const float y = static_cast<float>(q / 32 % 32) * 32.0f;
            PlaneVertex1* v = &vertices[static_cast<size_t>(q) * 4];
            for (int i = 0; i < 4; ++i)
                v[i] = PlaneVertex1{
                    {x + (i == 1 || i == 2 ? 32.0f : 0.0f), y + (i >= 2 ? 32.0f : 0.0f), 0.0f},
                    {0.0f, 0.0f, 1.0f},
                    0xFFF0F0F0u,
                    0.25f * static_cast<float>(i),
                    0.5f};
            const auto b = static_cast<uint16_t>((q * 4) & 0xFFFF);
            uint16_t* t = &indices[static_cast<size_t>(q) * 6];
            t[0] = b, t[1] = static_cast<uint16_t>(b + 1), t[2] = static_cast<uint16_t>(b + 2);
            t[3] = b, t[4] = static_cast<uint16_t>(b + 2), t[5] = static_cast<uint16_t>(b + 3);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = quads * 4;
}

void BM_MazeCountsIntoPlainArrays(benchmark::State& state)
{
    write_plain_quads(state, total_quads());
}
BENCHMARK(BM_MazeCountsIntoPlainArrays)->Unit(benchmark::kMillisecond);

// A 64 x 64 room (its wall ring included) on an 80 x 80 floor with eight
// areas of 8 x 8 cells, in two rows of four, none touching the ring.
// Its four blocks hold, surface by surface: the 3,844 inner cells less the
// 8 x 36 cells inside the areas' borders as floor, ceiling and overlay;
// the 248 inner faces of the ring and the 8 x 32 outer faces of the areas'
// borders, eight bands each, as walls; the inner cells less the areas'
// 8 x 28 border walls as cover.
constexpr int32_t room_quads[RoomSector::surface_count] = {3556, 3556, 3556, 504 * 8, 3620};

int32_t total_room_quads()
{
    int32_t n = 0;
    for (int32_t q : room_quads)
        n += q;
    return n;
}

void BM_RebuildRoom64(benchmark::State& state)
{
    NullSys3D device;
    DisplayWorld dw;
    FloorBenchWorld w(80, 80);
    w.floor->row = 1;
    w.floor->build_cell_table();
    w.floor->set_world_sector(dw.ws);
    Room& r = add_test_room(w.floor->number, 8, 8, 71, 71);
    r.count_walls();
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t x1 = 12 + 14 * (k % 4), y1 = 12 + 14 * (k / 4);
        RoomArea& a = add_test_area(r, 0, x1, y1, x1 + 7, y1 + 7);
        a.count_walls();
    }
    r.build_cell_table();
    r.set_world_sector(dw.ws);
    r.rebuild();
    int32_t got[RoomSector::surface_count] = {};
    for (int32_t j = 0; j < r.rows; ++j)
        for (int32_t i = 0; i < r.columns; ++i)
            for (int n = 0; n < RoomSector::surface_count; ++n)
                if (const Plane* p = r.cell_entry(i, j)->mesh(n))
                    got[n] += p->vertex_count / 4;
    for (int n = 0; n < RoomSector::surface_count; ++n)
        if (got[n] != room_quads[n]) {
            state.SkipWithError("the room's counts differ from the reference");
            free_test_rooms();
            return;
        }
    for (auto _ : state) {
        r.rebuild();
        benchmark::DoNotOptimize(r.cell_entry(0, 0)->mesh(0)->vertex_count);
    }
    state.counters["vertices"] = total_room_quads() * 4;
    r.free_cell_table();
    free_test_rooms();
}
BENCHMARK(BM_RebuildRoom64)->Unit(benchmark::kMillisecond);

void BM_RoomCountsIntoPlainArrays(benchmark::State& state)
{
    write_plain_quads(state, total_room_quads());
}
BENCHMARK(BM_RoomCountsIntoPlainArrays)->Unit(benchmark::kMillisecond);

// A 128 x 128 floor with a wall ring, every tile built.
struct BuiltFloor
{
    NullSys3D device;
    DisplayWorld dw;
    FloorBenchWorld w{128, 128};
    BuiltFloor()
    {
        w.floor->row = 1;
        for (int32_t i = 0; i < 128; ++i)
            for (auto [x, y] : {std::pair{i, 0}, {i, 127}, {0, i}, {127, i}})
                w.floor->get_grid_cell(x, y)->set_kind(FloorGridCell::kind_wall);
        w.floor->build_cell_table();
        w.floor->set_world_sector(dw.ws);
        w.floor->show_now();
    }
};

void BM_RetextureFloor128(benchmark::State& state)
{
    BuiltFloor b;
    bool wide = false;
    for (auto _ : state) {
        // 128 and 256 pixels in turn: every u and v of the floor tiles rescaled.
        b.w.floor->set_floor_texture(wide ? 1 : 3);
        wide = !wide;
    }
}
BENCHMARK(BM_RetextureFloor128)->Unit(benchmark::kMillisecond);

void BM_RebuildFloor128(benchmark::State& state)
{
    BuiltFloor b;
    for (auto _ : state)
        b.w.floor->rebuild_area(0, 0, 127, 127);
}
BENCHMARK(BM_RebuildFloor128)->Unit(benchmark::kMillisecond);

// Showing a building of four 128 x 128 floors with 500 items each, slice by
// slice until everything is in. The items' model data is in memory: their
// jobs start past the model file (its reader has benchmarks of its own).
void BM_ShowBuildingSliced(benchmark::State& state)
{
    NullSys3D device;
    DisplayWorld dw;
    FloorBenchWorld w(128, 128);
    std::vector<Floor*> floors{w.floor};
    for (int32_t i = 1; i < 4; ++i) {
        Floor* f = floor_list.get(add_test_floor());
        f->firm = w.firm->number;
        set_test_floor_grid(*f, 128, 128);
        floors.push_back(f);
    }
    const int32_t d = w.def(1, 32, 32);
    TestRandom random(7);
    for (int32_t level = 0; level < 4; ++level) {
        Floor& f = *floors[static_cast<size_t>(level)];
        f.row = 1;
        f.level = level + 1;
        for (int32_t i = 0; i < 128; ++i)
            for (auto [x, y] : {std::pair{i, 0}, {i, 127}, {0, i}, {127, i}})
                f.get_grid_cell(x, y)->set_kind(FloorGridCell::kind_wall);
        f.build_cell_table();
        f.set_world_sector(dw.ws);
        put_items(f, d, 500, random);
    }
    double longest = 0.0, tiles = 0.0, beyond_tiles = 0.0, first_showing = 0.0;
    int64_t slices = 0;
    // Hides and shows the building, then loads it slice by slice; measured,
    // each slice's tile step is timed again on its own.
    auto show_building = [&](bool measured) {
        for (Floor* f : floors) {
            f->hide();
            f->show();
            for (int32_t n = 1; n <= f->item_count(); ++n)
                f->get_item(n)->model_job_state = 3; // the model built, its parts to come
        }
        bool done = false;
        while (!done) {
            done = true;
            for (Floor* f : floors) {
                bool tiles_missing = false;
                f->for_each_tile([&](FloorSector& t) { tiles_missing |= !t.built; });
                const auto t0 = std::chrono::steady_clock::now();
                f->load_sliced();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
                for (int32_t n = 1; n <= f->item_count(); ++n)
                    done = done && f->get_item(n)->model_idle();
                if (!measured) {
                    first_showing = std::max(first_showing, ms);
                    continue;
                }
                longest = std::max(longest, ms);
                double tile_ms = 0.0;
                if (tiles_missing) {
                    const auto b0 = std::chrono::steady_clock::now();
                    f->for_each_tile([&](FloorSector& t) { f->build_sector(&t); });
                    tile_ms = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - b0)
                                  .count();
                    tiles = std::max(tiles, tile_ms);
                }
                beyond_tiles = std::max(beyond_tiles, ms - tile_ms);
                ++slices;
            }
        }
    };
    // The first showing makes every tile's meshes (fresh memory, the tile
    // step at its dearest); timing its tile step again would time a refill,
    // so its longest slice, tile step included, stands on its own.
    show_building(false);
    for (auto _ : state)
        show_building(true);
    state.counters["first_showing_longest_slice_ms"] = first_showing;
    state.counters["longest_slice_ms"] = longest;
    state.counters["tile_step_ms"] = tiles;
    state.counters["longest_beyond_tiles_ms"] = beyond_tiles;
    state.counters["slices"] =
        benchmark::Counter(static_cast<double>(slices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShowBuildingSliced)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 256 x 256 floor as a hotel's: an outer wall, rooms of 16 x 16 cells
// with a door each, items on a tenth of the cells, a pool of 32 x 32 cells
// (basin in a deck), a pathway strip and units on a fiftieth of the cells.
void hotel_floor(Floor& f)
{
    TestRandom random(3);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            FloorGridCell& c = *f.get_grid_cell(x, y);
            if (x == 0 || y == 0 || x == 255 || y == 255)
                c.set_kind(FloorGridCell::kind_wall);
            else if (x % 16 == 0 || y % 16 == 0) {
                c.raise(FloorGridCell::room_wall);
                if (x % 16 == 8 || y % 16 == 8)
                    c.raise(FloorGridCell::door);
            } else if (x >= 64 && x < 96 && y >= 64 && y < 96)
                c.put(FloorGridCell::pool, x >= 68 && x < 92 && y >= 68 && y < 92 ? 2 : 3);
            else if (y >= 200 && y < 204)
                c.put(FloorGridCell::path, 2);
            else if (random.below(10) == 0)
                c.raise(FloorGridCell::item_block);
            if (random.below(50) == 0)
                c.raise(FloorGridCell::units);
        }
}

// The widest vector unit of the processor, read before any run narrows it.
int32_t widest_vectors()
{
    static const int32_t widest = Floor::map_vectors;
    return widest;
}

// Both passes with the vector unit of the argument (2 AVX-512, 1 AVX2, 0
// none), after checking that they draw what the rules draw.
void BM_DrawMap256(benchmark::State& state)
{
    const auto vectors = static_cast<int32_t>(state.range(0));
    const int32_t widest = widest_vectors();
    if (vectors > widest) {
        state.SkipWithError("the processor has no such vector unit");
        return;
    }
    Floor::map_vectors = vectors;
    FloorBenchWorld w(256, 256);
    hotel_floor(*w.floor);
    std::vector<uint32_t> picture(256 * 256, 0x12345678u);
    w.floor->draw_map(picture.data(), 256 * 4);
    w.floor->draw_unit_dots(picture.data(), 256 * 4);
    std::vector<uint32_t> by_the_rules(256 * 256, 0x12345678u);
    floor_picture::draw(*w.floor, by_the_rules.data(), 256 * 4, false);
    floor_picture::draw(*w.floor, by_the_rules.data(), 256 * 4, true);
    if (picture != by_the_rules) {
        state.SkipWithError("the picture differs from the rules'");
        Floor::map_vectors = widest;
        return;
    }
    for (auto _ : state) {
        w.floor->draw_map(picture.data(), 256 * 4);
        w.floor->draw_unit_dots(picture.data(), 256 * 4);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    Floor::map_vectors = widest;
}
// With repetitions the fastest run stands beside the mean: on a shared
// machine it comes nearest to the passes' own cost.
double fastest(const std::vector<double>& runs)
{
    return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}

BENCHMARK(BM_DrawMap256)
    ->Arg(Floor::map_avx512)
    ->Arg(Floor::map_avx2)
    ->Arg(Floor::map_plain)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

// Every pixel of the picture set, row by row from the bottom, twice (the
// map and the dots).
void BM_PlainFill256(benchmark::State& state)
{
    std::vector<uint32_t> picture(256 * 256);
    uint32_t colour = 0xFF808080u;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass)
            for (int32_t y = 255; y >= 0; --y) {
                uint32_t* row = picture.data() + static_cast<size_t>(255 - y) * 256;
                for (int32_t x = 0; x < 256; ++x)
                    row[x] = colour;
            }
        ++colour;
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFill256)->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);

// The least a picture of the cells costs: one byte read a cell (its kind)
// and its pixel set or kept, twice.
void BM_CellBytesToPixels256(benchmark::State& state)
{
    FloorBenchWorld w(256, 256);
    for (int32_t i = 0; i < 256 * 256; i += 5)
        w.floor->cells[i].set_kind(FloorGridCell::kind_wall);
    std::vector<uint32_t> picture(256 * 256);
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass)
            for (int32_t y = 255; y >= 0; --y) {
                uint32_t* row = picture.data() + static_cast<size_t>(255 - y) * 256;
                const FloorGridCell* c = w.floor->cells + static_cast<ptrdiff_t>(y) * 256;
                for (int32_t x = 0; x < 256; ++x, ++c)
                    row[x] = c->b[0] != 0 ? 0xFF808080u : row[x];
            }
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CellBytesToPixels256)->Unit(benchmark::kMicrosecond);

} // namespace
