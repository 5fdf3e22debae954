// A meal in a restaurant: the whole road of a guest at a self-service
// menu, the waiting limits, the missing table, the party that keeps in
// step with its leader, the meal's length, the tasting, the bill and the
// one message about a restaurant without a cash desk.
#include "MealStaff.h"
#include "MissingTableNotes.h"
#include "UnitHandFixture.h"

#include "activities/GuestActivityTable.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "flow/FlowTables.h"
#include "flow/MessageInbox.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "items/ItemDining.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"
#include "support/SharedRandomDraw.h"
#include "support/TestParty.h"
#include "units/OrderQueue.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "en2d/DialogResSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

using unit_test::HandTest;

// Fixture for meals in one restaurant room, with cells from (4, 4) to (20, 20). A test furnishes
// the room, sets a guest on a meal step with eat, moves the clock with pass and runs single steps
// with tick. No unit moves and no staff work by themselves, so whatever a step waits for, such as
// a chair, food or a bill, has to be put into the guest's fields by the test or its helpers.
class RestaurantTest : public HandTest
{
public:
    RoomKind2* room = nullptr;
    Layout* layout = nullptr;
    // Both this and the chair stay null until table_for_one has run, which furnish does last. A
    // test that builds its own table leaves them null.
    ItemRestaurantTable* table = nullptr;
    Item* chair = nullptr;

    // The base set-up comes first, because the room is added to the world it builds. The room
    // refers to its layout by number, and the bill, the ratings and the firm's income in the tests
    // go through that layout.
    void SetUp() override
    {
        HandTest::SetUp();
        room = &dynamic_cast<RoomKind2&>(add_room(4, 4, 20, 20, 2));
        layout = layout_list.get(layout_list.add_new(2, 0));
        layout->price = 10;
        room->layout = layout->number;
    }
    // Item sets and opinions live in global lists, so they are emptied here, or the next test
    // would start with this one's entries.
    void TearDown() override
    {
        item_set_array.clear();
        OpinionList::clear();
        HandTest::TearDown();
    }
    // The default cell (8, 10) is the cell of the chair from table_for_one, so a guest made
    // without arguments already stands at its seat. The cast is to a reference and throws if the
    // unit is no guest.
    UnitGuest& guest(int32_t cx = 8, int32_t cy = 10)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        g.block.room = 1;
        return g;
    }
    // Starts a real meal and then jumps straight to the given step. The step's start is set to the
    // present, so a waiting limit counts from this call and not from an earlier step. The
    // assertion inside returns from this helper only: after a failure the calling test still runs
    // on.
    void eat(UnitGuest& g, int32_t step)
    {
        ASSERT_EQ(g.start_action(ACT_RESTAURANT_MEAL, room->number, 0), 1);
        g.action.step = step;
        g.step_start_ms = game_sys.total_game_time;
        g.poll_ms = 0;
    }
    // Emptying the order queue first makes walks and animations count as finished, so the activity
    // step is not held up by them. Orders that the step itself gives stay in the queue until the
    // next tick.
    static void tick(UnitGuest& g)
    {
        g.order_queue->destroy();
        g.activity_step();
    }
    // Moves only the millisecond clock that the waiting limits use. The game clock's day and
    // minute stay as they are, and no unit is run.
    static void pass(uint32_t ms) { game_sys.total_game_time += ms; }
    // Makes a new definition for each call, so two items of equal class and type still have
    // different definitions. The item gets the room's number and the room gets the item's: both
    // directions are needed for it to count as the room's furniture. Its rectangle is the single
    // cell (x, y).
    template <class T>
    T* room_item(int32_t class_id, int32_t type_id, int32_t x, int32_t y,
                 std::vector<ItemInteract> spots = {})
    {
        T* it = make<T>(add_def(class_id, type_id, std::move(spots)), at(x), at(y));
        it->room = room->number;
        it->set_rect_fields(x, y, x, y);
        add_test_room_item(*room, it->number);
        return it;
    }
    // A table for one with its chair beside it at (8, 10).
    void table_for_one()
    {
        // Both spots have the same rectangle to the left of the table, on the side where the chair
        // stands.
        table = room_item<ItemRestaurantTable>(
            14, 46, 10, 10,
            {position(5, 1, -2 * cell, 0, -cell, cell), position(7, 2, -2 * cell, 0, -cell, cell)});
        chair = room_item<Item>(11, 30, 8, 10);
        // The set is what joins the chair to the table. A further chair must be entered in the
        // same set to make the table larger, as the party test does.
        unit_test::into_item_set({table, chair});
    }
    // The reception, the kitchen's serving area and station, one table.
    void furnish()
    {
        room_item<Item>(39, 60, 6, 6);
        add_area(*room, 1, 16, 16, 18, 18, 17);
        // The item is tied to area 1, the number under which the kitchen area was just added.
        room_item<Item>(30, 70, 17, 17)->room_area = 1;
        room_item<Item>(30, 82, 18, 18);
        table_for_one();
    }
    std::set<int32_t> opinions_of(const UnitGuest& g) const
    {
        std::set<int32_t> types;
        for (int32_t n = 1; g.linked_record(n); ++n)
            types.insert(g.linked_record(n)->type);
        return types;
    }
};

