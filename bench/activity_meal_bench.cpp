// Meals, games and swims. A tick of 500 guests in 25 restaurants, bars
// and dining rooms, in parties of 1 to 4, spread over the steps where a
// meal or a drink waits and polls (the room's staff never answer, so
// every guest keeps waiting; the step clocks are kept young so that no
// limit ends them, and a guest that moved on is put back untimed, as if
// it had just polled), at 30 ticks a second: time one tick of all of them,
// with the worst tick as a counter. The choice of a random spot in a floor
// pool with 50 tries (time one choice) and a tick of 200 swimmers in it
// (time one tick). Four billiard tables, each with two players and two
// onlookers in the game's shooting step (time one tick of the 16).
#include "activities/GuestActivityTable.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/Customer.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "floors/FloorList.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemLeisure.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "support/TestFloor.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr float cell = Floor::cell_size;
constexpr uint32_t frame_ms = 33;

float at(int32_t c)
{
    return (static_cast<float>(c) + 0.5f) * cell;
}

// Item definitions by class and type, each with four positions around it.
struct Defs
{
    std::vector<ItemDef> defs;
    std::vector<std::vector<ItemInteract>> spots;

    int32_t def(int32_t class_id, int32_t type_id)
    {
        for (const ItemDef& d : defs)
            if (d.class_id == class_id && d.type_id == type_id)
                return d.head.number;
        ItemDef d{};
        d.head.number = static_cast<uint16_t>(defs.size() + 1);
        d.class_id = static_cast<int16_t>(class_id);
        d.type_id = static_cast<int16_t>(type_id);
        d.light_time_number = -1;
        std::vector<ItemInteract> list;
        const float sides[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            ItemInteract p{};
            p.x1 = sides[i][0] * cell - cell / 2, p.y1 = sides[i][1] * cell - cell / 2;
            p.x2 = p.x1 + cell, p.y2 = p.y1 + cell;
            p.group = i + 1;
            p.type = i < 2 ? 1 : 5 + i;
            list.push_back(p);
        }
        d.interact_count = 4;
        d.group_mask = 0xF;
        defs.reserve(64);
        spots.reserve(64);
        defs.push_back(d);
        spots.push_back(std::move(list));
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = static_cast<int32_t>(defs.size());
        for (size_t i = 0; i < defs.size(); ++i)
            item_res.parts_for(static_cast<int32_t>(i + 1)).interacts = spots[i].data();
        return d.head.number;
    }
};

struct World
{
    Defs defs;
    Floor* floor = nullptr;
    std::vector<UnitGuest*> guests;

    World()
    {
        game_sys.total_game_time = 1000000;
        game_clock.day = 3;
        game_clock.minute = 600.0f;
        floor = floor_list.get(add_test_floor());
        set_test_floor_grid(*floor, 100, 60);
        floor->create_path_grid();
        add_test_unit_row("GUEST", 1);
    }
    ~World()
    {
        clear_town_customers();
        clear_test_units();
        item_set_array.clear();
        item_array.clear();
        free_test_rooms();
        pool_sys.free();
        floor_list.free();
        item_res.records = nullptr;
        item_res.count = 0;
    }
    Item* place(Room* r, int32_t class_id, int32_t type_id, int32_t x, int32_t y)
    {
        Item* it = item_array.get(item_array.add_item(defs.def(class_id, type_id)));
        it->floor = floor->number;
        it->position = {at(x), at(y), floor->position.z};
        it->set_rect_fields(x, y, x, y);
        floor->items->add(&it->number);
        if (r) {
            it->room = r->number;
            add_test_room_item(*r, it->number);
        }
        return it;
    }
    static void into_set(std::initializer_list<Item*> members)
    {
        const int32_t s = item_set_array.add_set_plain();
        int32_t i = 0;
        for (Item* m : members) {
            item_set_array.get(s)->set_item(i++, m->number);
            m->item_set = s;
        }
    }
    UnitGuest& guest(int32_t cx, int32_t cy)
    {
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit(unit_res.count));
        g.set_position(at(cx), at(cy), floor->position.z);
        g.set_floor_index(floor->number);
        g.block.room = 1;
        guests.push_back(&g);
        return g;
    }
    // One tick of every guest, the step clocks kept young.
    void tick()
    {
        game_sys.total_game_time += frame_ms;
        for (UnitGuest* g : guests) {
            g->step_start_ms = game_sys.total_game_time;
            g->order_queue->destroy();
            g->activity_step();
        }
    }
};

