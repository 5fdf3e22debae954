// Guests of the unit fixture's firm for the activity scripts' tests: the
// fixture's floor is level 1 of the firm, more levels, lifts and stairs
// can be added, and a guest is admitted with its activity record. The
// tests step a guest's activity as the tick does and read the orders its
// steps gave.
#pragma once

#include "UnitFixture.h"

#include "activities/ActivityTypes.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestParty.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <vector>

namespace activity_test {

class ActivityTest : public unit_test::UnitTest
{
public:
    void SetUp() override
    {
        UnitTest::SetUp();
        floor->level = 1;
        set_test_floors(*firm, {floor->number});
    }
    void TearDown() override
    {
        lift_list.free();
        stair_list.free();
        if (!floor_rows.empty()) {
            floor_res.records = nullptr;
            floor_res.count = 0;
        }
        UnitTest::TearDown();
    }

    UnitGuest& guest(int32_t cx = 5, int32_t cy = 5)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        give_test_customer(g);
        g.firm = g.home_firm = firm->number;
        g.block.admitted = 1;
        g.release_order(1);
        return g;
    }
    // Steps the guest's current activity until it has none or n ticks
    // have passed; the ticks it took.
    static int32_t run(UnitGuest& g, int32_t n = 50)
    {
        int32_t t = 0;
        while (g.action.kind != 0 && t < n) {
            g.activity_step();
            ++t;
        }
        return t;
    }
    // How an activity started at a step ends, as its parent learns it: 1,
    // 0, or -1 when it has not ended within n ticks; ticks, the ticks it
    // took. The parent is a lift ride in its step 3, whose finish moves to
    // step 4 on success and to 5 on failure.
    struct Ending
    {
        int32_t result = -1;
        int32_t ticks = 0;
    };
    static Ending ends_with(UnitGuest& g, ActivityNumber kind, int32_t target, int32_t step = 1,
                            int32_t value = 0, int32_t n = 50)
    {
        g.start_action(ACT_USE_LIFT, 99, 0);
        g.action.step = 3;
        g.start_action(kind, target, value);
        g.action.step = step;
        const int32_t depth = g.suspended_count;
        Ending e;
        while (e.ticks < n && g.suspended_count == depth) {
            g.activity_step();
            ++e.ticks;
        }
        if (g.suspended_count < depth && g.action.kind == ACT_USE_LIFT)
            e.result = g.action.step == 4 ? 1 : g.action.step == 5 ? 0 : -1;
        g.end_all_actions();
        return e;
    }
    // Every order the guest was given goes, as if carried out where it stands.
    static void drop_orders(UnitGuest& g)
    {
        g.order_queue->orders.clear(0);
        g.order_queue->current = Order{};
    }
    // The last order the guest was given; none when it has none.
    static const Order* last_order(const UnitGuest& g)
    {
        const int32_t n = g.order_queue->count();
        return n > 0 ? g.order_queue->get(n) : nullptr;
    }

    // A further floor of the firm at that level, of the fixture's size.
    Floor& add_level(int32_t level)
    {
        Floor& f = *floor_list.get(add_test_floor());
        set_test_floor_grid(f, 32, 32);
        f.firm = firm->number;
        f.level = level;
        firm->add_floor(f.number);
        return f;
    }
    // The fixture's floor takes a floor row of that kind.
    void floor_kind(int32_t kind) { set_test_floor_kind(*floor, floor_rows, kind); }
    // A lift of the firm over its levels 1 to n, its car at level 1.
    Lift& add_lift(int32_t levels)
    {
        Lift& l = *lift_list.get(lift_list.add_new(levels));
        l.firm = firm->number;
        l.set_floors(1, levels);
        l.current_floor = 1;
        firm->add_lift(l.number);
        return l;
    }

    std::vector<FloorRow> floor_rows;
};

} // namespace activity_test
