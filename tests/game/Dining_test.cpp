// A party's dinner in a dining room: the lamp table of a single guest, the
// polls and the limits of the waiting steps, the companion that follows
// its leader, the eating time and the bill for the members in the room.
#include "MissingTableNotes.h"
#include "UnitHandFixture.h"

#include "activities/GuestActivityTable.h"
#include "firms/Opinion.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"
#include "support/SharedRandomDraw.h"
#include "support/TestParty.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using unit_test::HandTest;

class DiningTest : public HandTest
{
public:
    RoomKind3* room = nullptr;
    Layout* layout = nullptr;

    void SetUp() override
    {
        HandTest::SetUp();
        room = &dynamic_cast<RoomKind3&>(add_room(4, 4, 20, 20, 3));
        layout = layout_list.get(layout_list.add_new(3, 0));
        layout->price = 10;
        room->layout = layout->number;
    }
    void TearDown() override
    {
        item_set_array.clear();
        OpinionList::clear();
        HandTest::TearDown();
    }
    UnitGuest& guest(int32_t cx = 8, int32_t cy = 8)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        g.block.room = 1;
        return g;
    }
    // Dining in the room, at the step.
    void dine(UnitGuest& g, int32_t step, int32_t value = 0)
    {
        ASSERT_EQ(g.start_action(ACT_DINE, room->number, value), 1);
        g.action.step = step;
        g.step_start_ms = game_sys.total_game_time;
    }
    static void tick(UnitGuest& g)
    {
        g.order_queue->destroy();
        g.activity_step();
    }
    static void pass(uint32_t ms) { game_sys.total_game_time += ms; }
    static uint32_t draw_for(int32_t n, int32_t v) { return (uint32_t(v) * 32768u + n - 1) / n; }
};

TEST_F(DiningTest, ASingleGuestSkipsTheLampTableOneTimeInFive)
{
    for (const auto& [draw, sits] : {std::pair{0, false}, std::pair{1, true}, std::pair{4, true}}) {
        SCOPED_TRACE(draw);
        UnitGuest& g = guest();
        dine(g, 11);
        g.action.text_index = 2;
        seed_next_draw(draw_for(5, draw));
        tick(g);
        // Without a lamp table the wish to sit is only a complaint.
        EXPECT_EQ(g.action.text_index, sits ? 3 : 2);
        EXPECT_EQ(g.action.step, 21);
    }
}

TEST_F(DiningTest, WaitingStepsLookEvery5000MsAndGiveUpStrictlyAfterTheirLimits)
{
    // The table search waits for its poll; a room without tables fails it
    // and the dinner ends.
    UnitGuest& g = guest();
    dine(g, 22);
    g.poll_ms = game_sys.total_game_time;
    pass(4999);
    tick(g);
    EXPECT_EQ(g.action.step, 22) << "the poll is not due";
    pass(1);
    tick(g);
    EXPECT_EQ(g.action.step, 100);

    // Sitting down: 60000 ms, strictly; seated at the table's set, the
    // guest goes on.
    Item* table = make<ItemCoffeeTable>(add_def(14, 48, {}));
    Item* chair = make<Item>(add_def(11, 30, {}));
    ItemSet& set = *item_set_array.get(item_set_array.add_set_plain());
    set.set_item(0, table->number);
    set.set_item(1, chair->number);
    table->item_set = chair->item_set = set.number;
    for (const auto& [age, step] : {std::pair{60000u, 24}, std::pair{60001u, 100}}) {
        UnitGuest& h = guest();
        dine(h, 23);
        h.set_target_item(table->number);
        h.hands[2].item = chair->number;
        h.poll_ms = 0;
        pass(age);
        tick(h);
        EXPECT_EQ(h.action.step, step) << age;
        h.hands[2].item = 0;
    }

    // The food: cooked on request until 150000 ms, then the order is
    // given up and the dinner fails; the kitchen is slow below six staff.
    for (const int32_t staff : {5, 6}) {
        SCOPED_TRACE(staff);
        room->staff_count = staff;
        UnitGuest& k = guest();
        dine(k, 26);
        k.poll_ms = 0;
        pass(150000);
        tick(k);
        EXPECT_EQ(k.action.step, 26);
        pass(5001);
        tick(k);
        EXPECT_EQ(k.action.step, 100);
        bool slow = false;
        for (int32_t n = 1; k.linked_record(n); ++n)
            slow = slow || (k.linked_record(n)->type == 33 && k.linked_record(n)->value == staff);
        EXPECT_EQ(slow, staff < 6);
        OpinionList::clear();
    }
}

TEST_F(DiningTest, AMemberOutsideItsLeadersListTakesNoSeat)
{
    UnitGuest& lead = guest(8, 8);
    UnitGuest& mate = guest(9, 8);
    make_test_party(lead, {&mate});
    Item* table = make<ItemCoffeeTable>(add_def(14, 48, {}));
    dine(lead, 23);
    lead.set_target_item(table->number);
    dine(mate, 23);
    // In the list, the companion looks for its seat and waits for it.
    tick(mate);
    EXPECT_EQ(mate.member_index(), 1);
    EXPECT_EQ(mate.action.step, 23);
    // Left out of the list, it has member index -1 and no seat.
    lead.get_customer()->party->count = 0;
    ASSERT_EQ(mate.member_index(), -1);
    mate.poll_ms = 0;
    tick(mate);
    EXPECT_EQ(mate.action.step, 100);
}