TEST_F(RestaurantTest, ASingleGuestAtTheSelfServiceMenuFetchesItsFoodAndNeverOrders)
{
    furnish();
    room_item<Item>(30, 270, 12, 6);
    room_item<Item>(10, 90, 6, 8); // the cash desk
    // This cuisine leads to steps 41 to 43, where the guest gets its own food. With cuisine 1,
    // used in the served test, the road goes through the ordering steps 31 and 32 instead.
    room->cuisine = 5;
    UnitGuest& g = guest();
    town_customer(1, give_test_customer(g))->daily_budget = 50000;
    ASSERT_EQ(g.start_action(ACT_RESTAURANT_MEAL, room->number, 0), 1);
    std::vector<int32_t> steps{g.action.step};
    bool ordered = false;
    for (int32_t t = 0; t < 400 && g.action.kind == ACT_RESTAURANT_MEAL; ++t) {
        // The world's share: the chair taken, the food fetched and put
        // down, the bill brought.
        if (g.action.step == 23)
            g.hands[2].item = chair->number;
        unit_test::self_service_share(g, g);
        // Looked at in every turn and kept, since an order task could have come and gone before
        // the loop ends.
        ordered = ordered || room->has_task1_for(g.unit_number);
        pass(3000);
        tick(g);
        // The step belongs to the meal only while the action is still the meal, so the kind is
        // checked again after the tick, which may have ended it.
        if (g.action.kind == ACT_RESTAURANT_MEAL && g.action.step != steps.back())
            steps.push_back(g.action.step);
    }
    EXPECT_EQ(steps,
              (std::vector<int32_t>{1, 2, 21, 22, 23, 24, 41, 42, 43, 51, 52, 53, 54, 61, 100}));
    EXPECT_FALSE(ordered);
    EXPECT_NE(g.action.kind, ACT_RESTAURANT_MEAL) << "the meal is over";
    EXPECT_EQ(g.target_item, 0) << "the table is let go";
    const int32_t served = layout->daily_uses[0];
    EXPECT_EQ(served, 1);
    EXPECT_GT(g.money, 0) << "the bill is paid at the cash desk";
    g.hands[2].item = 0;
}

