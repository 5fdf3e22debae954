// A seated guest's idle routines by exact draws: talk with the member
// across the table, the table's place, the phone, the handheld and the
// pause, for the dining room, the restaurant and the bar.
#include "UnitHandFixture.h"

#include "activities/SeatedIdle.h"
#include "items/ItemArray.h"
#include "items/ItemDining.h"
#include "items/ItemSet.h"
#include "support/SharedRandomDraw.h"
#include "support/TestParty.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using unit_test::HandTest;

enum Outcome
{
    nothing,
    talk,
    place,
    phone,
    handheld,
    pause
};

class SeatedIdleTest : public HandTest
{
public:
    ItemSet* set = nullptr;
    Item* left = nullptr;  // chair of the place at (9, 10)
    Item* right = nullptr; // chair of the place at (11, 10)
    int32_t talk_scripts[2] = {};
    int32_t phone_script = 0, pda_script = 0;

    void SetUp() override
    {
        HandTest::SetUp();
        talk_scripts[0] = script("Code TestReSitLisTalk InteractionStageBegin "
                                 "UnitAnimation Sit InteractionStageEnd");
        talk_scripts[1] = script("Code TestReSitLisTalk2 InteractionStageBegin "
                                 "UnitAnimation Sit InteractionStageEnd");
        phone_script = script("Code MobilePhone InteractionStageBegin "
                              "UnitAnimation Sit InteractionStageEnd");
        pda_script = script("Code UsePda InteractionStageBegin "
                            "UnitAnimation Sit InteractionStageEnd");
        set = item_set_array.get(item_set_array.add_set_plain());
    }
    void TearDown() override
    {
        item_set_array.clear();
        HandTest::TearDown();
    }
    // A one-cell position (dx, dy) cells from the table.
    static ItemInteract cell_at(int32_t type, int32_t dx, int32_t dy)
    {
        return position(type, 1, dx * cell, dy * cell, (dx + 1) * cell, (dy + 1) * cell);
    }
    void join(Item& it)
    {
        int32_t i = 0;
        while (set->items[i] != 0)
            ++i;
        set->set_item(i, it.number);
        it.item_set = set->number;
    }
    // A two-seat table of the kind with its places on either side and two
    // chairs; places of kind 7 and 8 beside the sitting ones.
    template <class T> T* table(int32_t type)
    {
        T* t = make<T>(add_def(
            14, type, {cell_at(3, -1, 0), cell_at(3, 1, 0), cell_at(8, -1, 0), cell_at(7, -1, 0)}));
        join(*t);
        left = make<Item>(add_def(11, 30, {}));
        right = make<Item>(add_def(11, 30, {}));
        join(*left);
        join(*right);
        return t;
    }
    UnitGuest& seated(int32_t cx, Item* chair)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, 10, 3));
        g.block.room = 1; // lodged: a guest waiting for a room has no leader to face
        g.hands[2].item = chair->number;
        g.hands[2].interaction = 1;
        return g;
    }
    // What one call of the routine did with the draw v of random(n).
    Outcome call(UnitGuest& g, const std::function<void(UnitGuest&)>& idle, int32_t n, int32_t v,
                 int32_t partner = 0)
    {
        g.order_queue->destroy();
        if (Unit* other = unit_array.get(partner))
            other->order_queue->destroy();
        g.idle_until_ms = 0;
        seed_next_draw((uint32_t(v) * 32768u + n - 1) / n);
        idle(g);
        if (g.idle_until_ms == game_sys.total_game_time + 4000)
            return g.order_queue->count() == 0 ? pause : nothing;
        if (g.idle_until_ms != 0 || g.order_queue->count() != 1)
            return g.order_queue->count() == 0 && g.idle_until_ms == 0 ? nothing : Outcome(-1);
        const Order& o = *g.order_queue->get(1);
        if (o.type == ORDER_PLAY_SCRIPT_HELD && o.p[3] == partner && partner != 0 &&
            (o.p[2] == talk_scripts[0] || o.p[2] == talk_scripts[1]))
            return talk;
        if (o.type == ORDER_PLAY_SCRIPT_HELD && o.p[2] == phone_script)
            return phone;
        if (o.type == ORDER_PLAY_SCRIPT_HELD && o.p[2] == pda_script)
            return handheld;
        if (o.type == ORDER_USE_ITEM_WITH_HELD || o.type == ORDER_USE_ITEM_LEAD_HELD)
            return place;
        return Outcome(-1);
    }
    // The outcomes of every draw of random(n), counted by kind.
    std::map<Outcome, int32_t> tally(UnitGuest& g, const std::function<void(UnitGuest&)>& idle,
                                     int32_t n, int32_t partner)
    {
        std::map<Outcome, int32_t> m;
        for (int32_t v = 0; v < n; ++v)
            ++m[call(g, idle, n, v, partner)];
        return m;
    }
};

