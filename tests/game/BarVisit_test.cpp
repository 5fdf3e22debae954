// A drink in a bar: the stool at a counter for a single guest, the table
// for a party and the opinions when none is free, the special animation
// at the counter, the drinking time, what follows the drink, the stool's
// pickable at the bill and the companion that follows its leader.
#include "MealStaff.h"
#include "MissingTableNotes.h"
#include "UnitHandFixture.h"

#include "activities/GuestActivityTable.h"
#include "firms/Opinion.h"
#include "firms/Staff.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDining.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"
#include "support/SharedRandomDraw.h"
#include "support/TestParty.h"
#include "support/TestUnits.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"
#include "units/UnitStaff.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace {

using unit_test::HandTest;

// Fixture for running single steps of the bar visit. A test furnishes the room with room_item or
// counter, sets a guest straight to a step with drink, fixes the random draw where it matters,
// calls tick once and reads the new step. In these tests step 100 is where the visit ends up when
// it fails.
class BarTest : public HandTest
{
public:
    RoomKind4* room = nullptr;
    Layout* layout = nullptr;

    void SetUp() override
    {
        HandTest::SetUp();
        // The reference cast throws std::bad_cast if add_room yields another room kind, so room is
        // never null inside a test.
        room = &dynamic_cast<RoomKind4&>(add_room(4, 4, 20, 20, 4));
        layout = layout_list.get(layout_list.add_new(4, 0));
        layout->price = 10;
        room->layout = layout->number;
        add_def(50, 414, {}); // a drink
        // Called on the class and not on a guest, so what it drops outlives each test's units. It
        // is cleared here and again in TearDown, so that neither an earlier test nor the next one
        // shares it.
        UnitGuest::forget_room_item_types();
    }
    void TearDown() override
    {
        UnitGuest::forget_room_item_types();
        item_set_array.clear();
        OpinionList::clear();
        task_res.unload();
        HandTest::TearDown();
    }
    UnitGuest& guest(int32_t cx = 8, int32_t cy = 8)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        // Written directly as 1, not taken from room->number as drink and room_item do.
        g.block.room = 1;
        return g;
    }
    // Starts the visit by the normal call, then overwrites the step, so a test can begin in the
    // middle without playing the earlier steps. Whatever those steps would have set, such as
    // target_item or the seat in hands[2], the test must fill in itself. A failed ASSERT here
    // leaves only this helper; the test goes on.
    void drink(UnitGuest& g, int32_t step, int32_t value = 0)
    {
        ASSERT_EQ(g.start_action(ACT_BAR_VISIT, room->number, value), 1);
        g.action.step = step;
        // The step counts as begun now and the poll time is zeroed, so no time from before the
        // jump carries over into it.
        g.step_start_ms = game_sys.total_game_time;
        g.poll_ms = 0;
    }
    static void tick(UnitGuest& g)
    {
        // Orders queued by the previous step are dropped first, so the guest is stepped as if
        // nothing were left to carry out.
        g.order_queue->destroy();
        g.activity_step();
    }
    static void pass(uint32_t ms) { game_sys.total_game_time += ms; }
    // The next random_range(1, 100) gives r.
    static void seed_range_draw(int32_t r)
    {
        // Maps 1..100 evenly onto the raw draws 0..32767, with 0.5 added to round to the nearest.
        // For r = 1 this is 0, for r = 3 it is 661.96 + 0.5, cut to 662, and for r = 100 it is
        // 32767. Only the next draw is set, so call it right before the step that draws.
        seed_next_draw(static_cast<uint32_t>((r - 1) * 32767.0 / 99.0 + 0.5));
    }
    template <class T>
    T* room_item(int32_t class_id, int32_t type_id, int32_t x, int32_t y,
                 std::vector<ItemInteract> spots = {})
    {
        T* it = make<T>(add_def(class_id, type_id, std::move(spots)), at(x), at(y));
        it->room = room->number;
        // Both corners are the same cell, so the item covers one cell whatever its type.
        it->set_rect_fields(x, y, x, y);
        add_test_room_item(*room, it->number);
        return it;
    }
    // A counter with two stools in its set.
    std::vector<Item*> counter()
    {
        // Braces evaluate from left to right, so index 0 is the counter and 1 and 2 are the
        // stools; the tests rely on these indexes.
        std::vector<Item*> v{room_item<Item>(1, 40, 12, 12), room_item<Item>(2, 41, 12, 13),
                             room_item<Item>(2, 41, 13, 13)};
        unit_test::into_item_set(v);
        return v;
    }
    std::set<int32_t> opinions_of(const UnitGuest& g) const
    {
        std::set<int32_t> types;
        for (int32_t n = 1; g.linked_record(n); ++n)
            types.insert(g.linked_record(n)->type);
        return types;
    }
};