TEST_F(RestaurantTest, APartyOfThreeEatsInStepWithItsLeaderAndTheFirmGetsTheBill)
{
    furnish();
    // Two more chairs: a table for three.
    for (const int32_t y : {9, 11}) {
        Item* more = room_item<Item>(11, 30, 10, y);
        // The table and its first chair are already in the set, so the new chairs go in at 2 and
        // 3. Each chair also gets the set's number, which makes the link hold from both sides.
        item_set_array.get(table->item_set)->set_item(y == 9 ? 2 : 3, more->number);
        more->item_set = table->item_set;
    }
    room_item<Item>(30, 270, 12, 6);
    room_item<Item>(10, 90, 6, 8);
    room->cuisine = 5;
    UnitGuest& lead = guest();
    UnitGuest& a = guest();
    UnitGuest& b = guest();
    make_test_party(lead, {&a, &b});
    // Only the leader is given a budget, as it pays the whole bill.
    lead.get_customer()->daily_budget = 90000;
    std::vector<UnitGuest*> party{&lead, &a, &b};
    layout->firm = firm->number;
    for (UnitGuest* g : party) {
        g->firm = firm->number;
        ASSERT_EQ(g->start_action(ACT_RESTAURANT_MEAL, room->number, 0), 1);
    }
    const float income = firm->total[0];
    std::vector<std::vector<int32_t>> steps(3);
    for (int32_t t = 0; t < 600; ++t) {
        // The clock moves once for the whole party, then the leader and both companions are ticked
        // in that order. A companion therefore sees its leader's new step within the same turn.
        pass(1000);
        for (size_t i = 0; i < party.size(); ++i) {
            UnitGuest& g = *party[i];
            if (g.action.kind != ACT_RESTAURANT_MEAL)
                continue;
            if (g.action.step == 23)
                g.hands[2].item = chair->number;
            unit_test::self_service_share(g, lead);
            tick(g);
            if (g.action.kind == ACT_RESTAURANT_MEAL &&
                (steps[i].empty() || steps[i].back() != g.action.step))
                steps[i].push_back(g.action.step);
        }
    }
    const std::vector<int32_t> road{23, 24, 41, 42, 43, 51, 52, 53, 54, 61, 100};
    for (size_t i = 0; i < party.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(steps[i]));
        ASSERT_GE(steps[i].size(), road.size());
        // Only the last eleven steps are compared, from taking the seat onwards, because what
        // comes before step 23 is not required to be the same for leader and companions. The size
        // check above keeps the start iterator inside the vector.
        EXPECT_EQ(
            std::vector<int32_t>(steps[i].end() - static_cast<long>(road.size()), steps[i].end()),
            road);
        EXPECT_NE(party[i]->action.kind, ACT_RESTAURANT_MEAL);
        EXPECT_EQ(party[i]->target_item, 0);
        party[i]->hands[2].item = 0;
    }
    // The companions' charges appear in the leader's money alone, and the firm's income rises by
    // that same sum, so nobody is billed twice.
    EXPECT_EQ(lead.money, 3 * room->guest_charge(0)) << "the leader pays for three";
    EXPECT_EQ(a.money + b.money, 0);
    EXPECT_FLOAT_EQ(firm->total[0] - income, static_cast<float>(lead.money));
}

TEST_F(RestaurantTest, WaitingStepsGiveUpStrictlyAfterTheirLimits)
{
    furnish();
    room->cuisine = 1;
    struct Case
    {
        int32_t step;
        uint32_t limit;
    };
    // Each limit is tried at its exact value and one millisecond later. Step 23, for example, must
    // still be going at 180000 and has given up at 180001, so a comparison that includes the limit
    // would fail here.
    for (const Case c : {Case{23, 180000}, Case{24, 180000}, Case{31, 60000}, Case{32, 150000},
                         Case{42, 60000}, Case{54, 60000}}) {
        for (const uint32_t age : {c.limit, c.limit + 1}) {
            SCOPED_TRACE(testing::Message() << c.step << " after " << age);
            UnitGuest& g = guest();
            eat(g, c.step);
            g.set_target_item(table->number);
            // Step 32 comes after the guest has sat down, so it gets its chair in hand and the
            // elapsed time is left as the reason for giving up.
            if (c.step == 32)
                g.hands[2].item = chair->number;
            pass(age);
            tick(g);
            // At the limit the guest may stay or move on to another step; the only thing ruled out
            // is step 100, the way out.
            if (age == c.limit)
                EXPECT_NE(g.action.step, 100);
            else
                EXPECT_EQ(g.action.step, 100);
            g.hands[2].item = 0;
            // The only table is let go before the next round's new guest takes it.
            g.set_target_item(0);
            g.end_all_actions();
        }
    }
}

