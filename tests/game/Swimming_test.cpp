// The swim itself and the swim in a floor's pool: the rest at the pool
// side, the drawn length of a swim, the tries to get into the water, the
// edge item by the guest's sex, the entry's time limit, the pool's record
// and the second swim of a guest that cannot get out.
#include "UnitHandFixture.h"

#include "activities/GuestActivityTable.h"
#include "firms/Customer.h"
#include "firms/Opinion.h"
#include "floors/FloorGridCell.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "items/ItemArray.h"
#include "items/UsageRecord.h"
#include "rooms/RoomKinds.h"
#include "support/SharedRandomDraw.h"
#include "support/TestParty.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using unit_test::HandTest;

// The tests set action.step by hand and then run single activity steps, with the game clock, the
// floor's cells and its items as the surroundings a step reads.
class SwimTest : public HandTest
{
public:
    void TearDown() override
    {
        floor->items->clear(0);
        pool_sys.free();
        OpinionList::clear();
        HandTest::TearDown();
    }
    UnitGuest& guest(int32_t cx = 8, int32_t cy = 8)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        g.block.room = 1;
        return g;
    }
    // The queue is emptied first, so after the call it holds only what this one step ordered.
    static void tick(UnitGuest& g)
    {
        g.order_queue->destroy();
        g.activity_step();
    }
    static void pass(uint32_t ms) { game_sys.total_game_time += ms; }
    void water(int32_t x, int32_t y)
    {
        floor->get_grid_cell(x, y)->put(FloorGridCell::pool, FloorGridCell::pool_basin);
    }
    // The item covers exactly one cell and is entered in the floor's item list, where the steps
    // find a chair or an edge.
    Item* floor_item(int32_t type, int32_t x, int32_t y)
    {
        Item* it =
            make<Item>(add_def(30, type, {position(1, 1, -cell, 0, -cell, cell)}), at(x), at(y));
        it->set_rect_fields(x, y, x, y);
        floor->items->add(&it->number);
        return it;
    }
    // Starts a swim and jumps to the wanted step, skipping those before it. A value of 0 stands
    // for a length still to be drawn. A failed ASSERT leaves only this helper, not the calling
    // test.
    static void swim(UnitGuest& g, int32_t step, int32_t value)
    {
        ASSERT_EQ(g.start_action(ACT_SWIM, 0, value), 1);
        g.action.step = step;
    }
};

TEST_F(SwimTest, ARestAtThePoolSideIsDrawnHalfTheTimeAndLastsThePlannedMinutes)
{
    Item* chair = floor_item(223, 10, 8);
    UnitGuest& g = guest();
    int32_t rests = 0, straight = 0;
    for (int32_t k = 0; k < 60; ++k) {
        // The swim has 12 planned minutes, which the rest order carries in p[5] as 12 * 2500 =
        // 30000.
        swim(g, 1, 12);
        g.order_queue->destroy();
        g.activity_step();
        if (g.order_queue->count() == 1) {
            // The 223 is used for the planned minutes.
            const Order& o = *g.order_queue->get(1);
            EXPECT_EQ(int32_t{o.p[0]}, chair->number);
            EXPECT_EQ(int32_t{o.p[5]}, 12 * 2500);
            EXPECT_EQ(g.action.step, 2);
            ++rests;
        } else if (g.action.step == 2) {
            ++straight;
        } else {
            // Another pool-side type was drawn and none stands here.
            EXPECT_EQ(g.action.step, 1);
        }
        g.end_all_actions();
    }
    EXPECT_GT(rests, 0);
    EXPECT_GT(straight, 15);
    EXPECT_LT(straight, 45);
}

TEST_F(SwimTest, ASwimStartedWithoutALengthDrawsThirtyToSixtyMinutes)
{
    UnitGuest& g = guest();
    std::set<int32_t> drawn;
    // There are 31 lengths from 30 to 60. With even draws, 300 rounds miss a given end less than
    // once in ten thousand runs.
    for (int32_t k = 0; k < 300; ++k) {
        swim(g, 3, 0);
        g.movement_mode = 2;
        g.activity_step();
        EXPECT_EQ(g.action.start_ms, game_sys.total_game_time);
        drawn.insert(g.action.value);
        g.end_all_actions();
        g.order_queue->destroy();
    }
    g.movement_mode = 0;
    const int32_t low = *drawn.begin(), high = *drawn.rbegin();
    EXPECT_EQ(low, 30);
    EXPECT_EQ(high, 60);
    // A planned length is kept.
    swim(g, 3, 7);
    g.movement_mode = 2;
    g.activity_step();
    EXPECT_EQ(g.action.value, 7);
    g.movement_mode = 0;
}