TEST_F(BarTest, ASingleGuestTakesAStoolOfTheCounterAndATableOnlyWithoutAFreeOne)
{
    const std::vector<Item*> c = counter();
    std::set<int32_t> stools;
    for (int32_t k = 0; k < 2; ++k) {
        // The first guest is not removed before the second comes, so its stool stays taken. The
        // guest that follows the loop depends on this too.
        UnitGuest& g = guest(8 + k, 8);
        drink(g, 4);
        tick(g);
        EXPECT_EQ(g.action.step, 5);
        EXPECT_TRUE(g.target_item == c[1]->number || g.target_item == c[2]->number);
        stools.insert(g.target_item);
    }
    EXPECT_EQ(stools.size(), 2u) << "a taken stool is not given again";
    // Both stools taken and no table: the guest leaves.
    UnitGuest& late = guest(10, 10);
    drink(late, 4);
    tick(late);
    EXPECT_EQ(late.action.step, 100);
    EXPECT_EQ(late.target_item, 0);
    // Sitting without a stool fails.
    UnitGuest& none = guest(11, 10);
    // The jump to step 5 skips the search at step 4, so target_item is still unset.
    drink(none, 5);
    tick(none);
    EXPECT_EQ(none.action.step, 100);
}

TEST_F(BarTest, WithoutACounterOrTableEveryPartySizeLeaves)
{
    const unit_test::MissingTableNotes notes(tables, 4, {109, 110});
    std::set<int32_t> large;
    // Parties of two and three run with both a low and a high raw draw. Two must give 109 both
    // times, while three must give a different opinion for each draw, which is why large is
    // collected over the whole loop.
    for (const auto& [size, draw] : {std::pair{1, 0u}, std::pair{2, 0u}, std::pair{2, 20000u},
                                     std::pair{3, 0u}, std::pair{3, 20000u}}) {
        SCOPED_TRACE(testing::Message() << size << " persons, draw " << draw);
        UnitGuest& lead = guest(8, 8);
        give_test_customer(lead);
        for (int32_t k = 1; k < size; ++k)
            make_test_party(lead, {&guest(9 + k, 8)});
        drink(lead, 4);
        // Seeded after the party and the visit are set up, so that a draw made by the setup cannot
        // use it up.
        seed_next_draw(draw);
        tick(lead);
        EXPECT_EQ(lead.action.step, 100);
        EXPECT_EQ(lead.target_item, 0);
        const std::set<int32_t> noted = unit_test::MissingTableNotes::noted(lead);
        if (size == 1) {
            EXPECT_TRUE(noted.empty()) << "a guest on its own notes no table";
        } else if (size == 2) {
            EXPECT_EQ(noted, std::set<int32_t>{109});
        } else {
            ASSERT_EQ(noted.size(), 1u);
            large.insert(*noted.begin());
        }
        // Customers and opinions are emptied after each case; otherwise the next lead could be
        // seen with an old party or old notes.
        clear_town_customers();
        OpinionList::clear();
    }
    EXPECT_EQ(large, (std::set<int32_t>{109, 110})) << "a party of three: either, by the draw";
}

TEST_F(BarTest, APartyTakesATableWithEnoughSeatsAndLeavesTheCounterAlone)
{
    // The free stools are there as a temptation: without them the test could not show that a party
    // passes the counter by.
    counter();
    Item* table = room_item<ItemDiningTable>(14, 47, 16, 16);
    unit_test::into_item_set(
        {table, room_item<Item>(11, 30, 16, 17), room_item<Item>(11, 30, 17, 16)});
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(9, 9);
    make_test_party(lead, {&mate});
    drink(lead, 4);
    tick(lead);
    EXPECT_EQ(lead.action.step, 5);
    EXPECT_EQ(lead.target_item, table->number);
    // Its companion takes the leader's place once the leader is past it.
    drink(mate, 4);
    tick(mate);
    EXPECT_EQ(mate.action.step, 5);
}