TEST_F(DiningTest, TheLeaderPaysForTheMembersInItsRoomOnly)
{
    const int32_t per_guest = room->guest_charge(0);
    ASSERT_GT(per_guest, 0);
    for (const auto& [mate_x, payers] : {std::pair{9, 2}, std::pair{24, 1}}) {
        SCOPED_TRACE(mate_x);
        UnitGuest& lead = guest(8, 8);
        UnitGuest& mate = guest(mate_x, 8);
        make_test_party(lead, {&mate});
        dine(lead, 30);
        const int32_t before = lead.money;
        tick(lead);
        EXPECT_EQ(lead.money - before, payers * per_guest);
        EXPECT_EQ(lead.action.step, 31);
        clear_town_customers();
    }
}

TEST_F(DiningTest, ACompanionFollowsItsLeadersStep)
{
    UnitGuest& lead = guest(8, 8);
    UnitGuest& mate = guest(9, 8);
    make_test_party(lead, {&mate});
    dine(lead, 24);
    dine(mate, 24);
    mate.poll_ms = 0;
    tick(mate);
    EXPECT_EQ(mate.action.step, 24) << "the leader is not ahead";
    lead.action.step = 25;
    mate.poll_ms = 0;
    tick(mate);
    EXPECT_EQ(mate.action.step, 25);
    // A leader at its end fails the companion's next gate.
    lead.action.step = 100;
    mate.action.step = 29;
    tick(mate);
    EXPECT_EQ(mate.action.step, 100);
    // The leader's gate opens once the member has caught up.
    lead.action.step = 29;
    mate.action.step = 28;
    tick(lead);
    EXPECT_EQ(lead.action.step, 29);
    mate.action.step = 29;
    tick(lead);
    EXPECT_EQ(lead.action.step, 30);
}

TEST_F(DiningTest, EatingLastsOneToTwoMinutesAfterTheFirstBitePlusTheValue)
{
    Item* table = make<ItemCoffeeTable>(add_def(
        14, 48,
        {position(6, 1, -2 * cell, 0, -cell, cell), position(3, 2, -2 * cell, 0, -cell, cell)}));
    Item* chair = make<Item>(add_def(11, 30, {}));
    ItemSet& set = *item_set_array.get(item_set_array.add_set_plain());
    set.set_item(0, table->number);
    set.set_item(1, chair->number);
    table->item_set = chair->item_set = set.number;
    UnitGuest& g = guest(8, 10);
    g.hands[2].item = chair->number;
    ASSERT_EQ(dynamic_cast<ItemCoffeeTable*>(table)->place_of_unit(g.unit_number), 1);
    dine(g, 27, 3000);
    const uint32_t begun = game_sys.total_game_time;
    tick(g);
    const uint32_t eat = g.action.start_ms - begun;
    EXPECT_TRUE(eat == 60000 || eat == 80000 || eat == 100000 || eat == 120000) << eat;
    uint32_t reported = 0;
    for (uint32_t t = 0; t < 200000 && g.action.step == 27; t += 100) {
        pass(100);
        tick(g);
        if (g.action.step != 27)
            reported = game_sys.total_game_time - begun;
    }
    EXPECT_EQ(g.action.step, 28);
    // Checked after each pause of 4 to 8 s.
    EXPECT_GE(reported, eat + 3000);
    EXPECT_LE(reported, eat + 3000 + 8100);
}

TEST_F(DiningTest, APartyWithoutATableNotesTheSmallOrLargeTable)
{
    const unit_test::MissingTableNotes notes(tables, 3, {107, 110});
    std::set<int32_t> large;
    for (const auto& [size, draw] :
         {std::pair{1, 20000u}, std::pair{2, 20000u}, std::pair{3, 0u}, std::pair{3, 20000u}}) {
        SCOPED_TRACE(testing::Message() << size << " persons, draw " << draw);
        UnitGuest& lead = guest();
        give_test_customer(lead);
        for (int32_t k = 1; k < size; ++k)
            make_test_party(lead, {&guest(9 + k, 8)});
        dine(lead, 22);
        lead.poll_ms = 0;
        seed_next_draw(draw);
        tick(lead);
        EXPECT_EQ(lead.action.step, 100);
        const std::set<int32_t> noted = unit_test::MissingTableNotes::noted(lead);
        ASSERT_EQ(noted.size(), 1u);
        if (size < 3)
            EXPECT_EQ(*noted.begin(), 107);
        else
            large.insert(*noted.begin());
        clear_town_customers();
        OpinionList::clear();
    }
    EXPECT_EQ(large, (std::set<int32_t>{107, 110})) << "from three: either, by the draw";
}

} // namespace
