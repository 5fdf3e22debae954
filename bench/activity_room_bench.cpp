// The guests' pastimes in their rooms: a tick of 10,000 guests in their
// rooms (70 % waiting for a pastime's order, 20 % stepping a pastime, 10 %
// in the own-room stay's draw with the drawn row not yet repeatable, so
// that it draws again every tick; time all of them), the stay's draw over
// 79 rows that all wait for their interval (time one draw), and the
// search for a seat facing a television in a room of 100 items (time one
// search).
#include "BlockedTasks.h"
#include "activities/GuestActivityTable.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Two worlds serve the three benchmarks. GuestRooms fills a floor with rooms and guests and sorts
// the guests into three groups by what they are doing; the tick benchmark steps one group after
// another, and the single draw takes its one drawing guest from a world of ten. TvRoom makes its
// own item definitions and one room, in which the television is asked for a seat. Both worlds work
// through global lists and tables that their destructors empty, so one must be gone before the
// next is built.
constexpr float cell = Floor::cell_size;

struct GuestRooms
{
    static constexpr int32_t grid = 100;
    static constexpr int32_t room_size = 10;
    BlockedTasks tasks{1};
    Floor* floor = nullptr;
    std::vector<UnitGuest*> waiting, stepping, drawing;

    explicit GuestRooms(int32_t guests)
    {
        game_clock.day = 3;
        game_clock.minute = 600.0f;
        game_sys.total_game_time = 1000000;
        floor = floor_list.get(add_test_floor());
        set_test_floor_grid(*floor, grid, grid);
        std::vector<Room*> rooms;
        // Room corners are inclusive, hence the - 1. Steps of 10 on a grid of 100 give 100 rooms,
        // the last one from 90 to 99 both ways.
        for (int32_t y = 0; y + room_size <= grid; y += room_size)
            for (int32_t x = 0; x + room_size <= grid; x += room_size) {
                rooms.push_back(
                    &add_test_room(floor->number, x, y, x + room_size - 1, y + room_size - 1));
                floor->inc_in_room_count(x, y, x + room_size - 1, y + room_size - 1);
            }
        add_test_unit_row("GUEST", 1);
        for (int32_t n = 0; n < guests; ++n) {
            auto& g = dynamic_cast<UnitGuest&>(add_test_unit(unit_res.count));
            // Guests go round the rooms, so 10,000 of them make 100 a room. As the room follows
            // from n % 100 and the role from n % 10, all guests of a room have the same role.
            Room& r = *rooms[static_cast<size_t>(n) % rooms.size()];
            g.floor = floor->number;
            // The offsets run from 1 to 8, which keeps guests off the room's outer ring of cells.
            // Guest 123 is in the room at 30, 20 with offsets 4 and 2, so it stands on cell 34,
            // 22.
            g.cell_x = r.x + 1 + n % (room_size - 2);
            g.cell_y = r.y + 1 + (n / 7) % (room_size - 2);
            g.block.room = r.number;
            BlockedTasks::block_all(g);
            // The last digit of n sets the role: 0 to 6 waits, 7 and 8 step, 9 draws. A world
            // needs at least ten guests to have one that draws.
            const int32_t share = n % 10;
            if (share < 7) {
                g.start_action(ACT_PHONE_CALL, r.number, 10);
                // The queued walk is the order this guest waits for; the benchmark gives it no
                // others.
                g.order_queue->add(&g, ORDER_WALK, 1, 0, 10, 10, 0, 1, 0, 0);
                waiting.push_back(&g);
            } else if (share < 9) {
                g.start_action(ACT_USE_ROOM_FIXTURE, r.number, 10);
                stepping.push_back(&g);
            } else {
                g.start_action(ACT_OWN_ROOM_STAY, r.number, 600);
                // Goes straight to the step that draws, past the stay's earlier ones.
                g.action.step = 3;
                drawing.push_back(&g);
            }
        }
    }
    ~GuestRooms()
    {
        // Units go before the rooms and the floor they refer to; tasks, being a member, outlives
        // this whole body.
        clear_test_units();
        free_test_rooms();
        floor_list.free();
    }
};

void BM_ActivityRoomTickOf10000Guests(benchmark::State& state)
{
    GuestRooms world(10000);
    for (auto _ : state) {
        for (UnitGuest* g : world.waiting)
            g->activity_step();
        for (UnitGuest* g : world.stepping) {
            // The fixture's first step again: its draw and the own-room rule.
            g->action.step = 1;
            g->activity_step();
        }
        for (UnitGuest* g : world.drawing)
            g->activity_step();
    }
    // Counts the drawing guests still in their stay after the last tick. With 10,000 guests the
    // full figure is 1,000; a lower one means that some left and the later ticks timed less
    // drawing.
    int64_t staying = 0;
    for (UnitGuest* g : world.drawing)
        staying += g->action.kind == ACT_OWN_ROOM_STAY;
    state.counters["staying"] = static_cast<double>(staying);
}
BENCHMARK(BM_ActivityRoomTickOf10000Guests)->Unit(benchmark::kMillisecond);

