// The guests' activity frame: the activity part of a tick of 10,000 guests
// (80 % waiting for an order, 15 % stepping a script, 5 % idle and choosing
// their next activity from their record), beside a loop that reads only
// each guest's order type and action kind; and a whole unit tick of 200
// guests queueing at one front desk, or of 100 guests riding four lifts
// between two levels (time one tick of all of them).
#include "activities/ActivityRecord.h"
#include "activities/GuestActivityTable.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/Lift.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestUnits.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Every activity may be started again, without a duration.
struct OpenTasks
{
    OpenTasks()
    {
        task_res.loaded = 1;
        task_res.before_load();
        for (int32_t n = 1; n <= UnitAction::max_kind; ++n) {
            task_res.append(nullptr, 0, 0);
            task_res.row(n)->max_uses = 9999;
        }
        game_clock.day = 3;
        game_clock.minute = 600.0f;
        game_sys.total_game_time = 1000000;
        game_sys.frame_game_time = 100;
        game_sys.speed = 1.0f;
    }
    ~OpenTasks() { task_res.unload(); }
};

// A firm with one floor of level 1; the units' row is a guest's.
struct Hotel
{
    Floor* floor = nullptr;
    Firm* firm = nullptr;

    explicit Hotel(int32_t cells)
    {
        firm = firm_list.get(firm_list.append(new Firm()));
        firm->state = Firm::state_open;
        floor = floor_list.get(add_test_floor());
        floor->level = 1;
        floor->firm = firm->number;
        set_test_floor_grid(*floor, cells, cells);
        floor->create_path_grid();
        set_test_floors(*firm, {floor->number});
        add_test_unit_row("GUEST", 1);
    }
    ~Hotel()
    {
        clear_test_units();
        item_array.clear();
        floor_list.free();
        firm_list.clear();
    }
    UnitGuest& guest(int32_t cx, int32_t cy) const
    {
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit(unit_res.count));
        g.set_position((cx + 0.5f) * Floor::cell_size, (cy + 0.5f) * Floor::cell_size,
                       floor->position.z);
        g.set_floor_index(floor->number);
        g.firm = g.home_firm = firm->number;
        g.block.admitted = 1;
        return g;
    }
    // n guests in rows of 60 from cell (2, 20), four rows apart, each
    // starting the activity, the generator at the seed first.
    std::vector<UnitGuest*> line_up(int32_t n, uint32_t seed, int32_t kind, int32_t target) const
    {
        std::vector<UnitGuest*> guests;
        misc.set_seed(seed);
        for (int32_t i = 0; i < n; ++i) {
            UnitGuest& g = guest(2 + i % 60, 20 + i / 60 * 4);
            g.start_action(kind, target, 0);
            guests.push_back(&g);
        }
        return guests;
    }
};

// The item table lent the definitions, with empty types; at the end the
// items and the table are given back.
struct LentItems
{
    ItemTypeRes types;

    void lend(ItemDef* defs, int32_t count)
    {
        item_res.records = reinterpret_cast<uint8_t*>(defs);
        item_res.count = count;
        item_res.item_type = &types;
    }
    ~LentItems()
    {
        item_array.clear();
        item_res.before_load();
        item_res.records = nullptr;
        item_res.count = 0;
        item_res.item_type = nullptr;
    }
};

struct Guests
{
    OpenTasks tasks;
    Hotel hotel{100};
    std::vector<UnitGuest*> all, waiting, stepping, choosing;

    explicit Guests(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            UnitGuest& g = hotel.guest(i % 100, (i / 100) % 100);
            all.push_back(&g);
            const int32_t share = i % 20;
            if (share < 16) {
                g.start_action(ACT_STAY_IN_FIRM, hotel.firm->number, 0);
                g.order_queue->add(&g, ORDER_WALK, 1, 0, 10, 10, 0, 1, 0, 0);
                g.order_queue->run(g);
                waiting.push_back(&g);
            } else if (share < 19) {
                stepping.push_back(&g);
            } else {
                g.release_order(2);
                choosing.push_back(&g);
            }
        }
    }
};