// 25 rooms of 10 x 10 cells, kinds 2, 4 and 3 in turn, each with a
// reception and five tables for four; 20 guests a room in parties of 1 to
// 4 at the waiting steps of their room's script.
struct MealWorld : World
{
    struct Seat
    {
        ActivityNumber kind;
        int32_t room;
        int32_t step;
    };
    std::vector<Seat> seats; // by guest

    // Every guest back at its waiting step, whatever the tick did.
    void restore()
    {
        for (size_t i = 0; i < guests.size(); ++i) {
            UnitGuest& g = *guests[i];
            if (g.action.kind == seats[i].kind && g.action.step == seats[i].step)
                continue;
            if (g.action.kind != seats[i].kind) {
                g.end_all_actions();
                g.start_action(seats[i].kind, seats[i].room, 0);
            }
            g.action.step = seats[i].step;
            // It has just looked: the next look comes with its poll.
            g.poll_ms = game_sys.total_game_time;
        }
    }
    MealWorld()
    {
        const int32_t kinds[3] = {2, 4, 3};
        const int32_t tables[3] = {46, 47, 48};
        const ActivityNumber scripts[3] = {ACT_RESTAURANT_MEAL, ACT_BAR_VISIT, ACT_DINE};
        const int32_t steps[3][5] = {{21, 22, 24, 31, 54}, {3, 4, 6, 7, 10}, {22, 23, 24, 26, 29}};
        for (int32_t r = 0; r < 25; ++r) {
            const int32_t k = r % 3;
            const int32_t x = (r % 10) * 10, y = (r / 10) * 10;
            Room& room = add_test_room(floor->number, x, y, x + 9, y + 9, kinds[k]);
            floor->inc_in_room_count(x, y, x + 9, y + 9);
            room.layout = layout_list.add_new(kinds[k], 0);
            place(&room, 39, 71, x + 1, y + 1);
            for (int32_t t = 0; t < 5; ++t) {
                const int32_t tx = x + 2 + t, ty = y + 5;
                into_set({place(&room, 14, tables[k], tx, ty), place(&room, 11, 30, tx, ty - 1),
                          place(&room, 11, 30, tx, ty + 1), place(&room, 11, 30, tx, ty + 2),
                          place(&room, 11, 30, tx, ty + 3)});
            }
            int32_t placed = 0;
            for (int32_t size = 1; placed < 20; size = size % 4 + 1) {
                const int32_t n = std::min(size, 20 - placed);
                std::vector<UnitGuest*> party;
                for (int32_t m = 0; m < n; ++m, ++placed)
                    party.push_back(&guest(x + 1 + placed % 8, y + 2 + placed / 8));
                if (n > 1) {
                    give_test_customer(*party[0]);
                    for (int32_t m = 1; m < n; ++m)
                        make_test_party(*party[0], {party[static_cast<size_t>(m)]});
                }
                const int32_t step = steps[k][placed % 5];
                for (UnitGuest* g : party) {
                    g->start_action(scripts[k], room.number, 0);
                    g->action.step = step;
                    // The polls spread over the ticks of a period.
                    g->poll_ms =
                        game_sys.total_game_time - static_cast<uint32_t>(guests.size() * 37 % 5000);
                    seats.push_back({scripts[k], room.number, step});
                }
            }
        }
    }
};