TEST_F(RestaurantTest, APartyWithoutATableOfItsSizeLeaves)
{
    room_item<Item>(39, 60, 6, 6);
    add_area(*room, 1, 16, 16, 18, 18, 17);
    room_item<Item>(30, 70, 17, 17)->room_area = 1;
    room_item<Item>(30, 82, 18, 18);
    const unit_test::MissingTableNotes notes(tables, 2, {105, 106});
    std::set<int32_t> large;
    // A pair must give note 105 under both draws. For a party of three the two draws must between
    // them give 105 and 106, which the set collects and the last check compares.
    for (const auto& [size, draw] :
         {std::pair{2, 12345u}, std::pair{2, 0u}, std::pair{3, 0u}, std::pair{3, 20000u}}) {
        SCOPED_TRACE(testing::Message() << size << " persons, draw " << draw);
        UnitGuest& lead = guest();
        for (int32_t k = 1; k < size; ++k)
            make_test_party(lead, {&guest(9 + k, 8)});
        eat(lead, 22);
        // Seeded directly before the tick, so that no other use of the shared random numbers can
        // take the draw first.
        seed_next_draw(draw);
        tick(lead);
        EXPECT_EQ(lead.action.step, 100);
        EXPECT_EQ(lead.target_item, 0);
        const std::set<int32_t> missing = unit_test::MissingTableNotes::noted(lead);
        ASSERT_EQ(missing.size(), 1u);
        if (size == 2)
            EXPECT_EQ(*missing.begin(), 105);
        else
            large.insert(*missing.begin());
        // The next case must start without this party's customers and opinions, or old notes could
        // be counted with its own.
        clear_town_customers();
        OpinionList::clear();
    }
    EXPECT_EQ(large, (std::set<int32_t>{105, 106})) << "a party of three: either, by the draw";
}

TEST_F(RestaurantTest, TheLeaderPaysForItselfAndTheMembersInItsRoomOnly)
{
    furnish();
    room_item<Item>(10, 90, 6, 8); // the cash desk
    UnitGuest& lead = guest();
    UnitGuest& near = guest(9, 9);
    UnitGuest& away = guest(30, 30);
    make_test_party(lead, {&near, &away});
    // Cell (30, 30) lies outside the room. This confirms the premise that the third member is away
    // before the bill is worked out.
    ASSERT_EQ(away.room_at_position(), 0);
    eat(lead, 54);
    // Stands for the bill having been brought, which is what step 54 waits for.
    lead.served = 1;
    const int32_t before = lead.money;
    tick(lead);
    EXPECT_EQ(lead.action.step, 61);
    // Two charges for the leader and the member beside it, while the daily counter below still
    // rises by three: the bill goes by who is present, the counter by the party's size.
    EXPECT_EQ(lead.money - before, 2 * room->guest_charge(0));
    EXPECT_EQ(near.money, 0);
    const int32_t served = layout->daily_uses[0];
    EXPECT_EQ(served, 3) << "the counter takes the party's person count";
}

TEST_F(RestaurantTest, LeaderAndCompanionFailWhenTheOtherIsGone)
{
    furnish();
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(9, 9);
    make_test_party(lead, {&mate});
    // The companion already ended its meal: the leader's next gate fails.
    eat(lead, 53);
    eat(mate, 100);
    tick(lead);
    EXPECT_EQ(lead.action.step, 100);
    // A companion waits for its leader, and fails once the leader is gone.
    eat(lead, 53);
    eat(mate, 53);
    tick(mate);
    // With the leader still on the same step the companion just waits; its tick neither advances
    // nor fails it.
    EXPECT_EQ(mate.action.step, 53);
    lead.end_all_actions();
    tick(mate);
    EXPECT_EQ(mate.action.step, 100);
    // A member outside its leader's list takes no seat.
    eat(lead, 24);
    lead.set_target_item(table->number);
    // Emptying the list leaves the companion with a leader but no place in the party, so its index
    // is -1. The leader keeps its table, so a missing table is not what turns the companion away.
    lead.get_customer()->party->count = 0;
    ASSERT_EQ(mate.member_index(), -1);
    eat(mate, 23);
    tick(mate);
    EXPECT_EQ(mate.action.step, 100);
}

TEST_F(RestaurantTest, TheMealLasts15To25GameMinutes)
{
    furnish();
    std::set<int32_t> durations;
    UnitGuest& g = guest();
    // At 2500 ms to a game minute, 15 minutes are 37500 ms and 25 are 62500 ms, with eleven
    // whole-minute lengths in all. If they are equally likely, 200 rounds miss one of the two ends
    // with a chance of about one in a hundred million.
    for (int32_t k = 0; k < 200; ++k) {
        g.hands[2].item = chair->number;
        eat(g, 51);
        g.activity_step();
        ASSERT_EQ(g.action.step, 52);
        // The queue is emptied at the end of each round, so the single order found here is the
        // meal that this step has just given.
        ASSERT_EQ(g.order_queue->count(), 1);
        durations.insert(int32_t{g.order_queue->get(1)->p[5]});
        g.hands[2].item = 0;
        g.end_all_actions();
        g.order_queue->destroy();
    }
    const int32_t shortest = *durations.begin(), longest = *durations.rbegin();
    EXPECT_EQ(shortest, 37500);
    EXPECT_EQ(longest, 62500);
    for (const int32_t d : durations)
        EXPECT_EQ(d % 2500, 0) << d;
}