TEST_F(BarTest, TheSpecialAnimationPlaysOnlyAtTheCounterAtTwoInAHundred)
{
    const std::vector<Item*> c = counter();
    Item* table = room_item<Item>(14, 47, 16, 16);
    Item* chair = room_item<Item>(11, 30, 16, 17);
    unit_test::into_item_set({table, chair});
    // Draws 1 and 2 on a stool must trigger it and 3 must not, which pins the limit at two. The
    // chair gets the winning draw 1 and still must not, so the seat's set matters as well as the
    // draw.
    for (const auto& [seat, draw, special] :
         {std::tuple{c[1], 1, true}, std::tuple{c[1], 2, true}, std::tuple{c[1], 3, false},
          std::tuple{chair, 1, false}}) {
        UnitGuest& g = guest();
        g.hands[2].item = seat->number;
        drink(g, 8);
        // 77 is a marker: the special animation resets the wait to 0, so a value that is no longer
        // 77 but 0 tells that it was chosen. The step stays 8 in both cases.
        g.action.wait_until_ms = 77;
        seed_range_draw(draw);
        tick(g);
        EXPECT_EQ(g.action.wait_until_ms == 0, special) << draw;
        EXPECT_EQ(g.action.step, 8);
        // The seat was written into the hand by the test, not taken by sitting down, so the test
        // also takes it out again.
        g.hands[2].item = 0;
    }
}

TEST_F(BarTest, DrinkingLastsThreeToSixTimes20000MsPlusTheValueWithPausesBetweenUses)
{
    Item* table = room_item<ItemDiningTable>(
        14, 47, 10, 10,
        {position(6, 1, -2 * cell, 0, -cell, cell), position(3, 2, -2 * cell, 0, -cell, cell)});
    Item* chair = room_item<Item>(11, 30, 8, 10);
    unit_test::into_item_set({table, chair});
    UnitGuest& g = guest(8, 10);
    g.hands[2].item = chair->number;
    // Checks the setup: the guest must stand within the table's first place, or the drinking step
    // would not find it at the table.
    ASSERT_EQ(dynamic_cast<ItemDiningTable*>(table)->place_of_unit_type(g.unit_number, 6), 1);
    drink(g, 8, 5000);
    const uint32_t begun = game_sys.total_game_time;
    tick(g);
    // After the first tick start_ms lies in the future: it holds the end of the drawn time,
    // without the 5000 passed as the value.
    const uint32_t lasts = g.action.start_ms - begun;
    EXPECT_TRUE(lasts == 60000 || lasts == 80000 || lasts == 100000 || lasts == 120000) << lasts;
    uint32_t reported = 0;
    // The limit of 200000 ms is well above the longest case, 120000 + 5000 + 8100 = 133100. If the
    // step never changes, reported stays 0 and the checks below fail instead of the loop running
    // on.
    for (uint32_t t = 0; t < 200000 && g.action.step == 8; t += 100) {
        pass(100);
        tick(g);
        if (g.action.step != 8)
            reported = game_sys.total_game_time - begun;
    }
    EXPECT_EQ(g.action.step, 9);
    // With a drawn time of 60000 the end must be seen between 65000 and 73100 ms.
    EXPECT_GE(reported, lasts + 5000);
    EXPECT_LE(reported, lasts + 5000 + 8100);
    g.hands[2].item = 0;
}

TEST_F(BarTest, WhatFollowsTheDrinkIsDrawnByTheBandsOfTheGuestsRole)
{
    // The task table is filled by hand with a row for each activity number. The use limit of 9999
    // keeps an activity from being refused as used up, so the draw alone decides.
    task_res.loaded = 1;
    for (int32_t n = 1; n <= activity_numbers; ++n)
        reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0))->max_uses = 9999;
    struct Case
    {
        bool leader;
        int32_t r;
        int32_t kind; // the activity started, 0 none (13 at 15)
    };
    // Neighbouring draws mark the edges of the bands: a guest without a party changes from pool at
    // 10 to the type 35 item at 11, a leader from pool at 20 to snooker at 21. Snooker appears
    // only among the leader's cases.
    const Case cases[] = {{false, 10, ACT_PLAY_POOL},        {false, 11, ACT_PLAY_TYPE35_ITEM},
                          {false, 40, ACT_PLAY_TYPE35_ITEM}, {false, 71, 0},
                          {true, 20, ACT_PLAY_POOL},         {true, 21, ACT_PLAY_SNOOKER},
                          {true, 41, ACT_PLAY_TYPE35_ITEM},  {true, 81, 0}};
    for (const Case& c : cases) {
        // Leaders are shown with 1000 added, so a failure at 1020 means a leader with draw 20.
        SCOPED_TRACE(c.r + (c.leader ? 1000 : 0));
        UnitGuest& g = guest();
        if (c.leader)
            make_test_party(g, {&guest(9, 9)});
        drink(g, 14);
        seed_range_draw(c.r);
        g.activity_step();
        if (c.kind == 0) {
            EXPECT_EQ(g.action.kind, ACT_BAR_VISIT);
            EXPECT_EQ(g.action.step, 15);
        } else {
            EXPECT_EQ(g.action.kind, c.kind);
            // The new activity is put on top of the bar visit, which must remain underneath for
            // the guest to return to.
            EXPECT_TRUE(g.has_action(ACT_BAR_VISIT));
        }
        clear_town_customers();
    }
}

