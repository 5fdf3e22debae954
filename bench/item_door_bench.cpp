// The doors' per-frame work: the lobby doors' look at their firm's units
// (20 doors, 2,000 or 10,000 units, none near), the item
// list's update over 500 doors, 300 lamps and 200 tables in their rooms, and
// swinging doors changing state on a 128 x 128 floor.
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "en/GameSys.h"
#include "game/AnimatedActor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int32_t grid = 128;

// Definitions and item types lent to the item table, a 128 x 128 floor of
// an open firm, and rooms of 8 x 8 cells over its left half.
struct World
{
    std::vector<ItemDef> defs;
    std::vector<ItemTypeRow> types;
    ItemTypeRes type_table;
    Floor* floor = nullptr;
    Firm* firm = nullptr;

    World()
    {
        defs.reserve(16);
        types.reserve(128);
        // Types 1..100: the lamps are types 98 and 100 of class 25.
        for (int32_t n = 1; n <= 100; ++n) {
            ItemTypeRow t{};
            t.head.number = static_cast<uint16_t>(n);
            std::snprintf(t.head.name, sizeof t.head.name, "TYPE%d", n);
            t.class_id = static_cast<int16_t>(n == 98 || n == 100 ? 25 : 0);
            types.push_back(t);
        }
        type_table.records = reinterpret_cast<uint8_t*>(types.data());
        type_table.count = static_cast<int32_t>(types.size());
        item_res.item_type = &type_table;

        const int32_t fn = firm_list.append(new Firm());
        firm = firm_list.get(fn);
        firm->number = fn;
        firm->state = Firm::state_open;
        floor = floor_list.get(add_test_floor());
        floor->firm = fn;
        set_test_floor_grid(*floor, grid, grid);
        for (int32_t y = 0; y < grid; y += 8) {
            for (int32_t x = 0; x < grid / 2; x += 8) {
                add_test_room(floor->number, x, y, x + 7, y + 7);
                floor->inc_in_room_count(x, y, x + 7, y + 7);
            }
        }
    }
    ~World()
    {
        item_array.clear();
        item_res.records = nullptr;
        item_res.count = 0;
        item_res.item_type = nullptr;
        type_table.records = nullptr;
        type_table.count = 0;
        clear_test_units();
        free_test_rooms();
        floor_list.free();
        firm_list.clear();
        game_sys.total_game_time = 0;
    }
    int32_t add_def(int32_t class_id, int32_t type_id)
    {
        ItemDef d{};
        d.head.number = static_cast<uint16_t>(defs.size() + 1);
        std::snprintf(d.head.name, sizeof d.head.name, "BENCH\\ITEM%zu", defs.size() + 1);
        d.class_id = static_cast<int16_t>(class_id);
        d.type_id = static_cast<int16_t>(type_id);
        d.light_time_number = -1;
        defs.push_back(d);
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = static_cast<int32_t>(defs.size());
        return d.head.number;
    }
    // An item of the definition through the factory, on the floor's cells.
    template <class T> T* add(int32_t def, int32_t x, int32_t y, int32_t w = 1, int32_t h = 1)
    {
        auto* it = dynamic_cast<T*>(item_array.get(item_array.add_item(def)));
        it->floor = floor->number;
        it->firm = firm->number;
        it->set_rect_fields(x, y, x + w - 1, y + h - 1);
        it->room = floor->room_at(x, y);
        return it;
    }
};