TEST_F(RestaurantTest, TastingReactsOnlyAtAGoodOrPoorServiceLevel)
{
    furnish();
    // The two reactions are scripts known by their codes. Their numbers are kept to recognise
    // which one the guest was told to play.
    const int32_t like = script("Code TestReLikeFood InteractionStageBegin "
                                "UnitAnimation Sit InteractionStageEnd");
    const int32_t dislike = script("Code TestReNotLikeFood InteractionStageBegin "
                                   "UnitAnimation Sit InteractionStageEnd");
    // The layout rating of the bare room is the low end of the draw: v lies
    // within 0..r + 10 <= 20.
    const float low = room->layout_rating();
    ASSERT_LE(low, 10.0f);
    UnitGuest& g = guest();
    // Runs step 52 once at the given service level and returns the script number of the order it
    // gave, or 0 when the guest showed no reaction. It is the room's rating that decides the range
    // of the draw, so the rating must be set before the call.
    auto taste = [&](int32_t level) {
        room->service_level = level;
        eat(g, 52);
        g.activity_step();
        EXPECT_EQ(g.action.step, 53);
        const int32_t played =
            g.order_queue->count() == 1 ? int32_t{g.order_queue->get(1)->p[2]} : 0;
        g.end_all_actions();
        g.order_queue->destroy();
        return played;
    };
    // Repeated because v is drawn anew each time: the result must hold over the whole range and
    // not for one lucky value.
    for (int32_t k = 0; k < 10; ++k) {
        EXPECT_EQ(taste(5), 0) << "a good level, a poor room";
        EXPECT_EQ(taste(4), dislike);
    }
    // A spacious room of the best items rates 60: v lies within 50..70.
    layout->width = layout->height = 30;
    const int32_t best = add_def(30, 99, {});
    item_res.row(best)->quality = 100;
    layout->add_item_number(make<Item>(best, at(12), at(12))->number);
    // The rating is computed from the layout's size and items, so changing the layout is enough.
    // The premise is asserted, as the range 50..70 depends on it.
    ASSERT_FLOAT_EQ(room->layout_rating(), 60.0f);
    for (int32_t k = 0; k < 10; ++k) {
        EXPECT_EQ(taste(5), like);
        EXPECT_EQ(taste(4), 0) << "a poor level, a good room";
    }
}

TEST_F(RestaurantTest, WithoutACashDeskTheFirmHearsOnceADay)
{
    furnish();
    dialog_res_sets.init();
    const char* title = "%1s takes no money";
    dialog_res_sets.texts.collection.add("MESSAGE", "18", title,
                                         static_cast<int32_t>(std::strlen(title)));
    message_res.open();
    message_res.loaded = 1;
    // The message type is 18, so the table is filled by hand until row 18 exists.
    for (int32_t n = 1; n <= 18; ++n)
        message_res.append(nullptr, 0, 0);
    firm->inbox = std::make_unique<MessageInbox>();
    firm->inbox->init(firm->number);
    layout->firm = firm->number;
    // The name holds the same mark as the title's pattern, to show that the text put in is not
    // expanded a second time.
    layout->set_name("Blue%1s room");
    RoomKind2* second = &dynamic_cast<RoomKind2&>(add_room(22, 4, 30, 10, 2));
    second->layout = layout->number;
    // Lets a new guest reach the bill at the given game time and returns how many messages the
    // firm has queued so far, not how many this guest caused.
    auto pay_once = [&](int32_t day, float minute) {
        game_clock.day = day;
        game_clock.minute = minute;
        UnitGuest& g = guest();
        g.firm = firm->number;
        eat(g, 54);
        g.served = 1;
        tick(g);
        EXPECT_EQ(g.action.step, 61);
        EXPECT_EQ(g.money, 0) << "no money is taken";
        return firm->inbox->queued_count();
    };
    // The clock is the program's: start well past any day used before.
    const int32_t day = 5000 + static_cast<int32_t>(game_sys.total_game_time % 1000);
    EXPECT_EQ(pay_once(day, 600.0f), 1);
    const Message& m = *firm->inbox->queued(1);
    EXPECT_STREQ(m.text(), "Blue%1s room takes no money") << "the name is no pattern";
    EXPECT_EQ(m.type, 18);
    EXPECT_EQ(m.key1, layout->number);
    EXPECT_EQ(pay_once(day, 1439.0f), 1);
    // From 600 on the first day to 599 on the next are 840 + 599 = 1439 minutes, one too few. The
    // following call makes it exactly 1440, and the second message comes.
    EXPECT_EQ(pay_once(day + 1, 599.0f), 1) << "one message for 1440 game minutes";
    EXPECT_EQ(pay_once(day + 1, 600.0f), 2);
    message_res.unload();
    dialog_res_sets.free();
}