TEST_F(SeatedIdleTest, TheDiningIdleDrawsByWhetherTheLeadStillWaitsForItsFood)
{
    table<ItemCoffeeTable>(48);
    UnitGuest& lead = seated(9, left);
    UnitGuest& mate = seated(11, right);
    make_test_party(lead, {&mate});
    ASSERT_EQ(item_array.get(set->items[0])->facing_partner(lead.unit_number), mate.unit_number);

    // Outside every room: b = 0.
    lead.action.kind = ACT_DINE;
    lead.action.step = 26;
    auto m = tally(lead, activity_dining_table_idle, 20, mate.unit_number);
    EXPECT_EQ(m, (std::map<Outcome, int32_t>{{talk, 2}, {phone, 1}, {handheld, 1}, {pause, 16}}));

    // In a room, the lead at step 26 and nobody serving it: b = 1.
    add_room(4, 4, 20, 20);
    m = tally(lead, activity_dining_table_idle, 25, mate.unit_number);
    EXPECT_EQ(m, (std::map<Outcome, int32_t>{
                     {talk, 2}, {place, 1}, {phone, 1}, {handheld, 1}, {pause, 20}}));
    // The companion's b follows its leader: past step 26 it is 0.
    lead.action.step = 27;
    m = tally(mate, activity_dining_table_idle, 20, lead.unit_number);
    EXPECT_EQ(m, (std::map<Outcome, int32_t>{{talk, 2}, {phone, 1}, {handheld, 1}, {pause, 16}}));
}

TEST_F(SeatedIdleTest, TheRestaurantIdleUsesThePlaceWithThePartnerOnlyWhenTheGlassesAreLaid)
{
    auto* t = table<ItemRestaurantTable>(46);
    UnitGuest& lead = seated(9, left);
    UnitGuest& mate = seated(11, right);
    make_test_party(lead, {&mate});
    auto m = tally(lead, activity_restaurant_table_idle, 10, mate.unit_number);
    EXPECT_EQ(m, (std::map<Outcome, int32_t>{{talk, 2}, {pause, 8}}));
    t->lay_glasses();
    // The use with the partner orders both units.
    m = tally(lead, activity_restaurant_table_idle, 15, mate.unit_number);
    EXPECT_EQ(m, (std::map<Outcome, int32_t>{{talk, 2}, {place, 1}, {pause, 12}}));
}

TEST_F(SeatedIdleTest, TheBarIdlePausesSixteenTimesInTwenty)
{
    table<ItemDiningTableB>(47);
    UnitGuest& lead = seated(9, left);
    UnitGuest& mate = seated(11, right);
    make_test_party(lead, {&mate});
    const auto m = tally(lead, activity_bar_table_idle, 20, mate.unit_number);
    EXPECT_EQ(m, (std::map<Outcome, int32_t>{{talk, 2}, {phone, 1}, {handheld, 1}, {pause, 16}}));
}

// Without a partner across, or without a seat in hand 2, the talk draw is
// spent: nothing is ordered and the pause is not moved, so the next call
// draws again; while the pause lies ahead nothing is drawn.
TEST_F(SeatedIdleTest, ATalkWithoutPartnerOrSeatIsSpentAndAPauseAheadDrawsNothing)
{
    table<ItemDiningTableB>(47);
    UnitGuest& alone = seated(9, left);
    for (const auto& idle : {std::function<void(UnitGuest&)>(activity_dining_table_idle),
                             std::function<void(UnitGuest&)>(activity_restaurant_table_idle),
                             std::function<void(UnitGuest&)>(activity_bar_table_idle)})
        for (int32_t v : {0, 1})
            EXPECT_EQ(call(alone, idle, 20, v), nothing) << v;
    UnitGuest& lead = seated(9, left);
    UnitGuest& mate = seated(11, right);
    make_test_party(lead, {&mate});
    lead.hands[2].item = 0;
    EXPECT_EQ(call(lead, activity_bar_table_idle, 20, 0, mate.unit_number), nothing);

    lead.hands[2].item = left->number;
    lead.order_queue->destroy();
    lead.idle_until_ms = game_sys.total_game_time + 1;
    const uint32_t seed = misc.get_seed();
    activity_bar_table_idle(lead);
    EXPECT_EQ(lead.order_queue->count(), 0);
    EXPECT_EQ(misc.get_seed(), seed) << "no draw while the pause lies ahead";
}

} // namespace
