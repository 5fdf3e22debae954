// The hand checks of an order as tables over what it started, what the
// hands hold and play and what the unit reserved; the settle test; the
// partners of two-unit orders; the spot check; and the run steps of every
// type that has one.
#include "UnitHandFixture.h"

#include "enfx/AnimGrp.h"
#include "floors/Lift.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "units/OrderQueue.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using unit_test::HandTest;

// What a hand is doing in a table row.
enum class Hand
{
    empty,
    holds_target, // the order's item at its spot
    runs,         // another item, its plain stage playing the unit's state
    loops,        // another item, its continuous stage playing it
};

// Fixture for the order steps. The scripts and the target item are made once per test, while table
// rows make their own units and clean them up with done_with, so a row must leave the target's
// spot free for the next one.
class StepsTest : public HandTest
{
public:
    // The cell of the target's position 1. The item stands on cell 10, 10 and its spot's centre
    // lies 32 units east, one cell, hence 11, 10. A unit put here has already arrived, so the hand
    // checks can be tried without a walk.
    static constexpr int32_t spot_x = 11, spot_y = 10;
    int32_t plain = 0, loop = 0;
    Item* target = nullptr;

    void SetUp() override
    {
        // The base fixture comes first because script and item_of build on what it sets up. The
        // target comes last because its definition needs the number of the plain script.
        HandTest::SetUp();
        plain = script("Code Plain InteractionStageBegin UnitAnimation Sit InteractionStageEnd");
        loop = script("Code Loop InteractionStageBegin InteractionFlag Continuous "
                      "UnitAnimation Sit InteractionStageEnd");
        target = item_of(plain, at(10), at(10));
    }
    // An item whose position 1 is the cell east of it, facing 0, running s.
    Item* item_of(int32_t s, float x, float y, int32_t class_id = 0, int32_t type_id = 0)
    {
        // The rectangle runs from 16 to 48 in x and from -16 to 16 in y, so its centre is 32, 0
        // from the item. That is the pair the orders in these tests pass as p3 and p4.
        return make<Item>(add_def(class_id, type_id, {spot(s, 1, 16, -16, 48, 16)}), x, y);
    }
    // Hand n set up as the row asks; the unit stands on the target's spot.
    void set_hand(Unit& u, Hand h, int32_t n)
    {
        if (h == Hand::empty)
            return;
        // The row's other item stands on the same cell as the target but has its own number, so a
        // check that compares item numbers must not take it for the order's item.
        Item* it = h == Hand::holds_target
                       ? target
                       : item_of(h == Hand::loops ? loop : plain, at(10), at(10));
        // Slot 0 plays a script with no item behind it, so it is started by script number. Hands 1
        // and 2 take position 1 of an item and get their script from there.
        if (n == 0) {
            UnitHand::start_script(u, h == Hand::loops ? loop : plain, 0, 0);
        } else {
            u.take_item(it->number, 1, n);
        }
        // Taking or starting alone does not put the hand into its stage. The rows that run or loop
        // count on this one update to begin it, so that the unit's state and the hand's stage
        // agree when a check looks.
        UnitHand::update(u, 1, n);
    }
    Unit& on_spot() { return unit_on_cell(spot_x, spot_y); }
    static OrderQueue& order(Unit& u, uint32_t type, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0,
                             int32_t p4 = 0, int32_t p5 = 0, int32_t p6 = 0)
    {
        // Writes the current order in place, past the queue's add and pop, so that a single check
        // or step can be called on a known state. Priority is 1 and the spare byte 0. A p5 of 1
        // marks an item order as started.
        u.order_queue->current.init(type, 1, 0, p1, p2, p3, p4, p5, p6);
        return *u.order_queue;
    }
    void done_with(Unit& u)
    {
        // Hands are emptied and the reservation is given back before the unit is removed, since
        // the target outlives the unit. A reservation left on it would turn the next row's
        // "reserves a free spot" into a refusal.
        for (int32_t n = 0; n < UnitHand::count; ++n)
            if (u.hands[n].is_busy())
                UnitHand::drop(u, n);
        u.release_reserved_item();
        unit_array.remove_unit(u.unit_number);
    }
};

