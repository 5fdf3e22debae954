// The room placement checks: a standing item checked against its room at
// every inside cell of one of 20 rooms built from a layout of 300 items and
// 8 areas; and a new room checked at every cell of a 128 x 128 floor with 20
// rooms and 2,000 items (a fifth with two interaction positions, a tenth
// with a restrict area). Both count the heap allocations of a check.
#include "RoomBenchWorld.h"

#include "support/AllocCount.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t side = 30; // the furnished layout's cells a side

// The furnished guest layout: baths in two rows of four along its top and
// bottom walls, 300 standing items spread over the cells between them, built
// into 5 x 4 rooms.
struct FurnishedWorld : RoomBenchWorld
{
    Layout* l = nullptr;
    int32_t standing = 0;

    FurnishedWorld() : RoomBenchWorld(5 * (side + 1) + 5, 4 * (side + 1) + 4)
    {
        standing = def(2, 32, 32);
        l = &layout(side, side);
        std::vector<bool> in_area(side * side, false);
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t x1 = 1 + (i % 4) * 7, y1 = i < 4 ? 1 : side - 7;
            area_in(*l, bath, x1, y1, x1 + 4, y1 + 4);
            for (int32_t y = y1; y <= y1 + 4; ++y)
                for (int32_t x = x1; x <= x1 + 4; ++x)
                    in_area[static_cast<size_t>(y * side + x)] = true;
        }
        std::vector<std::pair<int32_t, int32_t>> free_cells;
        for (int32_t y = 1; y < side - 1; ++y)
            for (int32_t x = 1; x < side - 1; ++x)
                if (!in_area[static_cast<size_t>(y * side + x)])
                    free_cells.emplace_back(x, y);
        // 300 of them, evenly spread.
        const size_t n = free_cells.size();
        for (size_t i = 0; i < n; ++i)
            if ((i + 1) * 300 / n != i * 300 / n)
                l->add_item(layout_templ(standing, free_cells[i].first, free_cells[i].second));
        for (int32_t r = 0; r < 20; ++r)
            floor->add_room_from_layout(1 + (r % 5) * (side + 1), 1 + (r / 5) * (side + 1), 0.0f,
                                        l->number);
    }
};

void BM_CheckItemWithRoomEveryInsideCell(benchmark::State& state)
{
    FurnishedWorld w;
    const Room& r = *w.l->get_room(1);
    Item& t = w.floor_templ(w.standing, 0, 0);
    int64_t checks = 0;
    int64_t passed = 0;
    alloc_count::allocations = 0;
    alloc_count::counting = true;
    for (auto _ : state) {
        for (int32_t y = r.y + 1; y < r.last_row(); ++y)
            for (int32_t x = r.x + 1; x < r.last_column(); ++x) {
                t.set_rect_fields(x, y, x, y);
                w.floor->grid_point_to_world(x + 0.5f, y + 0.5f, t.position.x, t.position.y);
                passed += w.floor->check_item_with_room(t, w.l->number, 0, false, false) != 0;
                ++checks;
            }
    }
    alloc_count::counting = false;
    report_checks(state, checks, passed, alloc_count::allocations.load());
    state.counters["rooms"] = w.l->room_count();
    state.counters["layout_items"] = w.l->item_count();
}
BENCHMARK(BM_CheckItemWithRoomEveryInsideCell)->Unit(benchmark::kMillisecond);

constexpr int32_t grid = 128;

// 20 rooms of a 10 x 8 layout with 20 items, and 2,000 floor items on the
// cells outside them.
struct BusyFloorWorld : RoomBenchWorld
{
    Layout* l = nullptr;
    ItemRestrictBlock restrict_block{1, 0, 0, 0, 0, 0};
    float rx1 = -48, ry1 = -48, rx2 = 48, ry2 = 48;
    int32_t rtype = 1;

    BusyFloorWorld() : RoomBenchWorld(grid, grid)
    {
        const int32_t plain = def(2, 32, 32);
        const int32_t placed = def(3, 32, 32, {{1, 0}, {-1, 0}});
        const int32_t restricted = def(4, 32, 32);
        ItemRestrictAreas& a = item_res.parts_for(restricted).restrict_areas;
        a.block = &restrict_block, a.x1 = &rx1, a.y1 = &ry1, a.x2 = &rx2, a.y2 = &ry2;
        a.type = &rtype;
        l = &layout(10, 8);
        for (int32_t i = 0; i < 20; ++i)
            l->add_item(layout_templ(plain, 1 + (i % 8), 1 + (i / 8) * 2));
        for (int32_t r = 0; r < 20; ++r)
            floor->add_room_from_layout(2 + (r % 5) * 25, 2 + (r / 5) * 30, 0.0f, l->number);
        int32_t placed_items = 0;
        for (int32_t i = 0; placed_items < 2000; ++i) {
            const int32_t x = (i * 37) % grid;
            const int32_t y = (i * 11 + i / grid * 3) % grid;
            const FloorGridCell* c = floor->get_grid_cell(x, y);
            if (!c || !c->is_free() || floor->room_at(x, y))
                continue;
            const int32_t d = placed_items % 10 == 0  ? restricted
                              : placed_items % 5 == 1 ? placed
                                                      : plain;
            Item& it = put(d, x, y, x, y);
            floor->mark_item_cells(x, y, x, y, it.number);
            ++placed_items;
        }
    }
};

// The new room is the rooms' own 10 x 8 layout, or a 3 x 3 one that finds
// free places and so goes through every check.
void BM_CheckNewRoomEveryCell(benchmark::State& state)
{
    BusyFloorWorld w;
    const Layout& l = state.range(0) == 10 ? *w.l : w.layout(3, 3);
    int64_t checks = 0;
    int64_t passed = 0;
    alloc_count::allocations = 0;
    alloc_count::counting = true;
    for (auto _ : state) {
        for (int32_t y = 0; y < grid; ++y)
            for (int32_t x = 0; x < grid; ++x) {
                passed += w.floor->check_new_room(x, y, 0.0f, l.number);
                ++checks;
            }
    }
    alloc_count::counting = false;
    report_checks(state, checks, passed, alloc_count::allocations.load());
    state.counters["rooms"] = w.floor->room_count();
    state.counters["floor_items"] = w.floor->item_count();
}
BENCHMARK(BM_CheckNewRoomEveryCell)->Arg(10)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