TEST_F(BarTest, ACompanionFollowsItsLeaderIntoPoolOrSnookerAndFailsWithoutItsLeader)
{
    task_res.loaded = 1;
    for (int32_t n = 1; n <= activity_numbers; ++n)
        reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0))->max_uses = 9999;
    for (const int32_t game : {ACT_PLAY_POOL, ACT_PLAY_SNOOKER}) {
        UnitGuest& lead = guest();
        UnitGuest& mate = guest(9, 9);
        make_test_party(lead, {&mate});
        drink(lead, 14);
        // The leader's value of 30 is there to differ from the companion's 0 below: the companion
        // takes over the kind of game but not the value.
        ASSERT_EQ(lead.start_action(game, room->number, 30), 1);
        drink(mate, 14);
        mate.activity_step();
        EXPECT_EQ(mate.action.kind, game);
        EXPECT_EQ(mate.action.value, 0);
        clear_town_customers();
    }
    // A leader that waits at 13 keeps the companion waiting; one that left
    // the bar fails it instead of leaving it waiting for ever.
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(9, 9);
    make_test_party(lead, {&mate});
    drink(lead, 11);
    drink(mate, 14);
    mate.activity_step();
    EXPECT_EQ(mate.action.step, 14);
    lead.end_all_actions();
    mate.activity_step();
    EXPECT_EQ(mate.action.step, 100);
}

// Two separate checks: first the payment at step 11, then a companion missing from its party's
// list at step 5.
TEST_F(BarTest, ASingleGuestPaysTheChargeOnceAndAMemberOutsideTheListTakesNoSeat)
{
    const std::vector<Item*> c = counter();
    UnitGuest& g = guest();
    g.set_target_item(c[1]->number);
    g.hands[2].item = c[1]->number;
    drink(g, 11);
    const int32_t before = g.money;
    tick(g);
    EXPECT_EQ(g.action.step, 12);
    // money rises by the charge when the guest pays, so the difference is taken as after minus
    // before.
    EXPECT_EQ(g.money - before, room->guest_charge(0));
    g.hands[2].item = 0;

    Item* table = room_item<ItemDiningTable>(14, 47, 16, 16);
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(9, 8);
    make_test_party(lead, {&mate});
    drink(lead, 5);
    lead.set_target_item(table->number);
    // Emptying the list through the leader's customer leaves the companion tied to the party but
    // without an index in it, hence the -1.
    lead.get_customer()->party->count = 0;
    ASSERT_EQ(mate.member_index(), -1);
    drink(mate, 5);
    tick(mate);
    EXPECT_EQ(mate.action.step, 100);
}

