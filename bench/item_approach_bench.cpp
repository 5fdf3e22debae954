// Waiting points and facing items of one item in a room of 300 items on a
// 64 x 64 floor: the item in the middle has a position on each side; two
// items of the searched class stand in each line behind them, the other
// items are scattered over the rest of the room.
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// An item covers or blocks the cell.
bool holds_item(const FloorGridCell& c)
{
    return c.get(FloorGridCell::item_cover) != 0 || c.get(FloorGridCell::item_block) != 0;
}

constexpr int32_t grid = 64;
constexpr int32_t room_items = 300;
constexpr int32_t centre = 32;
constexpr int32_t searched_class = 12;
constexpr float cell = Floor::cell_size;

struct Room300
{
    std::vector<ItemDef> defs;
    std::vector<ItemInteract> spots;
    ItemDefParts* parts = nullptr;
    Item* item = nullptr;

    Room300() : defs(3)
    {
        // 1: the item with four positions, 2: the searched class (one
        // position, so it has a group), 3: everything else.
        const float d2r = 0.017453292f;
        const float side[4][3] = {{-1, 0, 0}, {0, -1, 90}, {1, 0, 180}, {0, 1, 270}};
        for (int i = 0; i < 4; ++i) {
            ItemInteract p{};
            p.x1 = side[i][0] * cell - cell / 2, p.y1 = side[i][1] * cell - cell / 2;
            p.x2 = p.x1 + cell, p.y2 = p.y1 + cell;
            p.direction = side[i][2] * d2r;
            p.group = i + 1;
            p.type = 1;
            spots.push_back(p);
        }
        for (int i = 0; i < 3; ++i) {
            ItemDef& d = defs[static_cast<size_t>(i)];
            d.head.number = static_cast<uint16_t>(i + 1);
            d.light_time_number = 0;
            d.class_id = static_cast<int16_t>(i == 1 ? searched_class : 5);
            d.type_id = 5;
        }
        defs[0].interact_count = 4;
        defs[0].group_mask = 0xF;
        defs[1].interact_count = 1;
        defs[1].group_mask = 1;
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = 3;
        item_res.parts_for(1).interacts = spots.data();
        item_res.parts_for(2).interacts = spots.data();

        Floor& f = *floor_list.get(add_test_floor());
        set_test_floor_grid(f, grid, grid);
        Room& r = add_test_room(f.number, 0, 0, grid - 1, grid - 1);

        item = add(f, r, 1, centre, centre);
        // Two of the searched class in each line, at 10 and 18 cells.
        for (int i = 0; i < 4; ++i) {
            for (int32_t k : {10, 18}) {
                add(f, r, 2, centre + static_cast<int32_t>(side[i][0]) * k,
                    centre + static_cast<int32_t>(side[i][1]) * k);
            }
        }
        misc.set_seed(7);
        while (r.item_count() < room_items) {
            const int32_t x = misc.random(grid);
            const int32_t y = misc.random(grid);
            if (x == centre || y == centre || holds_item(*f.get_grid_cell(x, y))) {
                continue;
            }
            add(f, r, misc.random(3) == 0 ? 2 : 3, x, y);
        }
    }
    ~Room300()
    {
        item_array.clear();
        item_res.before_load(); // drops the parts lent through parts_for
        item_res.records = nullptr;
        item_res.count = 0;
        free_test_rooms();
        floor_list.free();
    }

    static Item* add(Floor& f, Room& r, int32_t def, int32_t x, int32_t y)
    {
        const int32_t n = item_array.add_item(def);
        Item* it = item_array.get(n);
        it->floor = f.number;
        it->room = r.number;
        it->set_rect_fields(x, y, x, y);
        it->position = {(x + 0.5f) * cell, (y + 0.5f) * cell, 0.0f};
        f.get_grid_cell(x, y)->b[1] = 1;
        add_test_room_item(r, n);
        return it;
    }
};

void BM_ApproachPoint(benchmark::State& state)
{
    Room300 room;
    int32_t n = 0;
    int64_t found = 0;
    for (auto _ : state) {
        float wx = 0.0f;
        float wy = 0.0f;
        int32_t facing = 0;
        found += room.item->approach_point(n % 4 + 1, wx, wy, facing);
        benchmark::DoNotOptimize(wx);
        ++n;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(n ? n : 1);
}
BENCHMARK(BM_ApproachPoint)->Unit(benchmark::kMicrosecond);

void BM_FacingItemOfClass(benchmark::State& state)
{
    Room300 room;
    int32_t n = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += room.item->facing_item_of_class(n % 4 + 1, searched_class) != 0;
        ++n;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(n ? n : 1);
}
BENCHMARK(BM_FacingItemOfClass)->Unit(benchmark::kMicrosecond);

} // namespace