// The own-room code, not yet carried out.
void want_own_room(UnitGuest& g)
{
    g.action = UnitAction{};
    ActivityRecord& r = *g.activity_record;
    r.code = 47;
    r.result = 0;
    r.keep_full_duration = 255;
}

void BM_ActivityTickOf10000Guests(benchmark::State& state)
{
    Guests world(10000);
    for (auto _ : state) {
        for (UnitGuest* g : world.waiting)
            g->activity_step();
        for (UnitGuest* g : world.stepping) {
            // A stay in the firm it is in: step 1 passes on to 2 at once.
            g->action = UnitAction{};
            g->start_action(ACT_STAY_IN_FIRM, world.hotel.firm->number, 0);
            g->activity_step();
        }
        for (UnitGuest* g : world.choosing) {
            want_own_room(*g);
            g->choose_activity();
            g->activity_step();
        }
    }
    int64_t staying = 0;
    for (UnitGuest* g : world.choosing)
        staying += g->has_action(ACT_OWN_ROOM_STAY);
    state.counters["chose"] = static_cast<double>(staying);
}
BENCHMARK(BM_ActivityTickOf10000Guests)->Unit(benchmark::kMillisecond);

void BM_ReadOrderTypeAndKindOf10000Guests(benchmark::State& state)
{
    Guests world(10000);
    for (auto _ : state) {
        int64_t sum = 0;
        for (const UnitGuest* g : world.all)
            sum += static_cast<int64_t>(g->order_queue->current.type) + g->action.kind;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadOrderTypeAndKindOf10000Guests)->Unit(benchmark::kMillisecond);

// A front desk in the middle of the floor's first rows, with three guest
// positions of its mode and a spare one.
struct DeskLine
{
    OpenTasks tasks;
    Hotel hotel{64};
    ItemDef def{};
    ItemInteract spots[4]{};
    LentItems items;
    std::vector<UnitGuest*> guests;

    explicit DeskLine(int32_t n)
    {
        def.head.number = 1;
        def.class_id = 20;
        def.type_id = 26;
        def.interact_count = 4;
        def.group_mask = 0xF;
        for (int i = 0; i < 4; ++i) {
            spots[i].x1 = -48.0f + 32.0f * static_cast<float>(i % 3);
            spots[i].y1 = 16.0f;
            spots[i].x2 = spots[i].x1 + 32.0f;
            spots[i].y2 = 48.0f;
            spots[i].direction = 4.712389f;
            spots[i].group = i + 1;
            spots[i].type = 1;
        }
        items.lend(&def, 1);
        item_res.parts_for(1).interacts = spots;
        auto* desk = dynamic_cast<ItemFrontDesk*>(item_array.get(item_array.add_item(1)));
        desk->floor = hotel.floor->number;
        desk->position = {32.5f * Floor::cell_size, 1.5f * Floor::cell_size,
                          hotel.floor->position.z};
        desk->set_rect_fields(32, 1, 32, 1);
        desk->desk_mode = 1;
        hotel.floor->items->add(&desk->number);
        guests = hotel.line_up(n, 5, ACT_CHECK_IN, hotel.firm->number);
    }
};

void BM_TickOf200GuestsAtADesk(benchmark::State& state)
{
    DeskLine line(200);
    // Into the line first: the walks asked for and the places taken.
    for (int t = 0; t < 200; ++t) {
        game_sys.total_game_time += 100;
        for (auto it = line.guests.rbegin(); it != line.guests.rend(); ++it)
            (*it)->tick();
    }
    int64_t served = 0;
    for (auto _ : state) {
        game_sys.total_game_time += 100;
        for (auto it = line.guests.rbegin(); it != line.guests.rend(); ++it) {
            UnitGuest& g = **it;
            g.tick();
            // One served joins the line again, so that it stays 200 long.
            if (g.action.kind == 0) {
                g.start_action(ACT_CHECK_IN, line.hotel.firm->number, 0);
                ++served;
            }
        }
    }
    int64_t in_line = 0;
    for (const UnitGuest* g : line.guests)
        in_line += g->order_queue->current.type == ORDER_JOIN_QUEUE;
    state.counters["in_line"] = static_cast<double>(in_line);
    state.counters["served"] = static_cast<double>(served);
}
BENCHMARK(BM_TickOf200GuestsAtADesk)->Unit(benchmark::kMillisecond);

// Four lifts between levels 1 and 2, side by side in the floor's first
// rows: a car item of 4 x 4 cells and on each level a door item below it,
// whose one position is the queue's head.
struct LiftLines
{
    OpenTasks tasks;
    Hotel hotel{64};
    Floor* upper = nullptr;
    ItemDef defs[2]{};
    ItemInteract spot{};
    LentItems items;
    std::vector<UnitGuest*> guests;

    explicit LiftLines(int32_t n)
    {
        upper = floor_list.get(add_test_floor());
        upper->level = 2;
        upper->firm = hotel.firm->number;
        set_test_floor_grid(*upper, 64, 64);
        upper->create_path_grid();
        hotel.firm->add_floor(upper->number);
        defs[0].head.number = 1;
        defs[0].class_id = 16;
        defs[0].type_id = 9;
        defs[0].interact_count = 1;
        defs[0].group_mask = 1;
        spot.x1 = -16.0f;
        spot.y1 = 80.0f; // two cells out, clear of the doorway
        spot.x2 = 16.0f;
        spot.y2 = 112.0f;
        spot.direction = 4.712389f;
        spot.group = 1;
        spot.type = 1;
        defs[1].head.number = 2;
        defs[1].class_id = 30;
        defs[1].type_id = 30;
        items.lend(defs, 2);
        item_res.parts_for(1).interacts = &spot;
        for (int32_t k = 0; k < 4; ++k) {
            Lift& l = *lift_list.get(lift_list.add_new(2));
            l.firm = hotel.firm->number;
            l.set_floors(1, 2);
            l.current_floor = 1;
            hotel.firm->add_lift(l.number);
            const int32_t cx = 6 + 14 * k;
            Item* car = item_array.get(item_array.add_item(2));
            car->floor = hotel.floor->number;
            car->position = {(static_cast<float>(cx) + 2.0f) * Floor::cell_size,
                             4.0f * Floor::cell_size, hotel.floor->position.z};
            car->set_rect_fields(cx, 2, cx + 3, 5);
            l.car_item = car->number;
            for (Floor* f : {hotel.floor, upper}) {
                Item* door = item_array.get(item_array.add_item(1));
                door->floor = f->number;
                door->position = {(static_cast<float>(cx) + 1.5f) * Floor::cell_size,
                                  6.5f * Floor::cell_size, f->position.z};
                door->set_rect_fields(cx + 1, 6, cx + 1, 6);
                f->items->add(&door->number);
                l.set_door_item(f->level, door->number);
            }
        }
        guests = hotel.line_up(n, 7, ACT_USE_LIFT, 2);
    }
    ~LiftLines() { lift_list.free(); }
};

void BM_TickOf100GuestsAtFourLifts(benchmark::State& state)
{
    LiftLines lines(100);
    const auto tick = [&](int64_t& rides) {
        game_sys.total_game_time += 100;
        lift_list.step_all();
        for (auto it = lines.guests.rbegin(); it != lines.guests.rend(); ++it) {
            UnitGuest& g = **it;
            g.tick();
            // A guest that arrived rides back, so that the lines stay full.
            if (g.action.kind == 0) {
                const Floor* f = g.floor_of();
                g.start_action(ACT_USE_LIFT, f && f->level == 2 ? 1 : 2, 0);
                ++rides;
            }
        }
    };
    int64_t rides = 0;
    for (int t = 0; t < 200; ++t)
        tick(rides);
    rides = 0;
    for (auto _ : state)
        tick(rides);
    int64_t queued = 0;
    for (const UnitGuest* g : lines.guests)
        queued += g->order_queue->current.type == ORDER_JOIN_QUEUE;
    state.counters["queued"] = static_cast<double>(queued);
    state.counters["rides"] = static_cast<double>(rides);
}
BENCHMARK(BM_TickOf100GuestsAtFourLifts)->Unit(benchmark::kMillisecond);

} // namespace