TEST_F(RestaurantTest, AtAServedMenuTheRoomsStaffTakeTheOrderCookServeAndBringTheBill)
{
    // A table for one with the staff's places: the order (24), the bill
    // (25) and the plates (26); the chair at (8, 10).
    auto* t = room_item<ItemRestaurantTable>(
        14, 46, 10, 10,
        {position(5, 1, -2 * cell, 0, -cell, cell), position(24, 2, cell, 0, 2 * cell, cell),
         position(25, 3, cell, 0, 2 * cell, cell), position(26, 4, 0, cell, cell, 2 * cell)});
    Item* seat = room_item<Item>(11, 30, 8, 10);
    unit_test::into_item_set({t, seat});
    room_item<Item>(39, 60, 6, 6);
    room_item<Item>(10, 90, 6, 8); // the cash desk
    add_area(*room, 1, 16, 16, 18, 18, 17);
    auto* station = room_item<ItemClass80>(
        80, 82, 18, 18, {position(1, 1, -cell, 0, 0, cell), position(1, 2, 0, -cell, cell, 0)});
    room->cuisine = 1;
    // The staff: one of each list, and the cook at its station.
    const int32_t cells[6] = {12, 12, 14, 12, 17, 17};
    // The cells are three x, y pairs; the last, (17, 17), is inside the kitchen area and next to
    // the station at (18, 18).
    unit_test::MealStaff staff(*floor, *room, *station, cells);

    UnitGuest& g = guest();
    town_customer(1, give_test_customer(g))->daily_budget = 50000;
    // The meal is entered at step 31, so what the earlier steps would have left behind is set by
    // hand: the chair in hand, the table as target, the table laid and the guest's seat filled in.
    g.hands[2].item = seat->number;
    g.set_target_item(t->number);
    t->lay();
    t->set_seat(t->seat_in_order(g.member_index()), 300);
    eat(g, 31);

    std::vector<int32_t> steps{31};
    std::vector<int32_t> served_by;
    for (int32_t k = 0; k < 600 && g.action.kind == ACT_RESTAURANT_MEAL; ++k) {
        pass(1000);
        if (g.action.step == 61)
            seed_next_draw(0); // no walk to the washroom
        tick(g);
        if (g.action.kind == ACT_RESTAURANT_MEAL && g.action.step != steps.back())
            steps.push_back(g.action.step);
        staff.step();
        // Notes a server only while something has been served and only when it differs from the
        // last one noted. The waiter can thus appear twice, as the server's plate comes between
        // the order and the bill.
        if (g.served != 0 && (served_by.empty() || served_by.back() != g.served_by))
            served_by.push_back(g.served_by);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{31, 32, 51, 52, 53, 54, 61, 100}));
    EXPECT_EQ(served_by, (std::vector<int32_t>{staff.waiter.unit_number, staff.server.unit_number,
                                               staff.waiter.unit_number}))
        << "the order, the plate and the bill";
    EXPECT_NE(g.action.kind, ACT_RESTAURANT_MEAL);
    EXPECT_GT(g.money, 0) << "the bill is paid";
    EXPECT_TRUE(staff.idle()) << "every task ended";
    EXPECT_FALSE(room->has_task1_for(g.unit_number));
    EXPECT_FALSE(room->is_cooking_for(g.unit_number));
    EXPECT_EQ(station->served_flag, 0) << "the station is free again";
    EXPECT_EQ(station->served_def, 0);
    g.hands[2].item = 0;
}

} // namespace
