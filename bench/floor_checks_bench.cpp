// The floor's per-frame questions: the placement check of a 2 x 1 standing
// item at every cell of a 128 x 128 floor with 2,000 items (a fifth with two
// interaction positions, a tenth with a restrict area) and 20 rooms, and the
// free choice among 5,000 items of one class.
#include "FloorBenchWorld.h"

#include "support/AllocCount.h"
#include "support/TestRoom.h"

#include "ilib/Misc.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int32_t grid = 128;

struct ChecksWorld : FloorBenchWorld
{
    // The restrict area's table entry holds pointers to these members, not values, so they must
    // live as long as the checks run.
    ItemRestrictBlock restrict_block{1, 0, 0, 0, 0, 0};
    float rx1 = -48, ry1 = -48, rx2 = 48, ry2 = 48;
    int32_t rtype = 1;
    std::unique_ptr<Item> templ;

    ChecksWorld() : FloorBenchWorld(grid, grid)
    {
        const int32_t plain = def(2, 32, 32);
        const int32_t placed = def(3, 32, 32, {{1, 0}, {-1, 0}});
        const int32_t restricted = def(4, 32, 32);
        ItemRestrictAreas& a = item_res.parts_for(restricted).restrict_areas;
        a.block = &restrict_block, a.x1 = &rx1, a.y1 = &ry1, a.x2 = &rx2, a.y2 = &ry2;
        a.type = &rtype;
        for (int32_t i = 0; i < 2000; ++i) {
            // 37 is odd, so 128 items in a row take 128 different columns; each further run of 128
            // moves down 3 rows. No two of the 2,000 share a cell: i = 2 is at (74, 22), i = 130
            // at (74, 25).
            const int32_t x = (i * 37) % grid;
            const int32_t y = (i * 11 + i / grid * 3) % grid;
            // The cases cannot overlap: 200 restricted, 400 placed, 1,400 plain.
            const int32_t d = i % 10 == 0 ? restricted : i % 5 == 1 ? placed : plain;
            Item& it = put(d, x, y, x, y);
            floor->mark_item_cells(x, y, x, y, it.number);
        }
        for (int32_t r = 0; r < 20; ++r) {
            // Five rooms a row, four rows; the last spans (102, 92) to (110, 100), inside the
            // grid.
            const int32_t x1 = (r % 5) * 25 + 2, y1 = (r / 5) * 30 + 2;
            Room& room = add_test_room(floor->number, x1, y1, x1 + 8, y1 + 8);
            floor->inc_in_room_count(room.x, room.y, room.last_column(), room.last_row());
        }
        const int32_t two = def(5, 64, 32);
        templ.reset(ItemArray::create_item(two));
        templ->init(two);
        // The template only names its floor and is never put on it, so it cannot stand in its own
        // way.
        templ->floor = floor->number;
    }
    // This body runs before the base class is destroyed, so the rooms go while their floor still
    // exists.
    ~ChecksWorld() { free_test_rooms(); }
};

void BM_CheckItemPositionEveryCell(benchmark::State& state)
{
    ChecksWorld w;
    Item& t = *w.templ;
    int64_t checks = 0;
    int64_t passed = 0;
    // Counting starts after the world is built and stops before the report, so only the checks'
    // allocations are in it.
    alloc_count::allocations = 0;
    alloc_count::counting = true;
    for (auto _ : state) {
        for (int32_t y = 0; y < grid; ++y)
            for (int32_t x = 0; x + 1 < grid; ++x) {
                t.set_rect_fields(x, y, x + 1, y);
                w.floor->grid_point_to_world(x + 1.0f, y + 0.5f, t.position.x, t.position.y);
                passed += w.floor->check_item_position(t, false, false);
                ++checks;
            }
    }
    alloc_count::counting = false;
    report_checks(state, checks, passed, alloc_count::allocations.load());
}
BENCHMARK(BM_CheckItemPositionEveryCell)->Unit(benchmark::kMillisecond);

void BM_ChooseFreeItemOfClass(benchmark::State& state)
{
    FloorBenchWorld w(grid, grid);
    const int32_t d = w.def(2, 32, 32, {{1, 0}});
    // 5,000 items fill rows 0 to 39, one to a cell; every third, 1,667 in all, is then occupied.
    for (int32_t i = 0; i < 5000; ++i) {
        Item& it = w.put(d, i % grid, (i / grid) % grid, i % grid, (i / grid) % grid);
        if (i % 3 == 0)
            it.set_group_occupied(1);
    }
    // A fixed seed repeats the same random numbers in every run.
    misc.set_seed(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(w.floor->choose_free_item_of_class(5));
}
BENCHMARK(BM_ChooseFreeItemOfClass)->Unit(benchmark::kMicrosecond);

} // namespace