TEST_F(BarTest, TheCounterStaffThatServedIsTheOneTheGuestJudges)
{
    // The counter with its stool, and its staff member behind it; its staff
    // record's number is not its unit number.
    ItemClass1* bar = room_item<ItemClass1>(
        1, 40, 10, 10,
        {position(18, 1, -16, 48, 16, 80), position(29, 2, -112, -16, -80, 16),
         position(29, 5, 48, -16, 80, 16), position(29, 7, 80, -16, 112, 16)});
    Item* stool = room_item<Item>(2, 41, 7, 11);
    unit_test::into_item_set({bar, stool});
    Unit& staff_unit = add_test_unit_of_class(8);
    auto& server = dynamic_cast<UnitClass8&>(staff_unit);
    server.set_position(at(3), at(3), floor->position.z);
    server.set_floor_index(floor->number);
    server.set_state(Unit::state_idle, 1, -1);
    // The link is needed in both directions: the counter lists the unit number here, and the unit
    // names the counter through set_work_item.
    bar->staff[0] = {server.unit_number, 1};
    bar->staff_count = 1;
    server.set_work_item(bar->number);
    // The first two records are only fillers that push the third number away from the unit number.
    // Were the two equal, mixing them up would go unnoticed.
    staff_list.add_new(50.0f, 'M');
    staff_list.add_new(50.0f, 'M');
    const int32_t record = staff_list.add_new(50.0f, 'M');
    staff_list.get(record)->skill = 50.0f;
    server.staff_record = record;
    ASSERT_NE(record, server.unit_number);
    // Nothing to pay for: every judgement passes and lifts the impression.
    layout->price = 0;
    layout->add_room_number(room->number);

    UnitGuest& g = guest(7, 10);
    g.hands[2].item = stool->number;
    g.set_target_item(stool->number);
    drink(g, 7);
    tick(g);
    ASSERT_TRUE(bar->has_member(g.unit_number)) << "the drink is asked for at the counter";
    EXPECT_EQ(server.process(), 0);
    ASSERT_EQ(server.action.kind, 1);
    // Nothing in this test carries out the server's orders, so each pass clears the queue and the
    // current order before the next step. The bound of 8 stops the loop if serving never finishes.
    for (int32_t k = 0; k < 8 && server.action.kind == 1; ++k) {
        server.activity_step();
        server.order_queue->orders.clear(1);
        server.order_queue->current.type = 0;
        floor->move_unit_footprint(server.unit_number, 7, 10);
    }
    ASSERT_EQ(g.served, 1);
    EXPECT_EQ(g.served_by, server.unit_number);

    const float before = layout->impression;
    pass(3000);
    tick(g);
    EXPECT_EQ(g.action.step, 8);
    EXPECT_EQ(g.served_by, 0);
    // The expected rise is 0.3 * 50 / 10 = 1.5.
    EXPECT_FLOAT_EQ(layout->impression - before, 0.3f * 50.0f / 10.0f) << "the server was judged";

    // A server that no longer names a staff unit is not judged.
    Unit& plain = unit_on_cell(3, 4);
    // One number belongs to a unit that is not staff, the other is a made-up one. Served is set by
    // hand, so step 7 ends without a server at work, and the impression must not move.
    for (const int32_t named : {plain.unit_number, 999}) {
        SCOPED_TRACE(named);
        drink(g, 7);
        g.served = 1;
        g.served_by = named;
        const float was = layout->impression;
        tick(g);
        EXPECT_EQ(g.action.step, 8);
        EXPECT_EQ(g.served_by, 0);
        EXPECT_FLOAT_EQ(layout->impression, was);
    }
    g.hands[2].item = 0;
    g.set_target_item(0);
    // The fixture's own TearDown does not empty the staff list.
    staff_list.clear();
}

TEST_F(BarTest, TheBillTakesTheGuestsServedItemOffTheCounter)
{
    // The counter's first seat place (position 5, pickable slot 1) lies on
    // the guest's cell, two cells to its left; its glass is served.
    const int32_t glass = add_def(0, 0, {});
    // Four filler places come first so that the seat place is the fifth, as positions count from
    // 1.
    std::vector<ItemInteract> places(4, position(18, 1, 0, cell, cell, 2 * cell));
    places.push_back(position(0, ItemClass1::seat_group, -2 * cell - 16, -16, -cell - 16, 16));
    const int32_t def = add_def(1, 2, places);
    std::vector<ItemPickable> glasses(1, ItemPickable{0, glass, 0.0f, 0.0f, 0.0f});
    item_res.row(def)->pickable_count = 1;
    // Only the pointer is stored, so glasses must not be resized while the counter is in use, and
    // its size must match pickable_count.
    item_res.parts_for(def).pickables = glasses.data();
    // Made directly because room_item would add a definition of its own, without the pickable set
    // up above.
    auto* bar = make<ItemClass1>(def, at(10), at(10));
    bar->room = room->number;
    add_test_room_item(*room, bar->number);
    Item* stool = room_item<Item>(2, 41, 8, 11);
    unit_test::into_item_set({bar, stool});
    bar->itempick_set(1, glass);
    // Proves that the glass is there beforehand, so its absence after the tick is the work of the
    // bill.
    ASSERT_TRUE(bar->itempick_present(1));

    UnitGuest& g = guest(8, 10);
    g.set_target_item(stool->number);
    g.hands[2].item = stool->number;
    drink(g, 11);
    tick(g);
    EXPECT_EQ(g.action.step, 12);
    EXPECT_FALSE(bar->itempick_present(1)) << "the glass is taken away";
    g.hands[2].item = 0;
}

} // namespace