// Reads check_hand1 as three answers: -1 refuses the order, 0 waits for another tick and 1 lets it
// go on. The same hand can give different answers before and after the order has started: a loop
// gives 0 and a request to finish with started 0, but 1 and no request with started 1.
TEST_F(StepsTest, TheUsingHandsCheck)
{
    enum Reserved
    {
        none,
        this_spot,
        other_item,
        // Here the item's spot is marked as reserved without a unit holding the reservation, which
        // is how a spot taken by somebody else looks to this unit.
        taken_by_another,
    };
    const struct
    {
        const char* what;
        uint32_t type;
        // Goes into p5 of the order. At 0 the hand belongs to something earlier and must be got
        // free; at 1 what the hand plays is taken as this order's own.
        int32_t started;
        Hand hand;
        Reserved reserved;
        int32_t answer;
        bool asks_to_finish;
        // Whether this unit holds the target's spot after the check. Types 4, 5 and 26 reserve it
        // while answering 1, whereas the walk, type 1, answers 1 and reserves nothing.
        bool reserved_after;
    } cases[] = {
        {"holds it already", 4, 0, Hand::holds_target, none, -1, false, false},
        {"a loop is asked to finish", 4, 0, Hand::loops, none, 0, true, false},
        {"a running stage is waited for", 4, 0, Hand::runs, none, 0, false, false},
        {"its own reservation", 4, 0, Hand::empty, this_spot, 1, false, true},
        {"reserves a free spot", 4, 0, Hand::empty, none, 1, false, true},
        {"holds another reservation", 4, 0, Hand::empty, other_item, -1, false, false},
        {"the spot is reserved by another", 4, 0, Hand::empty, taken_by_another, -1, false, false},
        {"started: a running stage", 4, 1, Hand::runs, none, 0, false, false},
        {"started: a loop goes on", 4, 1, Hand::loops, none, 1, false, false},
        {"started: nothing running", 4, 1, Hand::empty, none, 1, false, false},
        {"a lead order reserves too", 5, 0, Hand::empty, none, 1, false, true},
        {"an approach order reserves too", 26, 0, Hand::empty, none, 1, false, true},
        {"a walk: a loop is asked to finish", 1, 0, Hand::loops, none, 0, true, false},
        {"a walk: a running stage", 1, 0, Hand::runs, none, 0, false, false},
        {"a walk: nothing running", 1, 0, Hand::empty, none, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& u = on_spot();
        // A second item well away from the target, needed for the row in which the unit already
        // holds a reservation elsewhere. That row expects a refusal and no switch to the target's
        // spot.
        Item* other = item_of(plain, at(4), at(4));
        set_hand(u, c.hand, 1);
        if (c.reserved == this_spot)
            u.reserve_spot(target->number, 1);
        if (c.reserved == other_item)
            u.reserve_spot(other->number, 1);
        if (c.reserved == taken_by_another)
            target->reserve_interaction(1);
        OrderQueue& q = order(u, c.type, target->number, 1, 32, 0, c.started, 0);
        EXPECT_EQ(q.check_hand1(u), c.answer);
        // Flag 1 on the hand is the request to finish. It has to appear just in the rows where a
        // loop from before the order is in the way, because a plain stage runs out by itself.
        EXPECT_EQ(UnitHand::flags(u, 1), c.asks_to_finish ? 1 : 0);
        EXPECT_EQ(u.has_reserved_spot(target->number, 1), c.reserved_after);
        // No unit owns this reservation, so done_with cannot give it back and the row has to undo
        // it on the item itself.
        if (c.reserved == taken_by_another)
            target->unreserve_interaction(1);
        done_with(u);
        // Guards the table itself: the target is shared by the rows, so its spot must be free
        // again before the next one starts.
        EXPECT_FALSE(target->interaction_reserved(1));
    }
}

// Both checks run on each row, so a row also shows that a state which matters to one hand leaves
// the other check at 1. Type 14 wants hand 2 free and waits with 0 while it carries; types 21 and
// 24 need something carried and refuse with -1 when it is empty.
TEST_F(StepsTest, TheCarryingAndScriptHandsChecks)
{
    const struct
    {
        const char* what;
        uint32_t type;
        int32_t started;
        Hand hand2;
        // What slot 0 plays. A script order that has not started refuses a busy slot with -1,
        // while a walk waits for the same slot with 0 and asks a loop there to finish.
        Hand slot0;
        int32_t hand2_answer, script_answer;
        bool asks_hand2, asks_slot0;
    } cases[] = {
        {"pick-up: holds it already", 14, 0, Hand::holds_target, Hand::empty, -1, 1, false, false},
        {"pick-up: a carried loop", 14, 0, Hand::loops, Hand::empty, 0, 1, true, false},
        {"pick-up: carrying", 14, 0, Hand::runs, Hand::empty, 0, 1, false, false},
        {"pick-up: free hand", 14, 0, Hand::empty, Hand::empty, 1, 1, false, false},
        {"pick-up started: still playing", 14, 1, Hand::runs, Hand::empty, 0, 1, false, false},
        {"pick-up started: looping", 14, 1, Hand::loops, Hand::empty, 1, 1, false, false},
        {"held use: carries", 21, 0, Hand::runs, Hand::empty, 1, 1, false, false},
        {"held use: nothing carried", 21, 0, Hand::empty, Hand::empty, -1, 1, false, false},
        {"held script: nothing carried", 24, 0, Hand::empty, Hand::empty, -1, 1, false, false},
        {"a walk carrying a loop", 1, 0, Hand::loops, Hand::empty, 0, 1, true, false},
        {"a walk carrying", 1, 0, Hand::runs, Hand::empty, 0, 1, false, false},
        {"script: slot 0 busy", 22, 0, Hand::empty, Hand::runs, 1, -1, false, false},
        {"script started: still playing", 22, 1, Hand::empty, Hand::runs, 1, 0, false, false},
        {"script started: looping", 22, 1, Hand::empty, Hand::loops, 1, 1, false, false},
        {"a walk: slot 0 loops", 1, 0, Hand::empty, Hand::loops, 1, 0, false, true},
        {"a walk: slot 0 plays", 1, 0, Hand::empty, Hand::runs, 1, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& u = on_spot();
        set_hand(u, c.hand2, 2);
        set_hand(u, c.slot0, 0);
        OrderQueue& q = order(u, c.type, target->number, 1, 32, 0, c.started, 0);
        EXPECT_EQ(q.check_hand2(u), c.hand2_answer);
        EXPECT_EQ(q.check_script_hand(u), c.script_answer);
        EXPECT_EQ(UnitHand::flags(u, 2), c.asks_hand2 ? 1 : 0);
        EXPECT_EQ(UnitHand::flags(u, 0), c.asks_slot0 ? 1 : 0);
        done_with(u);
    }
}

TEST_F(StepsTest, AnOrderWaitsForAOneShotAnimationToRunOut)
{
    // The unit keeps a pointer into this container, so the container has to outlive the unit;
    // done_with removes the unit before the test's locals go. A deque also keeps its elements in
    // place when more are appended.
    std::deque<AnimGrp> groups;
    UnitRow& row = add_test_unit_row("TIMED", 10);
    row.anim_group = 1;
    Unit& u = add_test_unit(unit_res.count);
    u.set_position(at(spot_x), at(spot_y), floor->position.z);
    u.set_floor_index(floor->number);
    u.anim_group = &groups.emplace_back();
    AnimMember m;
    // The member's type 21 matches the state set below, which is how the animation is found. Its
    // 1000 is the length: there is time left at the start and none once the clock has moved on by
    // 1000.
    m.model_type = 21;
    m.value3 = 1000;
    u.anim_group->members = {m};
    OrderQueue& q = order(u, ORDER_WALK);
    u.set_state(21, 1, 0);
    u.start_state_anim();
    EXPECT_GT(u.anim_time_left(), 0);
    EXPECT_EQ(q.hands_settled(u), 0) << "a one-shot animation plays";
    game_sys.total_game_time += 1000;
    EXPECT_EQ(q.hands_settled(u), 1) << "it ran out";
    // The game clock is shared state, so it is put back before the next cases start from it.
    game_sys.total_game_time -= 1000;
    u.set_state(2, 1, 0);
    EXPECT_EQ(q.hands_settled(u), 1) << "an idle pose";
    u.set_state(21, 1, 0);
    u.start_state_anim();
    set_hand(u, Hand::loops, 1);
    // The loop's script animates Sit, so the unit is put in that state to match what the hand
    // plays. An order may go on from a loop although the pose itself is not an idle one.
    u.set_state(sit, 1, 0);
    EXPECT_EQ(q.hands_settled(u), 1) << "a hand in its loop";
    done_with(u);
}

TEST_F(StepsTest, ALeadOrderTakesTheItemWithItsPartnerOnceThePartnerFollows)
{
    Unit& u = on_spot();
    Unit& p = unit_on_cell(spot_x + 2, spot_y);
    // The spot and the partner share p2: the spot in the low 16 bits, the partner's unit number
    // above them. For spot 1 and unit 3 that gives 1 + 3 * 65536 = 196609.
    const int32_t with = 1 + (p.unit_number << 16);
    OrderQueue& q = order(u, ORDER_USE_ITEM_LEAD, target->number, with, 32, 0, 0, 4000);
    // The answers follow the partner's own order: -1 while it has no following order, 0 while it
    // has one with progress 0, and 1 once its progress is 1. Hand 1 stays empty until then, so the
    // two units start together.
    EXPECT_EQ(q.take_item_hand1(u), -1) << "the partner follows nothing";
    p.order_queue->current.init(ORDER_USE_ITEM_FOLLOW, 1, 0, target->number, 0, 0, 0, 0, 0);
    EXPECT_EQ(q.take_item_hand1(u), 0) << "the partner has not begun";
    EXPECT_FALSE(u.hands[1].is_busy());
    p.order_queue->current.progress = 1;
    EXPECT_EQ(q.take_item_hand1(u), 1);
    EXPECT_TRUE(UnitHand::holds_kind(u, target->number, 1, 1));
    EXPECT_EQ(u.hands[1].partner, p.unit_number);
    // The link is kept on both sides: the leader's hand names the partner, and the partner's
    // partner_unit names the leader.
    EXPECT_EQ(p.partner_unit, u.unit_number);
    EXPECT_EQ(u.hands[1].duration, 4000);
    // p5 becomes 1 when the item is taken, and the next call sees it and returns 1 without taking
    // the item again. The unary plus turns the field into a plain value before EXPECT_EQ takes its
    // arguments by reference.
    EXPECT_EQ(+q.current.p[4], 1);
    EXPECT_EQ(q.take_item_hand1(u), 1) << "started: nothing more";
    UnitHand::drop(u, 1);

    // The partner gone fails it; no partner takes it alone.
    order(u, ORDER_USE_ITEM_LEAD, target->number, 1 + (999 << 16), 32, 0, 0, 0);
    // No unit has the number 999, so the partner lookup fails and the order is refused instead of
    // waiting for somebody who cannot come. The next order has 0 in the upper half, which means no
    // partner is wanted.
    EXPECT_EQ(q.take_item_hand1(u), -1);
    order(u, ORDER_USE_ITEM_LEAD, target->number, 1, 32, 0, 0, 0);
    EXPECT_EQ(q.take_item_hand1(u), 1);
    EXPECT_EQ(u.hands[1].partner, 0);
    UnitHand::drop(u, 1);
    // A spot the item will not give now.
    target->occupy_interaction(1);
    order(u, ORDER_USE_ITEM, target->number, 1, 32, 0, 0, 0);
    EXPECT_EQ(q.take_item_hand1(u), -1);
    target->release_interaction(1);

    // A script with a partner waits in the same way.
    OrderQueue& pq = *p.order_queue;
    // A script order names its partner in p4 as a whole number, not in the upper half of p2 as the
    // item orders do. p3 is the script and p6 the value that ends up as the hand's duration.
    order(u, ORDER_PLAY_SCRIPT, 0, 0, plain, p.unit_number, 0, 700);
    pq.current.init(ORDER_WALK, 1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(q.start_script(u), -1);
    // The held variant of the follow order counts as following too, so a leader and a follower
    // need not be of matching variants.
    pq.current.init(ORDER_PLAY_SCRIPT_FOLLOW_HELD, 1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(q.start_script(u), 0);
    pq.current.progress = 1;
    EXPECT_EQ(q.start_script(u), 1);
    // For slot 0 the item field holds the script's number, as there is no item.
    EXPECT_EQ(u.hands[0].item, plain);
    EXPECT_EQ(u.hands[0].partner, p.unit_number);
    EXPECT_EQ(u.hands[0].duration, 700);
}

TEST_F(StepsTest, TheSpotMustBeOneOfTheItemsOnTheFloorGrid)
{
    Unit& u = on_spot();
    // The spot of an item on cell 31 lies 32 units further east, on column 32, which is past the
    // grid although the item itself is on it.
    Item* edge = item_of(plain, at(31), at(31));
    const struct
    {
        const char* what;
        int32_t item, spot, dx, dy;
        bool has_floor;
        int32_t answer;
    } cases[] = {
        {"on the grid", target->number, 1, 32, 0, true, 1},
        {"no such item", 999, 1, 32, 0, true, 0},
        {"spot 0", target->number, 0, 32, 0, true, 0},
        {"a spot past the item's", target->number, 2, 32, 0, true, 0},
        {"off the grid", edge->number, 1, 32, 0, true, 0},
        {"no floor", target->number, 1, 32, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrderQueue& q = order(u, ORDER_USE_ITEM, c.item, c.spot, c.dx, c.dy);
        // One unit serves the whole table, so its floor index is saved and put back after the row
        // that sets it to 0.
        const int32_t f = u.floor;
        if (!c.has_floor)
            u.floor = 0;
        EXPECT_EQ(q.spot_on_floor_grid(u), c.answer);
        u.floor = f;
    }
}

// ---- run steps

TEST_F(StepsTest, AWalkEndsOnArrivalAndWaitsWhileHandTwoCarries)
{
    Unit& u = on_spot();
    OrderQueue& q = *u.order_queue;
    // The target point is where the unit stands, so one run takes the order from the queue, finds
    // it has arrived and ends it. Progress is back at 0, leaving a blank current order.
    q.add(&u, ORDER_WALK, 1, 0, int32_t(u.position.x), int32_t(u.position.y), 40, 0, 0, 0);
    q.run(u);
    EXPECT_EQ(+q.current.type, 0u) << "there already";
    EXPECT_EQ(+q.current.progress, 0);

    set_hand(u, Hand::runs, 2);
    q.add(&u, ORDER_WALK, 1, 0, int32_t(at(20)), int32_t(at(20)), 40, 0, 0, 0);
    // Several runs show that this is a lasting wait: the walk is the current order but plans no
    // path while hand 2 plays. After the drop a single run is enough to plan it.
    for (int i = 0; i < 3; ++i)
        q.run(u);
    EXPECT_EQ(+q.current.type, 1u) << "waits for hand 2";
    EXPECT_FALSE(u.has_path());
    UnitHand::drop(u, 2);
    q.run(u);
    EXPECT_TRUE(u.has_path()) << "then walks";

    // The waiting walk is ended by hand so that the next order starts from an empty current one.
    // That order needs something in hand 2, and the refusal of the hand check ends it without
    // leaving the seat reserved.
    q.end_current(u);
    q.add(&u, ORDER_USE_ITEM_WITH_HELD, 1, 0, target->number, 1, 32, 0, 0, 0);
    q.run(u);
    EXPECT_EQ(+q.current.type, 0u) << "a held-item order with nothing held ends";
    EXPECT_FALSE(u.has_reserved_spot(target->number, 1));
}

TEST_F(StepsTest, AUseEndsInItsLoopAndTheNextOrderAsksTheLoopToFinish)
{
    // Two stages: a plain Sit that must play out, then a continuous Lie. The order has to wait
    // through the first and may end in the second.
    const int32_t rest = script("Code Rest InteractionStageBegin UnitAnimation Sit "
                                "NextInteractionStage InteractionFlag Continuous "
                                "UnitAnimation Lie InteractionStageEnd");
    Item* seat = item_of(rest, at(10), at(10));
    Unit& u = on_spot();
    OrderQueue& q = *u.order_queue;
    q.add(&u, ORDER_USE_ITEM, 1, 0, seat->number, 1, 32, 0, 0, 2500);
    // The unit already stands on the spot, so one run reserves it, takes the item and enters stage
    // 1. Without a walk in between, the values below can be checked after a single call.
    q.run(u);
    ASSERT_EQ(+q.current.type, 4u);
    EXPECT_EQ(+q.current.progress, 1);
    EXPECT_EQ(u.hands[1].stage, 1);
    EXPECT_EQ(u.hands[1].duration, 2500) << "p6 is the hand's value";
    EXPECT_TRUE(u.has_reserved_spot(seat->number, 1));
    q.run(u);
    EXPECT_EQ(+q.current.type, 4u) << "the first stage still plays";
    // anim_step is what moves the hand on to the next stage; running the order again would leave
    // it in stage 1, as the run before this one shows.
    u.anim_step();
    ASSERT_EQ(u.hands[1].stage, 2);
    q.run(u);
    EXPECT_EQ(+q.current.type, 0u) << "the loop ends the order";
    EXPECT_EQ(u.hands[1].stage, 2) << "the unit stays in it";
    EXPECT_EQ(u.activity_state, lie);
    EXPECT_FALSE(u.has_reserved_spot(seat->number, 1));

    // The unit is still lying in the loop that the finished order left behind. The walk first sets
    // the finish flag and waits, anim_step then lets the hand leave the loop, and the run after
    // that plans the path.
    q.add(&u, ORDER_WALK, 1, 0, int32_t(at(20)), int32_t(at(20)), 40, 0, 0, 0);
    q.run(u);
    EXPECT_EQ(UnitHand::flags(u, 1), 1) << "asked to finish";
    EXPECT_FALSE(u.has_path());
    u.anim_step();
    EXPECT_FALSE(u.hands[1].is_busy()) << "the loop left";
    q.run(u);
    EXPECT_TRUE(u.has_path());
}

TEST_F(StepsTest, APickUpEndsTheTickAfterItStartedHandTwo)
{
    Item* tray = item_of(loop, at(10), at(10));
    Unit& u = on_spot();
    // Starts from a pose that is neither idle nor the script's, so the change to sit below must
    // come from the pick-up.
    u.set_state(wave, 1, -1);
    OrderQueue& q = *u.order_queue;
    q.add(&u, ORDER_PICK_UP, 1, 0, tray->number, 1, 32, 0, 0, 0);
    q.run(u);
    EXPECT_EQ(+q.current.type, 14u);
    EXPECT_TRUE(UnitHand::holds_kind(u, tray->number, 1, 2));
    EXPECT_EQ(u.hands[2].stage, 1);
    EXPECT_EQ(u.activity_state, sit);
    // The loop in hand 2 counts as done for a started pick-up, so the second run ends the order.
    // The hand stays busy because the item goes on being carried.
    q.run(u);
    EXPECT_EQ(+q.current.type, 0u);
    EXPECT_EQ(u.activity_state, sit) << "the pick-up's end keeps the pose";
    EXPECT_TRUE(u.hands[2].is_busy());
}

// Unlike a plain use, which ends as soon as its hand is in a loop, a stair order goes on while the
// loop plays. It ends when the unit's state no longer matches what hand 1 plays, here by a change
// to stand.
TEST_F(StepsTest, AStairOrderEndsWhenHandOneNoLongerPlaysEvenInALoop)
{
    for (const uint32_t type : {ORDER_ENTER_STAIR, ORDER_LEAVE_STAIR}) {
        SCOPED_TRACE(type);
        Item* stair = item_of(loop, at(10), at(10));
        Unit& u = on_spot();
        OrderQueue& q = *u.order_queue;
        q.add(&u, type, 1, 0, stair->number, 1, 32, 0, 0, 1);
        q.run(u);
        ASSERT_EQ(+q.current.type, type);
        EXPECT_EQ(+q.current.progress, 1);
        for (int i = 0; i < 3; ++i)
            q.run(u);
        EXPECT_EQ(+q.current.type, type) << "its loop plays";
        u.set_state(stand, 1, -1);
        q.run(u);
        EXPECT_EQ(+q.current.type, 0u);
        done_with(u);
    }
}

TEST_F(StepsTest, AFollowerWaitsWhileItsLeaderLeads)
{
    // Two ways to lose the leader: it turns to another order, or it is removed from the unit
    // array. The follower must end in both, since nothing else would release it from its wait.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone);
        Unit& lead = unit_on_cell(3, 3);
        Unit& u = unit_on_cell(4, 3);
        lead.order_queue->current.init(ORDER_USE_ITEM_LEAD_HELD, 1, 0, 1, 1, 0, 0, 0, 0);
        OrderQueue& q = order(u, ORDER_USE_ITEM_FOLLOW, target->number,
                              1 + (lead.unit_number << 16), 0, 0, 0, 0);
        // The first run sets progress to 1, which is the sign a leader waits for before it takes
        // the item. The next two runs show the follower staying in its order while the leader
        // leads.
        q.run(u);
        EXPECT_EQ(+q.current.progress, 1);
        q.run(u);
        q.run(u);
        EXPECT_EQ(+q.current.type, 7u);
        if (gone)
            unit_array.remove_unit(lead.unit_number);
        else
            lead.order_queue->current.type = ORDER_WALK;
        q.run(u);
        EXPECT_EQ(+q.current.type, 0u);
        done_with(u);
        if (!gone)
            done_with(lead);
    }
    // The script follower in the same way.
    Unit& first = unit_on_cell(3, 3);
    Unit& u = unit_on_cell(4, 3);
    first.order_queue->current.init(ORDER_PLAY_SCRIPT_HELD, 1, 0, 0, 0, 0, 0, 0, 0);
    OrderQueue& q = *u.order_queue;
    // The script follower keeps its leader's number in p4, where the item follower has it in the
    // upper half of p2.
    q.current.init(ORDER_PLAY_SCRIPT_FOLLOW, 1, 0, 0, 0, 0, first.unit_number, 0, 0);
    q.step_script_follow(u);
    q.step_script_follow(u);
    EXPECT_EQ(+q.current.type, 23u);
    first.order_queue->current.type = 0;
    q.step_script_follow(u);
    EXPECT_EQ(+q.current.type, 0u);
}

TEST_F(StepsTest, ALiftRideAsksItsStopThenEndsOffTheCar)
{
    Lift* lift = lift_list.get(lift_list.add_new(2));
    lift->set_floors(1, 2);
    Unit& u = on_spot();
    const int32_t level = floor->level;
    // p4 is the lift and p5 the level. With the unit on that level the order asks for the stop,
    // finds the unit away from the car's door and ends, one phase for each of the three steps.
    OrderQueue& q = order(u, ORDER_WAIT_FOR_LIFT, 1, 2, 3, lift->number, level, 0);
    q.step_wait_for_lift(u);
    EXPECT_EQ(+q.current.progress, 1);
    // stop_requests starts at level 1, so level 1 is index 0 and level 2 is index 1. The lift
    // serves just these two, and the test avoids reading outside them if the fixture's floor has
    // another level.
    if (level >= 1 && level <= 2)
        EXPECT_EQ(lift->stop_requests[level - 1], 1);
    q.step_wait_for_lift(u);
    EXPECT_EQ(+q.current.progress, 2) << "not at the car's door";
    q.step_wait_for_lift(u);
    EXPECT_EQ(+q.current.type, 0u);
    // Riding on another level it faces the way the car does.
    order(u, ORDER_WAIT_FOR_LIFT, 1, 2, 3, lift->number, level + 1, 0);
    // Enters the riding phase directly. The order's level is one above the unit's floor, so the
    // step keeps progress at 1 and the ride goes on.
    q.current.progress = 1;
    q.step_wait_for_lift(u);
    EXPECT_EQ(+q.current.progress, 1);
    // No lift: the order ends at once.
    order(u, ORDER_WAIT_FOR_LIFT, 1, 2, 3, 999, level, 0);
    q.step_wait_for_lift(u);
    EXPECT_EQ(+q.current.type, 0u);
    lift_list.free();
}

TEST_F(StepsTest, CallingAnItemsUserLinksBothUntilTheOtherIdles)
{
    // Two spots on opposite sides: spot 1 centred 32 units east, facing 90, and spot 2 centred 32
    // units west. That puts the caller on cell 11, 10 and the user on cell 9, 10.
    Item* desk = make<Item>(add_def(0, 0,
                                    {spot(plain, 1, 16, -16, 48, 16, 90.0f, 5),
                                     spot(plain, 2, -48, -16, -16, 16, 0.0f, 5)}),
                            at(10), at(10));
    Unit& u = on_spot();
    Unit& other = unit_on_cell(9, 10);
    other.take_item(desk->number, 2, 1);
    OrderQueue& q = order(u, ORDER_CALL_ITEM_USER, desk->number, 1, 32, 0);
    // The order names spot 1, yet it finds the unit using spot 2. It puts that unit in state 17,
    // links the two both ways and turns the caller to its spot's facing, 90 degrees or about
    // 1.5708 radians.
    q.step_call_item_user(u);
    EXPECT_EQ(+q.current.progress, 1);
    EXPECT_EQ(other.activity_state, 17);
    EXPECT_EQ(u.linked_unit, other.unit_number);
    EXPECT_EQ(other.linked_unit, u.unit_number);
    EXPECT_NEAR(u.angle1, 90.0f * 0.017453292f, 1e-5f);
    q.step_call_item_user(u);
    EXPECT_EQ(+q.current.progress, 1) << "the other is busy";
    // Standing stands for the called unit having finished its reaction. Only then are both links
    // cleared and progress moves to 3, and one more step ends the order.
    other.set_state(stand, 1, -1);
    q.step_call_item_user(u);
    EXPECT_EQ(+q.current.progress, 3);
    EXPECT_EQ(u.linked_unit, 0);
    EXPECT_EQ(other.linked_unit, 0);
    q.step_call_item_user(u);
    EXPECT_EQ(+q.current.type, 0u);
    // Nobody there to call: it ends.
    UnitHand::drop(other, 1);
    order(u, ORDER_CALL_ITEM_USER, desk->number, 1, 32, 0);
    q.step_call_item_user(u);
    EXPECT_EQ(+q.current.type, 0u);
}

TEST_F(StepsTest, PassingADoorUsesItThenLetsHandOneGo)
{
    ItemDoor* door =
        make<ItemDoor>(add_def(17, 68, {spot(loop, 1, 16, -16, 48, 16)}), at(10), at(10));
    Unit& u = on_spot();
    OrderQueue& q = *u.order_queue;
    // Each run advances one phase: the first takes the door in hand 1 and notes it as the used
    // item, the second clears that note, the third ends the order. The script is a loop, so
    // waiting for it to run out would hold the unit at the door.
    q.add(&u, ORDER_PASS_DOOR, 1, 0, door->number, 1, 32, 0, 0, 0);
    q.run(u);
    ASSERT_EQ(+q.current.type, 12u);
    EXPECT_EQ(+q.current.progress, 1);
    EXPECT_EQ(u.used_item, door->number);
    EXPECT_TRUE(UnitHand::holds(u, door->number, 1));
    q.run(u);
    EXPECT_EQ(+q.current.progress, 2);
    EXPECT_EQ(u.used_item, 0);
    q.run(u);
    EXPECT_EQ(+q.current.type, 0u) << "its loop is done enough";
    EXPECT_FALSE(u.hands[1].is_busy()) << "the end drops hand 1";

    // A door in use turns the order away.
    door->use_cells_marked = 1;
    q.add(&u, ORDER_PASS_DOOR, 1, 0, door->number, 1, 32, 0, 0, 0);
    q.run(u);
    EXPECT_EQ(+q.current.type, 0u);
    EXPECT_FALSE(u.hands[1].is_busy());
    door->use_cells_marked = 0;
}

TEST_F(StepsTest, ClothesChangeInTwoStepsAndAScriptEndsWhenSlotZeroIsDone)
{
    Unit& u = on_spot();
    // No animation step lies between the two calls: the first sets state 16 and progress 1, the
    // second ends the order.
    OrderQueue& q = order(u, ORDER_CHANGE_CLOTHES, 0, 0, 0, 3);
    q.step_change_clothes(u);
    EXPECT_EQ(u.activity_state, 16);
    EXPECT_EQ(+q.current.progress, 1);
    q.step_change_clothes(u);
    EXPECT_EQ(+q.current.type, 0u);

    // A script where the unit stands, facing 270.
    const int32_t cell = (spot_x << 16) | spot_y;
    q.add(&u, ORDER_PLAY_SCRIPT, 1, 0, cell, 270, plain, 0, 0, 0);
    u.set_state(stand, 1, -1);
    // Gives the order up to three runs to get slot 0 out of stage 0. The bound keeps a script that
    // does not start from hanging the test; the checks below then report it.
    for (int i = 0; i < 3 && u.hands[0].stage == 0; ++i)
        q.run(u);
    ASSERT_EQ(+q.current.type, 22u);
    EXPECT_NEAR(u.angle1, 270.0f * 0.017453292f, 1e-5f);
    EXPECT_EQ(u.hands[0].item, plain);
    EXPECT_EQ(u.activity_state, sit);
    q.run(u);
    EXPECT_EQ(+q.current.type, 22u) << "its stage plays";
    u.anim_step();
    EXPECT_FALSE(u.hands[0].is_busy());
    q.run(u);
    EXPECT_EQ(+q.current.type, 0u);
}

} // namespace