// 20 lobby doors and 2,000 or 10,000 units of their firm, none near a door:
// in the item update (one look at the firm's guests shared by the doors of
// its floor) and with every door looking through all units on its own. Both
// leave every door in the same state, checked before timing.
void lobby_doors(benchmark::State& state, bool item_update)
{
    World w;
    const auto units = static_cast<int32_t>(state.range(0));
    const int32_t def = w.add_def(26, 0);
    std::vector<std::unique_ptr<item_test::AnimatedActor>> models;
    for (int32_t i = 0; i < 20; ++i) {
        auto* d = w.add<ItemLobbyDoor>(def, 70 + (i % 10) * 5, 40 + (i / 10) * 60, 2, 1);
        models.push_back(std::make_unique<item_test::AnimatedActor>(
            std::vector<std::pair<const char*, float>>{{"LobbyDoor_Close", 1000.0f}}));
        d->actor = &models.back()->actor;
        d->partner_searched = 1;
    }
    // Guests in the rooms, guests on the right half off the doors' rows,
    // and staff; none counts for a door.
    for (int32_t i = 0; i < units; ++i) {
        Unit* u = &add_test_unit_of_class();
        u->floor = w.floor->number;
        u->customer = i % 4 == 3 ? 0 : 1 + i / 4;
        const bool in_room = i % 2 == 0;
        u->cell_x = in_room ? (i * 7) % (grid / 2) : grid / 2 + (i * 5) % (grid / 2);
        u->cell_y = in_room ? (i * 3) % grid : 60 + (i * 3) % 25;
        u->position = {(u->cell_x + 0.5f) * Floor::cell_size, (u->cell_y + 0.5f) * Floor::cell_size,
                       0.0f};
        w.firm->add_unit(u->unit_number);
    }
    auto each_door_alone = [] {
        for (int32_t n = item_array.count(); n >= 1; --n) {
            item_array.get(n)->refresh_attachments();
        }
    };
    auto states = [] {
        std::vector<uint8_t> out;
        for (int32_t n = 1; n <= item_array.count(); ++n) {
            out.push_back(dynamic_cast<ItemLobbyDoor*>(item_array.get(n))->door_state);
        }
        return out;
    };
    each_door_alone();
    const std::vector<uint8_t> alone = states();
    item_array.process();
    if (states() != alone) {
        state.SkipWithError("the item update and the doors on their own disagree");
    }
    for (auto _ : state) {
        game_sys.total_game_time += 33;
        if (item_update) {
            item_array.process();
        } else {
            each_door_alone();
        }
    }
    int32_t opened = 0;
    for (int32_t n = 1; n <= item_array.count(); ++n) {
        auto* d = dynamic_cast<ItemLobbyDoor*>(item_array.get(n));
        opened += d->door_state != ItemLobbyDoor::state_closed ? 1 : 0;
        d->actor = nullptr;
    }
    state.counters["doors opened"] = opened;
    state.counters["units"] = static_cast<double>(w.firm->unit_count());
}

void BM_LobbyDoorsInTheItemUpdate(benchmark::State& state)
{
    lobby_doors(state, true);
}

void BM_LobbyDoorsEachAlone(benchmark::State& state)
{
    lobby_doors(state, false);
}

void BM_ProcessDoorsLampsAndTables(benchmark::State& state)
{
    World w;
    const int32_t door = w.add_def(17, 67);
    const int32_t lamps[2] = {w.add_def(25, 98), w.add_def(25, 100)};
    const int32_t tables[3] = {w.add_def(14, 46), w.add_def(14, 47), w.add_def(14, 48)};
    // 500 doors in rows; every other one stands open with a unit in its
    // swing cells, so that it looks at them every frame.
    for (int32_t i = 0; i < 500; ++i) {
        const int32_t x = 2 + (i % 25) * 5;
        const int32_t y = 2 + (i / 25) * 6;
        auto* d = w.add<ItemDoor>(door, x, y, 2, 3);
        w.floor->mark_item_cells(x, y, x + 1, y + 2, d->number);
        if (i % 2 == 0) {
            d->set_state(ItemDoor::state_opened);
            w.floor->get_grid_cell(x + 2, y + 3)->b[4] = 1;
        }
    }
    for (int32_t i = 0; i < 300; ++i) {
        w.add<Item>(lamps[i % 2], (i * 3) % grid, (i * 7) % grid);
    }
    for (int32_t i = 0; i < 200; ++i) {
        w.add<Item>(tables[i % 3], (i * 11) % (grid - 2), (i * 5) % (grid - 2), 2, 2);
    }
    item_array.process();
    for (auto _ : state) {
        game_sys.total_game_time += 33;
        item_array.process();
    }
    state.counters["items"] = static_cast<double>(item_array.count());
}

void BM_DoorStateChanges(benchmark::State& state)
{
    World w;
    const int32_t def = w.add_def(17, 67);
    std::vector<ItemDoor*> doors;
    for (int32_t y = 4; y + 4 < grid; y += 8) {
        for (int32_t x = 4; x + 4 < grid; x += 8) {
            ItemDoor* d = w.add<ItemDoor>(def, x, y, 2, 3);
            d->angle1 = static_cast<float>(doors.size() % 4) * 1.5707964f;
            w.floor->mark_item_cells(x, y, x + 1, y + 2, d->number);
            doors.push_back(d);
        }
    }
    // Each door walks Default, Opening, Opened, Closing and back.
    constexpr uint8_t cycle[4] = {ItemDoor::state_opening, ItemDoor::state_opened,
                                  ItemDoor::state_closing, ItemDoor::state_default};
    constexpr int32_t changes = 10000;
    size_t step = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < changes; ++i) {
            ItemDoor* d = doors[static_cast<size_t>(i) % doors.size()];
            d->set_state(cycle[(step + static_cast<size_t>(i) / doors.size()) % 4]);
        }
        step += changes / doors.size() + 1;
    }
    state.SetItemsProcessed(state.iterations() * changes);
    state.counters["doors"] = static_cast<double>(doors.size());
}

BENCHMARK(BM_LobbyDoorsInTheItemUpdate)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyDoorsEachAlone)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessDoorsLampsAndTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoorStateChanges)->Unit(benchmark::kMillisecond);

} // namespace