TEST_F(SwimTest, AGuestThatCannotGetIntoTheWaterGivesUpAfterTenTriesAndTheSwimStillEndsDone)
{
    UnitGuest& g = guest();
    ASSERT_EQ(g.start_action(ACT_SWIM_AT_FLOOR_POOL, floor->number, 20), 1);
    // Step 4 of the floor swim starts the plain swim on top of it: one tick later the current kind
    // is ACT_SWIM, and the floor swim comes back when that ends.
    g.action.step = 4;
    tick(g);
    ASSERT_EQ(g.action.kind, ACT_SWIM);
    ASSERT_EQ(g.action.step, 1);
    int32_t into_water_calls = 0;
    // The limit of 100 ends the loop if the swim never finishes. It is well above 11 because step
    // 1 can repeat when the drawn pool-side type does not stand on the floor.
    for (int32_t t = 0; t < 100 && g.action.kind == ACT_SWIM; ++t) {
        // Counted before the tick, so the number is how often step 2 was run: 11 times, the last
        // of which ends the trying.
        into_water_calls += g.action.step == 2 ? 1 : 0;
        tick(g);
    }
    EXPECT_EQ(into_water_calls, 11);
    EXPECT_EQ(g.action.kind, ACT_SWIM_AT_FLOOR_POOL);
    EXPECT_EQ(g.action.step, 5) << "the swim reported done";
}

TEST_F(SwimTest, AFloorSwimEntersByTheEdgeOfTheGuestsSexAndFailsAfter90000Ms)
{
    Item* men = floor_item(344, 12, 8);
    Item* women = floor_item(345, 14, 8);
    for (const char sex : {'M', 'F'}) {
        SCOPED_TRACE(sex);
        UnitGuest& g = guest();
        town_customer(1, give_test_customer(g))->sex = sex;
        ASSERT_EQ(g.start_action(ACT_SWIM_AT_FLOOR_POOL, floor->number, 20), 1);
        g.action.step = 3;
        // The test jumps into step 3, so the start time from which the limit is measured has to be
        // set here.
        g.step_start_ms = game_sys.total_game_time;
        tick(g);
        EXPECT_EQ(g.action.step, 3);
        ASSERT_EQ(g.order_queue->count(), 1);
        EXPECT_EQ(int32_t{g.order_queue->get(1)->p[0]}, sex == 'M' ? men->number : women->number);
        // After exactly 90000 ms the step still holds; one more makes 90001 and sends the guest to
        // step 40.
        pass(90000);
        tick(g);
        EXPECT_EQ(g.action.step, 3) << "90000 ms are allowed";
        pass(1);
        tick(g);
        EXPECT_EQ(g.action.step, 40);
        g.end_all_actions();
        clear_town_customers();
    }
    // Standing in the water ends the step at once.
    UnitGuest& in = guest(9, 9);
    water(9, 9);
    ASSERT_EQ(in.start_action(ACT_SWIM_AT_FLOOR_POOL, floor->number, 20), 1);
    in.action.step = 3;
    in.step_start_ms = game_sys.total_game_time;
    tick(in);
    EXPECT_EQ(in.action.step, 4);
    tick(in);
    EXPECT_EQ(in.action.kind, ACT_SWIM) << "the swim begins";
}

TEST_F(SwimTest, AFloorSwimCountsAUseAndThePriceAndSwimsAgainWhenItCannotGetOut)
{
    const int32_t n = pool_sys.add_pool(floor->number, 0, 0);
    Pool& p = *pool_sys.get(n);
    ASSERT_NE(p.usage, nullptr);
    floor->pool = n;
    p.price = 7;
    // Both counters start from 0, so the one tick of step 5 must show as 1 use and 7.0 of income,
    // the pool's price.
    p.usage->daily_users[0] = 0;
    p.usage->income_this_month = 0.0f;
    UnitGuest& g = guest();
    ASSERT_EQ(g.start_action(ACT_SWIM_AT_FLOOR_POOL, floor->number, 20), 1);
    g.action.step = 5;
    tick(g);
    EXPECT_EQ(g.action.step, 6);
    EXPECT_EQ(p.usage->daily_users[0], 1);
    EXPECT_FLOAT_EQ(p.usage->income_this_month, 7.0f);
    // In the water without any edge item: out fails, and the guest swims
    // again for 100 minutes.
    water(8, 8);
    g.set_used_item(0);
    tick(g);
    EXPECT_EQ(g.action.step, 7);
    tick(g);
    EXPECT_EQ(g.action.kind, ACT_SWIM);
    EXPECT_EQ(g.action.value, 100);
    // The floor lets go of the pool before TearDown frees the pools.
    floor->pool = 0;
}

} // namespace
