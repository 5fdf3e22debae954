// The staff of a restaurant with a served menu, hired onto the test floor:
// a waiter on staff list a (class 3), a server on list b (class 4) and a
// cook at its station (class 6). `step` runs each one's task for a tick and
// does the world's share: the dish is ready once the cook stands at its
// station, the server picks it up and puts it down; every walk ends at once.
// Also the one item set made of a list of items, and the world's share of a
// meal at the self-service menu.
#pragma once

#include "UnitFixture.h"

#include "items/ItemCounters.h"
#include "items/ItemSet.h"
#include "rooms/RoomKinds.h"
#include "support/SharedRandomDraw.h"
#include "support/TestUnits.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <vector>

namespace unit_test {

inline void into_item_set(const std::vector<Item*>& members)
{
    const int32_t n = item_set_array.add_set_plain();
    ItemSet& set = *item_set_array.get(n);
    int32_t i = 0;
    for (Item* m : members) {
        set.set_item(i++, m->number);
        m->item_set = n;
    }
}

// Before the guest's step: the food fetched and put down, the bill brought
// to the payer, and no walk to the washroom after the meal.
inline void self_service_share(UnitGuest& g, const UnitGuest& payer)
{
    switch (g.action.step) {
    case 41:
        g.carried_type[1] = 300;
        break;
    case 42:
        g.carried_type[1] = 0;
        break;
    case 54:
        g.served = &g == &payer ? 1 : 0;
        break;
    case 61:
        seed_next_draw(0);
        break;
    default:
        break;
    }
}

class MealStaff
{
public:
    Unit& waiter;
    Unit& server;
    Unit& cook;

    // The three stand on the cells given (the cook's inside the kitchen).
    MealStaff(const Floor& floor, RoomKind2& room, ItemClass80& station, const int32_t cells[6])
        : waiter(hire(floor, 3, cells[0], cells[1])), server(hire(floor, 4, cells[2], cells[3])),
          cook(hire(floor, 6, cells[4], cells[5])), station_(station)
    {
        room.staff_a[0] = waiter.unit_number;
        room.staff_count_a = 1;
        room.staff_b[0] = server.unit_number;
        room.staff_count_b = 1;
        station.staff[0] = {cook.unit_number, 1};
        station.staff_count = 1;
        cook.set_work_item(station.number);
    }

    void step()
    {
        static const uint8_t cooked[1] = {1}, taken[1] = {0};
        for (Unit* u : {&waiter, &server, &cook}) {
            if (u->action.kind == 0)
                continue;
            const bool walking = u->order_queue->busy();
            u->activity_step();
            if (!walking && u->order_queue->busy()) {
                if (u == &cook && u->action.step == 2 && station_.served_def != 0)
                    station_.script_command(0, cooked);
                if (u == &server && u->action.step == 1) {
                    u->set_need(0, 1);
                    station_.script_command(0, taken);
                } else if (u == &server && u->action.step == 2) {
                    u->set_need(0, 0);
                }
            }
            u->order_queue->orders.clear(1);
            u->order_queue->current.type = 0;
        }
    }
    bool idle() const
    {
        return waiter.action.kind == 0 && server.action.kind == 0 && cook.action.kind == 0;
    }

private:
    ItemClass80& station_;

    static Unit& hire(const Floor& floor, int32_t class_id, int32_t cx, int32_t cy)
    {
        Unit& u = add_test_unit_of_class(class_id);
        u.set_position(UnitTest::at(cx), UnitTest::at(cy), floor.position.z);
        u.set_floor_index(floor.number);
        u.set_state(Unit::state_idle, 1, -1);
        return u;
    }
};

} // namespace unit_test