void BM_ActivityRoomStayDrawAllBlocked(benchmark::State& state)
{
    GuestRooms world(10);
    UnitGuest& g = *world.drawing.front();
    for (auto _ : state) {
        // Calls the stay's process directly, so the time leaves out what activity_step does around
        // it.
        activity_own_room_stay_process(g);
        benchmark::DoNotOptimize(g.action.step);
    }
    state.counters["staying"] = g.action.kind == ACT_OWN_ROOM_STAY;
}
BENCHMARK(BM_ActivityRoomStayDrawAllBlocked)->Unit(benchmark::kNanosecond);

// A television with four positions in the middle of a room of 100 items;
// chairs in each line behind them and scattered over the room.
struct TvRoom
{
    static constexpr int32_t grid = 40;
    static constexpr int32_t centre = 20;
    std::vector<ItemDef> defs;
    std::vector<ItemInteract> spots;
    Item* tv = nullptr;

    // The definitions get their full size here because item_res keeps a bare pointer into the
    // vector; growing it later would leave that pointer dangling. For the same reason spots is
    // filled before its address is taken.
    TvRoom() : defs(3)
    {
        const float d2r = 0.017453292f;
        // Each row is a side's x and y step and its direction in degrees, turned into radians
        // below.
        const float side[4][3] = {{-1, 0, 0}, {0, -1, 90}, {1, 0, 180}, {0, 1, 270}};
        for (int i = 0; i < 4; ++i) {
            ItemInteract p{};
            // The box is the neighbouring cell, measured from the item's centre: for the first
            // side x runs from -1.5 to -0.5 cells and y from -0.5 to 0.5.
            p.x1 = side[i][0] * cell - cell / 2, p.y1 = side[i][1] * cell - cell / 2;
            p.x2 = p.x1 + cell, p.y2 = p.y1 + cell;
            p.direction = side[i][2] * d2r;
            p.group = i + 1;
            p.type = 1;
            spots.push_back(p);
        }
        // 1: the television, 2: a chair, 3: anything else.
        const int16_t classes[3] = {15, 11, 5};
        const int16_t types[3] = {61, 2, 5};
        for (int i = 0; i < 3; ++i) {
            ItemDef& d = defs[static_cast<size_t>(i)];
            d.head.number = static_cast<uint16_t>(i + 1);
            d.class_id = classes[i];
            d.type_id = types[i];
        }
        defs[0].interact_count = 4;
        defs[0].group_mask = 0xF;
        defs[1].interact_count = 1;
        defs[1].group_mask = 1;
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = 3;
        item_res.parts_for(1).interacts = spots.data();
        // The chair shares the television's list, but its count of 1 limits it to the first
        // position.
        item_res.parts_for(2).interacts = spots.data();

        Floor& f = *floor_list.get(add_test_floor());
        set_test_floor_grid(f, grid, grid);
        Room& r = add_test_room(f.number, 0, 0, grid - 1, grid - 1);
        tv = add(f, r, 1, centre, centre);
        // Two chairs on each side, 4 and 9 cells out: on the first side at 16, 20 and 11, 20. The
        // farthest reach 29, well within the grid of 40.
        for (int i = 0; i < 4; ++i)
            for (int32_t k : {4, 9})
                add(f, r, 2, centre + static_cast<int32_t>(side[i][0]) * k,
                    centre + static_cast<int32_t>(side[i][1]) * k);
        // A fixed seed gives the same scattered items on each run, so timings can be compared.
        misc.set_seed(11);
        while (r.item_count() < 100) {
            const int32_t x = misc.random(grid);
            const int32_t y = misc.random(grid);
            // The television's row and column are left free, so nothing scattered lands between it
            // and the eight chairs set in line. Of the other 91 items about one in three is a
            // chair.
            if (x != centre && y != centre)
                add(f, r, misc.random(3) == 0 ? 2 : 3, x, y);
        }
    }
    ~TvRoom()
    {
        item_array.clear();
        item_res.before_load();
        // The table points into defs, which dies right after this body, so the pointer and count
        // must be cleared here.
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
        add_test_room_item(r, n);
        return it;
    }
};

void BM_ActivityRoomSeatFacingTv(benchmark::State& state)
{
    TvRoom room;
    int64_t found = 0, n = 0;
    for (auto _ : state) {
        // Class 11 is the chair's, and 0 means that no seat was found. The counter is the share of
        // searches that found one.
        found += room.tv->random_facing_item_of_class(11) != 0;
        ++n;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(n ? n : 1);
}
BENCHMARK(BM_ActivityRoomSeatFacingTv)->Unit(benchmark::kMicrosecond);

} // namespace