void BM_ActivityMealTickOf500Guests(benchmark::State& state)
{
    MealWorld world;
    double worst_ms = 0.0;
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        world.tick();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - begun;
        worst_ms = std::max(worst_ms, took.count());
        state.PauseTiming();
        world.restore();
        state.ResumeTiming();
    }
    int64_t eating = 0;
    for (const UnitGuest* g : world.guests)
        eating += g->action.kind != 0;
    state.counters["guests_in_meal"] = static_cast<double>(eating);
    state.counters["worst_tick_ms"] = worst_ms;
    state.counters["per_guest_tick_us"] = benchmark::Counter(
        static_cast<double>(world.guests.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ActivityMealTickOf500Guests)->Unit(benchmark::kMicrosecond);

// A floor pool of 40 x 20 cells, its middle the water.
struct PoolWorld : World
{
    int32_t pool = 0;

    PoolWorld()
    {
        pool = pool_sys.add_pool(floor->number, 0, 0);
        Pool& p = *pool_sys.get(pool);
        p.add_tiles(2, 0, 10, 10, 49, 29);
        floor->pool = pool;
        for (int32_t y = 10; y <= 29; ++y)
            for (int32_t x = 10; x <= 49; ++x)
                floor->get_grid_cell(x, y)->put(FloorGridCell::pool,
                                                x > 10 && x < 49 && y > 10 && y < 29
                                                    ? FloorGridCell::pool_basin
                                                    : FloorGridCell::pool_deck);
        for (int32_t n = 0; n < 200; ++n) {
            UnitGuest& g = guest(11 + n % 37, 11 + n / 37);
            g.start_action(ACT_SWIM, 0, 30);
            g.action.step = 3;
            g.movement_mode = 2;
        }
    }
};

void BM_ActivityMealPoolPosition50Tries(benchmark::State& state)
{
    PoolWorld world;
    D3DVECTOR out{};
    int64_t found = 0;
    for (auto _ : state)
        found += world.floor->random_pool_position(out, 50, true) ? 1 : 0;
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ActivityMealPoolPosition50Tries)->Unit(benchmark::kMicrosecond);

void BM_ActivityMealTickOf200Swimmers(benchmark::State& state)
{
    PoolWorld world;
    for (auto _ : state) {
        world.tick();
        for (UnitGuest* g : world.guests) {
            g->action.step = 3;
            g->action.start_ms = game_sys.total_game_time;
        }
    }
}
BENCHMARK(BM_ActivityMealTickOf200Swimmers)->Unit(benchmark::kMicrosecond);

// Four billiard tables in one room, each with a party of four: two
// players and two onlookers in the shooting step.
struct BilliardWorld : World
{
    BilliardWorld()
    {
        Room& room = add_test_room(floor->number, 0, 0, 39, 19, 8);
        floor->inc_in_room_count(0, 0, 39, 19);
        room.layout = layout_list.add_new(8, 0);
        for (int32_t t = 0; t < 4; ++t) {
            auto* table =
                dynamic_cast<ItemBilliardTable*>(place(&room, 36, t % 2 ? 123 : 122, 5 + t * 9, 8));
            std::vector<UnitGuest*> party;
            for (int32_t m = 0; m < 4; ++m)
                party.push_back(&guest(3 + t * 9 + m, 12));
            make_test_party(*party[0], {party[1], party[2], party[3]});
            table->start(party[0]->unit_number);
            for (UnitGuest* g : party) {
                table->join(g->unit_number);
                g->start_action(t % 2 ? ACT_PLAY_SNOOKER : ACT_PLAY_POOL, room.number, 600);
                g->action.step = 7;
            }
        }
    }
};

void BM_ActivityMealTickOfFourBilliardTables(benchmark::State& state)
{
    BilliardWorld world;
    for (auto _ : state) {
        world.tick();
        for (UnitGuest* g : world.guests)
            g->action.step = 7;
    }
}
BENCHMARK(BM_ActivityMealTickOfFourBilliardTables)->Unit(benchmark::kMicrosecond);

} // namespace
