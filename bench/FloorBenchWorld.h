// The floors' benchmark world: item definitions and item types lent to the
// item table, and a floor of the asked size owned by an open firm.
#pragma once

#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/TestFloor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <vector>

struct FloorBenchWorld
{
    std::vector<ItemDef> defs;
    std::vector<ItemTypeRow> types;
    ItemTypeRes type_table;
    std::deque<std::vector<ItemInteract>> positions;
    Floor* floor = nullptr;
    Firm* firm = nullptr;

    explicit FloorBenchWorld(int32_t w, int32_t h)
    {
        defs.reserve(64);
        types.reserve(64);
        for (int32_t n = 1; n <= 40; ++n) {
            ItemTypeRow t{};
            t.head.number = static_cast<uint16_t>(n);
            std::snprintf(t.head.name, sizeof t.head.name, "TYPE%d", n);
            t.class_id = 5;
            t.placement = 'G';
            t.rooms[0] = ItemTypeRow::room_any;
            types.push_back(t);
        }
        type_table.records = reinterpret_cast<uint8_t*>(types.data());
        type_table.count = static_cast<int32_t>(types.size());
        item_res.item_type = &type_table;
        firm = firm_list.get(firm_list.append(new Firm()));
        firm->state = Firm::state_open;
        floor = floor_list.get(add_test_floor());
        floor->firm = firm->number;
        floor->level = 2;
        set_test_floor_grid(*floor, w, h);
    }
    ~FloorBenchWorld()
    {
        item_array.clear();
        floor_list.free();
        firm_list.clear();
        item_res.before_load();
        item_res.records = nullptr;
        item_res.count = 0;
        item_res.item_type = nullptr;
        type_table.records = nullptr;
        type_table.count = 0;
    }
    // A definition of type t, sx x sy world units, with interaction
    // positions of one cell each at the given cell offsets.
    int32_t def(int32_t type, float sx, float sy, const std::vector<std::pair<int, int>>& at = {})
    {
        ItemDef d{};
        d.head.number = static_cast<uint16_t>(defs.size() + 1);
        std::snprintf(d.head.name, sizeof d.head.name, "DEF%zu", defs.size() + 1);
        d.class_id = 5;
        d.type_id = static_cast<int16_t>(type);
        d.light_time_number = -1;
        d.box[3] = sx, d.box[4] = sy, d.box[5] = 40;
        d.quality = 50;
        std::vector<ItemInteract>& block = positions.emplace_back();
        for (const auto& [x, y] : at) {
            ItemInteract p{};
            p.x1 = x * 32.0f - 16, p.y1 = y * 32.0f - 16;
            p.x2 = x * 32.0f + 16, p.y2 = y * 32.0f + 16;
            p.group = static_cast<int32_t>(block.size() + 1);
            d.group_mask |= 1u << (p.group - 1);
            block.push_back(p);
        }
        d.interact_count = static_cast<int32_t>(block.size());
        defs.push_back(d);
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = static_cast<int32_t>(defs.size());
        if (!block.empty())
            item_res.parts_for(d.head.number).interacts = block.data();
        return d.head.number;
    }
    // An item of the definition listed by the floor over the cells.
    Item& put(int32_t d, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        const int32_t n = item_array.add_item(d);
        Item& it = *item_array.get(n);
        it.floor = floor->number;
        it.set_rect_fields(x1, y1, x2, y2);
        floor->grid_point_to_world((x1 + x2 + 1) / 2.0f, (y1 + y2 + 1) / 2.0f, it.position.x,
                                   it.position.y);
        floor->items->add(&n);
        return it;
    }
};

// The counters of a check run once per cell: time a check, the share that
// passed and the allocations a check made.
inline void report_checks(benchmark::State& state, int64_t checks, int64_t passed,
                          int64_t allocations)
{
    state.counters["check_us"] = benchmark::Counter(
        static_cast<double>(checks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["passed"] = static_cast<double>(passed) / static_cast<double>(checks);
    state.counters["allocs_per_check"] =
        static_cast<double>(allocations) / static_cast<double>(checks);
}
