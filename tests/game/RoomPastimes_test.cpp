// The pastimes of a guest in its room: the own-room rule, the exact draws
// of the small pastimes, where an animation is played, the television's
// positions, the switched device, the nine-way choice, the party talk, the
// area routines and the shelf.
#include "MealStaff.h"
#include "PastimeObserver.h"
#include "UnitHandFixture.h"

#include "activities/GuestActivityTable.h"
#include "firms/Opinion.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemSet.h"
#include "support/SharedRandomDraw.h"
#include "support/TestParty.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace {

using unit_test::HandTest;

using pastime_observer::observer;

// Runs guests through their room pastimes one activity step at a time on a small test floor and
// checks the step, target, orders and result each leaves. A test puts a guest in a room, starts a
// pastime, often sets its step or seeds the next random draw, then ticks. The tick empties the
// order queue before it steps the activity, so the queue afterwards holds just that step's orders.
// A pastime that ends hands control back to the observer action, from which the result is read.
// Longer tests run the queued orders too, through the run loops. The room is rebuilt for each
// test, and the shared set and opinion tables are emptied after it.
class RoomPastimeTest : public HandTest
{
public:
    Room* room = nullptr;

    void SetUp() override
    {
        HandTest::SetUp();
        room = &add_room(4, 4, 20, 20);
    }
    void TearDown() override
    {
        // These tables are shared by the whole program, so what one test puts in them would still
        // be there for the next; they are emptied before the base fixture takes its own things
        // down.
        item_set_array.clear();
        OpinionList::clear();
        HandTest::TearDown();
    }
    // A guest standing in the cell, its own room the test room.
    UnitGuest& guest(int32_t cx = 8, int32_t cy = 8)
    {
        // The cast to a reference throws if the fixture hands back another kind of unit, so a
        // wrong setup stops the test here and not at a later field.
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        // This is the guest's own room by number, whatever cell it stands on. Tests use cells such
        // as (26, 6) to put a guest outside its room while the number still names the test room.
        g.block.room = room->number;
        return g;
    }
    static void start(UnitGuest& g, int32_t kind, int32_t target = 0, int32_t value = 0)
    {
        pastime_observer::start(g, kind, target, value);
    }
    static int32_t told(const UnitGuest& g) { return pastime_observer::told(g); }
    // One tick of the activity with the orders it gave carried out.
    static void tick(UnitGuest& g)
    {
        // The orders are dropped, not run: the guest does not move, take a seat or free an item.
        // Tests that need such an effect set the field themselves, or call activity_step() and run
        // the queue.
        g.order_queue->destroy();
        g.activity_step();
    }
    // An item of the room with these positions on cell (x, y).
    Item* item(int32_t class_id, int32_t type_id, int32_t x, int32_t y,
               std::vector<ItemInteract> spots, int32_t layout_area = 0)
    {
        // The definition gets its own copy of the positions, and the item stands on the world
        // point of the cell. The cell also becomes its one-cell rectangle.
        Item* it = make<Item>(add_def(class_id, type_id, std::move(spots)), at(x), at(y));
        it->room = room->number;
        // 0 leaves the item in the room itself; another number must match the one given to
        // add_area, as with the 3 that the area tests pass to both.
        it->room_area = layout_area;
        it->set_rect_fields(x, y, x, y);
        // The room's own list must hold the item as well as the item naming the room, since the
        // pastimes that search look among the items of a room.
        add_test_room_item(*room, it->number);
        return it;
    }
    static std::vector<ItemInteract> spots(int32_t n, int32_t type = 1)
    {
        // The positions share one rectangle and differ in their group number, 1 to n, which is the
        // number an order later names. Type 1 is the default; the seats in these tests ask for
        // type 2.
        std::vector<ItemInteract> v;
        for (int32_t k = 1; k <= n; ++k)
            v.push_back(position(type, k, 16, -16, 48, 16));
        return v;
    }
    static const Order* only_order(const Unit& u)
    {
        // Null for an empty queue and also for two or more orders, so a test that gets an order
        // knows the step gave no other.
        return u.order_queue->count() == 1 ? u.order_queue->get(1) : nullptr;
    }
    static int32_t used_position(const Unit& u)
    {
        const Order* o = only_order(u);
        // The position is in the low 16 bits of the second parameter, so the high bits are masked
        // off. 0 means there was not exactly one order, and it cannot be mistaken for a position,
        // as those count from 1.
        return o ? o->p[1] & 0xFFFF : 0;
    }
    // A leader and its companion in its own-room stay, the leader in the
    // activity with its companion chosen.
    std::pair<UnitGuest*, UnitGuest*> chosen_pair(int32_t kind, int32_t mate_step)
    {
        UnitGuest& lead = guest();
        UnitGuest& mate = guest(12, 12);
        make_test_party(lead, {&mate});
        // The companion must be in its stay before the leader's tick, because the leader chooses
        // among companions that are in theirs; without it the leader would choose nobody.
        mate.start_action(ACT_OWN_ROOM_STAY, room->number, 60);
        mate.action.step = mate_step;
        start(lead, kind);
        // This first step makes the choice. The leader is left at its step 2 with partner_unit
        // naming the companion, which the callers assert before they go on.
        tick(lead);
        return {&lead, &mate};
    }
    // The units' orders run until all are done, or 200 ticks.
    static void run_orders(std::initializer_list<UnitGuest*> units)
    {
        // One unit with orders left keeps all of them running, since a script played by two units
        // needs both to be stepped.
        const auto busy = [&] {
            for (const UnitGuest* g : units)
                if (g->order_queue->busy())
                    return true;
            return false;
        };
        // At 100 ms a tick, 200 ticks are 20 seconds of game time. Running out of ticks is not
        // reported here, so callers check busy() afterwards.
        for (int32_t t = 0; t < 200 && busy(); ++t) {
            game_sys.total_game_time += 100;
            for (UnitGuest* g : units) {
                // Waiting for a path, turning and moving come before the queue is run, so the
                // order sees the position reached in this tick; the animation steps last, on the
                // state the order left.
                g->path_wait_step();
                g->face_target_direction();
                g->move_step();
                g->order_queue->run(*g);
                g->anim_step();
            }
        }
    }
    // The 15-bit draw that makes random(n) give v.
    static uint32_t draw_for(int32_t n, int32_t v) { return (uint32_t(v) * 32768u + n - 1) / n; }
};

TEST_F(RoomPastimeTest, EveryPastimeEndsWithZeroOutsideTheOwnRoom)
{
    // A second room apart from the test room, so the guest stands in a real room that is not its
    // own, which is a different case from standing in no room.
    Room& other = add_room(24, 4, 30, 10);
    // The loop counts through the kinds from the first to the last, so a pastime numbered between
    // the two is tested without being named here.
    for (int32_t kind = ACT_WATCH_TV; kind <= ACT_ROOM_PASTIME_CHOICE; ++kind) {
        SCOPED_TRACE(kind);
        UnitGuest& g = guest(26, 6);
        ASSERT_EQ(g.room_at_position(), other.number);
        start(g, kind);
        // The step reports success, yet the pastime must end with 0: being outside the own room
        // overrides the report.
        g.activity_finish(1);
        EXPECT_EQ(told(g), 0);
    }
    // In its own room the same report steps on.
    UnitGuest& home = guest();
    start(home, ACT_NO_OP);
    home.activity_finish(1);
    EXPECT_EQ(home.action.kind, ACT_NO_OP);
    EXPECT_EQ(home.action.step, 2);
}

TEST_F(RoomPastimeTest, TheSwitchedDeviceStaysElsewhereWhileTheHourlyStayRuns)
{
    add_room(24, 4, 30, 10);
    UnitGuest& g = guest(26, 6);
    // The order of the two calls matters: the hourly stay has to lie beneath the device use,
    // because that is what lifts the own-room rule. Without it the same report would end the use
    // with 0, as the test above shows.
    g.start_action(ACT_HOURLY_AREA_STAY, 0, 0);
    g.start_action(ACT_USE_SWITCHED_DEVICE, 0, 10);
    g.activity_finish(1);
    EXPECT_EQ(g.action.kind, ACT_USE_SWITCHED_DEVICE);
    EXPECT_EQ(g.action.step, 2);
}

TEST_F(RoomPastimeTest, ThePhoneAndTheFixturesAreDrawnAtTheirOdds)
{
    // The draws sit on both sides of each limit. The call splits 100 into 50, 25 and 25 for steps
    // 2, 3 and 4, the fixture into 30, 30 and 40, and the PDA into two halves, so 49 still gives
    // step 2 and 50 gives step 3.
    const struct
    {
        int32_t kind, draw, step;
    } cases[] = {
        {ACT_PHONE_CALL, 0, 2},        {ACT_PHONE_CALL, 49, 2},       {ACT_PHONE_CALL, 50, 3},
        {ACT_PHONE_CALL, 74, 3},       {ACT_PHONE_CALL, 75, 4},       {ACT_PHONE_CALL, 99, 4},
        {ACT_USE_ROOM_FIXTURE, 29, 2}, {ACT_USE_ROOM_FIXTURE, 30, 3}, {ACT_USE_ROOM_FIXTURE, 59, 3},
        {ACT_USE_ROOM_FIXTURE, 60, 4}, {ACT_USE_ROOM_FIXTURE, 99, 4}, {ACT_USE_PDA, 49, 2},
        {ACT_USE_PDA, 50, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.draw);
        UnitGuest& g = guest();
        // A leftover from an earlier use; the first step has to clear it whichever way the draw
        // goes.
        g.used_item = 77;
        start(g, c.kind);
        // Seeded right before the step, so the choice is the draw that takes this value; a draw
        // added ahead of the choice would shift it and break the expected steps.
        seed_next_draw(draw_for(100, c.draw));
        tick(g);
        EXPECT_EQ(g.action.step, c.step);
        EXPECT_EQ(g.used_item, 0);
    }
}

TEST_F(RoomPastimeTest, AnAnimationPlaysInAKind16AreaAndOutsideEveryOtherArea)
{
    script("Code UsePDA InteractionStageBegin UnitAnimation Stand InteractionStageEnd");
    // The last two cases bracket the limit on walks: with 9 tries behind it the guest walks once
    // more, with 10 it gives up and plays where it stands, even inside an area it should leave.
    const struct
    {
        int32_t kind; // of the area the guest stands in; -1 none
        int32_t tries;
        bool walks;
    } cases[] = {{-1, 0, false}, {16, 0, false}, {15, 0, true}, {0, 9, true}, {15, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.tries);
        // The area of the case before would still surround the guest, so the rooms are freed; the
        // room pointer is then stale and must be set again before the guest is made from it.
        free_test_rooms();
        room = &add_room(4, 4, 20, 20);
        if (c.kind >= 0)
            add_area(*room, 3, 6, 6, 10, 10, c.kind);
        UnitGuest& g = guest(8, 8);
        start(g, ACT_USE_PDA);
        g.action.step = 3;
        g.action.tries = static_cast<uint16_t>(c.tries);
        tick(g);
        const Order* o = only_order(g);
        ASSERT_NE(o, nullptr);
        if (c.walks) {
            EXPECT_EQ(o->type, ORDER_WALK);
            // The step does not advance on a walk, so the same step runs again on arrival and
            // checks the new place before it plays.
            EXPECT_EQ(g.action.step, 3) << "played after the walk";
            EXPECT_EQ(g.action.tries, c.tries + 1);
            int32_t x = 0, y = 0;
            // The order holds world coordinates, which are turned back into a cell to compare with
            // the area's cells 6 to 10. The target must also be a cell of the room, or the guest
            // would leave it and end its pastime.
            floor->world_to_grid(float(o->p[0]), float(o->p[1]), x, y);
            EXPECT_FALSE(x >= 6 && x <= 10 && y >= 6 && y <= 10) << "outside the area";
            EXPECT_TRUE(room->holds_cell(x, y));
        } else {
            EXPECT_EQ(o->type, ORDER_PLAY_SCRIPT);
            EXPECT_EQ(g.action.step, 4);
        }
    }
}

TEST_F(RoomPastimeTest, AnAreaCoveringTheWholeRoomLeavesNoCellToPlayIn)
{
    // The area has the same corners as the room, 4 to 20 both ways, so there is no cell left that
    // is in the room and outside the area. The step must then fail and move on, not search on or
    // order a walk.
    add_area(*room, 3, 4, 4, 20, 20, 15);
    UnitGuest& g = guest();
    start(g, ACT_READ_BOOK);
    g.action.step = 3;
    tick(g);
    EXPECT_EQ(g.order_queue->count(), 0);
    EXPECT_EQ(g.action.step, 4) << "the play step failed";
}

TEST_F(RoomPastimeTest, ARestOnASingleSeatArmchairPlaysTheSecondRest)
{
    // The numbers of both scripts are kept so the order can be matched to the exact script: one
    // position on the chair picks the first, two or three pick the second.
    const int32_t one = script("Code z00TakeRest2 InteractionStageBegin UnitAnimation Sit "
                               "InteractionStageEnd");
    const int32_t two =
        script("Code TakeRest InteractionStageBegin UnitAnimation Sit InteractionStageEnd");
    for (int32_t n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        UnitGuest& g = guest();
        Item* chair = item(43, 43, 12, 12, spots(n, 2));
        // Hand 2 naming the chair is what makes the guest seated; no order was run to get there,
        // so the first tick finds nothing to walk to and goes straight to step 2.
        g.hands[2].item = chair->number;
        start(g, ACT_TAKE_REST);
        tick(g);
        EXPECT_EQ(g.action.step, 2) << "seated already";
        tick(g);
        EXPECT_EQ(g.action.step, 3);
        const Order* o = only_order(g);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->type, ORDER_PLAY_SCRIPT_HELD);
        // The plus turns the field of the packed order into a plain value, so the check compares a
        // copy and not a reference into the order.
        EXPECT_EQ(+o->p[2], n == 1 ? one : two);
        g.hands[2].item = 0;
    }
}

TEST_F(RoomPastimeTest, TheDrinkFallsBackToType88AndNamesTheMissingTray)
{
    // No tray and no glass: type 91 is missed two times in three.
    UnitGuest& g = guest();
    // Neither item exists, so the outcome is the same for either draw: the tray is not found, or
    // the glass it falls back to is not.
    start(g, ACT_DRINK);
    tick(g);
    EXPECT_EQ(g.action.step, 5) << "step 1 failed: the clean-up";
    tick(g);
    EXPECT_EQ(told(g), 1);
    // Only a glass: it is taken without a draw.
    Item* glass = item(88, 88, 12, 12, spots(1));
    UnitGuest& h = guest();
    start(h, ACT_DRINK);
    tick(h);
    EXPECT_EQ(h.action.step, 2);
    EXPECT_EQ(h.use_target, glass->number);
    // Both: the glass one time in three.
    Item* tray = item(91, 91, 14, 14, spots(1));
    // A draw of 0 out of 3 takes the glass, while 1 leaves the tray preferred. In the case before,
    // with the glass alone, no seed is needed.
    for (const auto& [draw, want] : {std::pair{0, glass}, std::pair{1, tray}}) {
        UnitGuest& k = guest();
        start(k, ACT_DRINK);
        // The queue is emptied first and the step called directly, so nothing comes between the
        // seed and the draw it is meant for.
        k.order_queue->destroy();
        seed_next_draw(draw_for(3, draw));
        k.activity_step();
        EXPECT_EQ(k.use_target, want->number) << draw;
    }
}

TEST_F(RoomPastimeTest, ATelevisionIsWatchedFromItsInnerPositions)
{
    // From three positions up the first and the last are left out: 5 leaves 2, 3 and 4, and 3
    // leaves just 2. With one or two there would be nothing left, so all are used.
    const struct
    {
        int32_t n;
        std::set<int32_t> positions;
    } cases[] = {{1, {1}}, {2, {1, 2}}, {3, {2}}, {5, {2, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Item* tv = item(15, 61, 12, 12, spots(c.n));
        std::set<int32_t> seen;
        // Sixty guests are enough to see each allowed position: if three are equally likely, the
        // chance that a given one is missed is (2/3) to the power 60. A position outside the set
        // fails the comparison at once.
        for (int i = 0; i < 60; ++i) {
            UnitGuest& g = guest();
            start(g, ACT_WATCH_TV, 0, 0);
            g.action.step = 7;
            g.action.target = tv->number;
            tick(g);
            seen.insert(used_position(g));
            EXPECT_EQ(g.action.step, 8);
        }
        EXPECT_EQ(seen, c.positions);
    }
    // A target that is no television, or none at all, or a set without
    // positions is watched from nowhere.
    const int32_t lamp = item(25, 20, 14, 14, spots(3))->number;
    const int32_t bare = item(15, 61, 16, 16, {})->number;
    // The four targets are an item of another class, no number, a number with no item, and a
    // television without positions. None may give an order, and the step still goes on to 8 so the
    // guest does not hang.
    for (int32_t target : {lamp, 0, 9999, bare}) {
        UnitGuest& g = guest();
        start(g, ACT_WATCH_TV);
        g.action.step = 7;
        g.action.target = target;
        tick(g);
        EXPECT_EQ(g.order_queue->count(), 0) << target;
        EXPECT_EQ(g.action.step, 8);
    }
}

TEST_F(RoomPastimeTest, ATelevisionInAKind15AreaCountsAsNone)
{
    add_area(*room, 3, 14, 14, 18, 18, 15);
    // The last argument puts the set in area 3, the kind-15 area made above; its cell lies within
    // that area too.
    item(15, 61, 15, 15, spots(2), 3);
    UnitGuest& g = guest();
    start(g, ACT_WATCH_TV);
    tick(g);
    // With no set to watch, the first step jumps past the seat and watching steps to step 8 and
    // leaves no target.
    EXPECT_EQ(g.action.step, 8);
    EXPECT_EQ(g.action.target, 0);
    // One in the room itself: a chair first 70 in 100, else the bed.
    Item* tv = item(15, 61, 10, 10, spots(2));
    int chair_first = 0;
    for (int i = 0; i < 400; ++i) {
        UnitGuest& h = guest();
        start(h, ACT_WATCH_TV);
        tick(h);
        ASSERT_TRUE(h.action.step == 2 || h.action.step == 4);
        EXPECT_EQ(h.action.target, tv->number);
        chair_first += h.action.step == 2;
    }
    // At 70 in 100 the expected count is 280 of 400, with a spread of about 9, so the limits of 30
    // to either side leave room for chance but would catch even odds, which give about 200.
    EXPECT_GT(chair_first, 250);
    EXPECT_LT(chair_first, 310);
}

TEST_F(RoomPastimeTest, TheNoOperationEndsWithOneAfterTwoTicks)
{
    UnitGuest& g = guest();
    start(g, ACT_NO_OP);
    tick(g);
    EXPECT_EQ(g.action.kind, ACT_NO_OP);
    tick(g);
    EXPECT_EQ(told(g), 1);
}

TEST_F(RoomPastimeTest, ASwitchedDeviceLeftEarlyIsSwitchedOff)
{
    add_room(24, 4, 30, 10);
    // Made as its own class because the test needs switch_on() and state. It is in no room's list,
    // so it is reached through use_target alone.
    auto* device = make<ItemClass15>(add_def(15, 55, spots(1)), at(12), at(12));
    ASSERT_NE(device, nullptr);
    // A start time of 0 stands for a use that never began, so leaving early must not touch the
    // device. With a time set, leaving the room switches it off, while a report from inside the
    // own room leaves it on.
    const struct
    {
        uint32_t start_ms;
        bool inside, off;
    } cases[] = {{0, false, false}, {5000, false, true}, {5000, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start_ms << " " << c.inside);
        // Switched on again for each case, since the case before may have switched it off and a
        // device already off would prove nothing.
        device->switch_on();
        UnitGuest& g = c.inside ? guest() : guest(26, 6);
        start(g, ACT_USE_SWITCHED_DEVICE, 0, 10);
        g.action.step = 2;
        g.action.start_ms = c.start_ms;
        g.use_target = device->number;
        g.activity_finish(0);
        EXPECT_EQ(device->state == 0, c.off);
    }
}

TEST_F(RoomPastimeTest, AChoiceWithoutItemsEndsAndAGameAloneIsOptionEight)
{
    UnitGuest& g = guest();
    start(g, ACT_ROOM_PASTIME_CHOICE, 0, 0);
    tick(g);
    // Step 1000 is the choice's common last step. It is reached at once when no option has an
    // item, and the next tick returns to the observer.
    EXPECT_EQ(g.action.step, 1000);
    tick(g);
    EXPECT_EQ(g.action.kind, observer);

    Item* game = item(35, 35, 12, 12, spots(2));
    UnitGuest& h = guest();
    start(h, ACT_ROOM_PASTIME_CHOICE, 0, 0);
    tick(h);
    // Steps are the option times ten plus a count within it, so 81 is the first step of option 8.
    // With the game as the only item in the room no other option can be drawn.
    ASSERT_EQ(h.action.step, 81);
    tick(h);
    EXPECT_EQ(h.action.step, 82);
    // One round: positions 1 and 2, then the time with value 0 is up.
    std::vector<int32_t> used;
    for (int i = 0; i < 2; ++i) {
        // Done by hand and not through tick(), because the used item has to be cleared between the
        // end of the last order and the next step, or the game would take the guest as still at
        // its position.
        h.order_queue->destroy();
        h.used_item = 0; // as every finished order leaves it
        game_sys.total_game_time += 1000;
        h.activity_step();
        used.push_back(used_position(h));
    }
    EXPECT_EQ(used, (std::vector<int32_t>{1, 2}));
    game_sys.total_game_time += 1000;
    tick(h);
    EXPECT_EQ(h.action.step, 1000);
    (void)game;
}

TEST_F(RoomPastimeTest, ALeaderWithoutCompanionsInTheirStayEndsAtOnce)
{
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(9, 9);
    make_test_party(lead, {&mate});
    for (int32_t kind : {ACT_TALK, ACT_HUG}) {
        start(lead, kind);
        tick(lead);
        // A party member who is not in its own-room stay does not count. The leader skips the step
        // 2 wait and names no partner, since a leftover name would keep it from idling.
        EXPECT_EQ(lead.action.step, 3) << kind;
        EXPECT_EQ(lead.partner_unit, 0);
        tick(lead);
        EXPECT_EQ(lead.action.kind, observer);
    }
    // With the companion in its stay it is chosen.
    mate.start_action(ACT_OWN_ROOM_STAY, room->number, 60);
    start(lead, ACT_TALK);
    tick(lead);
    EXPECT_EQ(lead.action.step, 2);
    EXPECT_EQ(lead.partner_unit, mate.unit_number);
}

TEST_F(RoomPastimeTest, TheLeaderWaitsForACompanionOnlyWhileItLacksTheActivity)
{
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(9, 9);
    make_test_party(lead, {&mate});
    mate.start_action(ACT_OWN_ROOM_STAY, room->number, 60);
    start(lead, ACT_TALK);
    lead.action.step = 2;
    lead.partner_unit = mate.unit_number;
    // The time of waiting is counted from this tick, so the clock is moved on only after it. 30000
    // ms is past the limit of 20000.
    tick(lead); // the wait begins
    EXPECT_EQ(lead.action.step, 2);
    game_sys.total_game_time += 30000;
    tick(lead);
    EXPECT_EQ(lead.action.step, 3) << "no talk taken up within 20000 ms";

    // A partner number that names no unit, or the leader itself, is none.
    for (int32_t partner : {9999, lead.unit_number}) {
        // The earlier pastimes are still on the guest's stack, so they are cleared before the same
        // one is started afresh.
        lead.end_all_actions();
        start(lead, ACT_TALK);
        lead.action.step = 2;
        lead.partner_unit = partner;
        tick(lead);
        EXPECT_EQ(lead.action.step, 3) << partner;
    }

    lead.end_all_actions();
    start(lead, ACT_TALK);
    lead.action.step = 2;
    lead.partner_unit = mate.unit_number;
    // Now the companion has the talk but has not reached step 2. That alone switches off the time
    // limit: even 300000 ms, fifteen times the limit, must not end the wait.
    mate.start_action(ACT_TALK, 0, 0);
    tick(lead);
    game_sys.total_game_time += 300000;
    tick(lead);
    EXPECT_EQ(lead.action.step, 2) << "it keeps waiting for the companion's step 2";
}

// A seated leader names its companion, then stands up to meet it: the
// name must not keep it out of its idle pose, or in the game its walk from
// the seat, its pose looping, would wait for good and neither guest would
// ever go on.
TEST_F(RoomPastimeTest, ASeatedLeaderThatChoseItsCompanionStandsIdleAndTalks)
{
    script("Code Talk InteractionStageBegin UnitAnimation Stand InteractionStageEnd");
    script("Code Talk2 InteractionStageBegin UnitAnimation Stand InteractionStageEnd");
    Item* chair = item(11, 2, 8, 10, spots(1, 2));
    // The companion's step 3 is the one in which it looks at what its leader does, so its next
    // tick joins the talk.
    auto [l, m] = chosen_pair(ACT_TALK, 3);
    UnitGuest& lead = *l;
    UnitGuest& mate = *m;
    ASSERT_EQ(lead.partner_unit, mate.unit_number);
    // It sits: its seat in the second hand, its pose the seat's.
    lead.hands[2].item = chair->number;
    lead.hands[2].interaction = 1;
    lead.activity_state = 17;
    // The activity is stepped without tick() here and further down, since the walk it orders has
    // to stay in the queue to be run.
    lead.activity_step();
    ASSERT_TRUE(lead.order_queue->busy()) << "the walk up from the seat";
    lead.hands[2] = {}; // the seat let go, as its last stage does
    run_orders({&lead});
    ASSERT_FALSE(lead.order_queue->busy()) << "order " << lead.order_queue->current.type;
    // The check wants true here: is_busy_state() holds for the idle poses. A pose left at walking
    // or sitting would show that the walk's end could not settle the guest.
    EXPECT_TRUE(Unit::is_busy_state(lead.activity_state))
        << "an idle pose after the walk, not " << lead.activity_state;
    EXPECT_EQ(lead.partner_unit, mate.unit_number) << "the choice still holds";

    // The companion takes up the talk; the leader then plays it with it.
    tick(mate);
    ASSERT_EQ(mate.action.kind, ACT_TALK);
    tick(mate);
    ASSERT_EQ(mate.action.step, 2);
    // This one step by the leader fills both queues: its own with the script and the companion's
    // with the following order, each naming the other as partner. The companion gets no tick after
    // it, or its order would be dropped.
    lead.activity_step();
    EXPECT_EQ(lead.action.step, 3);
    const Order* talk = only_order(lead);
    const Order* listen = only_order(mate);
    ASSERT_TRUE(talk && listen);
    // Copied out of the packed orders.
    const uint32_t types[2] = {talk->type, listen->type};
    const int32_t with[2] = {talk->p[3], listen->p[3]};
    EXPECT_EQ(types[0], uint32_t{ORDER_PLAY_SCRIPT});
    EXPECT_EQ(with[0], mate.unit_number);
    EXPECT_EQ(types[1], uint32_t{ORDER_PLAY_SCRIPT_FOLLOW});
    EXPECT_EQ(with[1], lead.unit_number);
}

// The hug played, the leader no longer names its companion: a unit that
// names one may not go idle, so its next walk, done, would stand in its
// running pose for good and its queue would never free.
TEST_F(RoomPastimeTest, AfterTheHugTheLeaderIsFreeToIdleAndEndsItsNextWalk)
{
    script("Code Hug InteractionStageBegin UnitAnimation Stand InteractionStageEnd");
    auto [l, m] = chosen_pair(ACT_HUG, 5);
    UnitGuest& lead = *l;
    UnitGuest& mate = *m;
    ASSERT_EQ(lead.partner_unit, mate.unit_number);
    // The companion is given the hug directly, not by watching its leader; one tick then takes it
    // to the step the leader waits for.
    mate.start_action(ACT_HUG, 0, 0);
    tick(mate);
    ASSERT_EQ(mate.action.step, 2);
    lead.activity_step();
    ASSERT_EQ(lead.action.step, 3);
    ASSERT_TRUE(lead.order_queue->busy()) << "the hug is the orders'";
    // Both queues run until the hug is over, the hands' scripts stepping.
    run_orders({&lead, &mate});
    EXPECT_FALSE(lead.order_queue->busy()) << "order " << lead.order_queue->current.type;
    EXPECT_FALSE(mate.order_queue->busy()) << "order " << mate.order_queue->current.type;
    lead.activity_step();
    EXPECT_EQ(lead.action.kind, observer) << "the hug ended";
    EXPECT_EQ(lead.partner_unit, 0);
    EXPECT_EQ(mate.partner_unit, 0);

    // A walk to where it stands, begun in the running pose, ends.
    lead.set_state(Unit::state_run, 1, -1);
    lead.order_queue->add(&lead, ORDER_WALK, 1, 0, static_cast<int32_t>(lead.position.x),
                          static_cast<int32_t>(lead.position.y),
                          static_cast<int32_t>(lead.position.z), 0, 0, 0);
    for (int32_t t = 0; t < 5 && lead.order_queue->busy(); ++t)
        lead.order_queue->run(lead);
    EXPECT_FALSE(lead.order_queue->busy());
    EXPECT_TRUE(Unit::is_busy_state(lead.activity_state))
        << "an idle pose, not " << lead.activity_state << " " << lead.partner_unit << " "
        << lead.hands[0].is_busy();
}

TEST_F(RoomPastimeTest, TheGenderAreaVisitTellsZeroAfterAWholeRoutine)
{
    add_area(*room, 3, 12, 12, 18, 18, 18);
    // The remainder only spreads the items over cells 13 to 16: 171 goes to 16, the other three
    // share 13. All lie within the area and carry its number.
    for (int32_t type : {171, 172, 148, 156})
        item(type, type, 13 + (type % 4), 14, spots(6), 3);
    UnitGuest& g = guest(14, 16);
    start(g, ACT_GENDER_AREA_VISIT);
    int32_t steps = 0;
    // The count of 20 stops the loop if the visit never ends, and the check of 4 below would then
    // fail.
    while (g.action.kind == ACT_GENDER_AREA_VISIT && steps < 20) {
        tick(g);
        ++steps;
    }
    EXPECT_EQ(steps, 4) << "three uses and the last step";
    EXPECT_EQ(told(g), 0);
}

TEST_F(RoomPastimeTest, TheClothesRoutineSkipsTheSecondUseByTheGuestsSex)
{
    // The area is of kind 15 and holds the guest's cell as well as the item, so the step finds
    // both where it expects them.
    add_area(*room, 3, 6, 6, 12, 12, 15);
    item(148, 148, 10, 10, spots(6), 3);
    // Without a customer the guest counts as male: below 40 it skips.
    const struct
    {
        char sex; // 0: no customer
        int32_t draw;
        bool uses;
    } cases[] = {{0, 39, false}, {0, 40, true}, {'F', 19, false}, {'F', 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sex) << " " << c.draw);
        UnitGuest& g = guest(8, 8);
        if (c.sex)
            town_customer(1, give_test_customer(g))->sex = c.sex;
        start(g, ACT_AREA15_CLOTHES_ROUTINE);
        g.action.step = 5;
        g.order_queue->destroy();
        seed_next_draw(draw_for(100, c.draw));
        g.activity_step();
        // Skipping and using both advance to step 6, so only the order tells the two apart:
        // position 3 when used, none when skipped.
        EXPECT_EQ(g.action.step, 6);
        EXPECT_EQ(used_position(g), c.uses ? 3 : 0);
    }
}

TEST_F(RoomPastimeTest, AShelfOffersHalfItsPositionsForTakingAndPuttingBack)
{
    // Positions go in pairs, odd for taking and even for putting back. With 8 and the first pair
    // occupied the next pair gives 3 and 4; with all four pairs occupied there is none. Of 3
    // positions only one pair can be made, so the third is not offered.
    const struct
    {
        int32_t n, taken; // positions; the first taken ones occupied
        int32_t take, put;
    } cases[] = {{2, 0, 1, 2}, {8, 0, 1, 2}, {8, 1, 3, 4}, {8, 4, 0, 0}, {3, 0, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.taken);
        Item* shelf = item(23, 94, 12, 12, spots(c.n));
        for (int32_t k = 0; k < c.taken; ++k) {
            // Pair k takes groups 1 + 2k and 2 + 2k, so both halves of a pair are occupied
            // together and the take and put cases meet the same state.
            shelf->set_group_occupied(1 + 2 * k);
            shelf->set_group_occupied(2 + 2 * k);
        }
        // Step 1 takes a book and step 4 puts it back. Each is tried with a new guest, so one does
        // not depend on the other.
        for (int32_t step : {1, 4}) {
            UnitGuest& g = guest();
            start(g, ACT_READ_SHELF_BOOK, shelf->number, 0);
            g.action.step = step;
            tick(g);
            EXPECT_EQ(used_position(g), step == 1 ? c.take : c.put) << step;
        }
    }
}

TEST_F(RoomPastimeTest, AShelfNumberOutsideTheGuestsRoomIsNotTaken)
{
    Room& other = add_room(24, 4, 30, 10);
    // The item helper would put the shelf in the test room, so this one is built by hand and
    // listed in the other room.
    Item* far = make<Item>(add_def(23, 94, spots(2)), at(26), at(6));
    far->room = other.number;
    add_test_room_item(other, far->number);
    UnitGuest& g = guest();
    start(g, ACT_READ_SHELF_BOOK, far->number, 0);
    tick(g);
    EXPECT_EQ(g.order_queue->count(), 0);
    EXPECT_EQ(g.action.tries, 1) << "searched its own room and found none";
    // Without any shelf to put back on it gives up after a few tries.
    g.action.step = 4;
    g.action.tries = 0;
    // The retries are counted from 0 again; four ticks without a shelf must be enough to move on
    // to step 5, so a guest cannot be stuck with a book.
    for (int i = 0; i < 4; ++i)
        tick(g);
    EXPECT_EQ(g.action.step, 5);
}

TEST_F(RoomPastimeTest, ASeatedGuestUsesTheSetsItemAtOnceAtItsPosition)
{
    // The pastime decides the item type and the position: A uses type 167 at position 1, while B
    // and C share type 168 and differ in the position, 1 and 2. For C the position is the same
    // with and without a female customer.
    const struct
    {
        int32_t kind, type, position;
        char sex;
    } cases[] = {{ACT_SIT_AT_SET_A, 167, 1, 0},
                 {ACT_SIT_AT_SET_B, 168, 1, 'F'},
                 {ACT_SIT_AT_SET_C, 168, 2, 0},
                 {ACT_SIT_AT_SET_C, 168, 2, 'F'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << int(c.sex));
        Item* desk = item(12, c.type, 12, 12,
                          {position(3, 1, 16, -16, 48, 16), position(3, 2, -48, -16, -16, 16)});
        Item* chair = item(11, 2, 13, 12, spots(1, 2));
        // The desk is found through the chair the guest sits on, which works only if both belong
        // to one set.
        unit_test::into_item_set({desk, chair});
        UnitGuest& g = guest();
        if (c.sex)
            town_customer(1, give_test_customer(g))->sex = c.sex;
        g.hands[2].item = chair->number;
        start(g, c.kind);
        tick(g);
        EXPECT_EQ(g.order_queue->count(), 0) << "no walk to the seat";
        ASSERT_EQ(g.action.step, 2);
        tick(g);
        EXPECT_EQ(used_position(g), c.position);
        EXPECT_EQ(g.use_target, desk->number);
        EXPECT_EQ(g.action.step, 3);
        g.hands[2].item = 0;
    }
}

TEST_F(RoomPastimeTest, TheSetSeatIsWaitedForThreeTicksAndThenGivenUp)
{
    Item* desk = item(12, 168, 12, 12, {position(3, 1, 16, -16, 48, 16)});
    Item* chair = item(11, 2, 13, 12, spots(1, 2));
    unit_test::into_item_set({desk, chair});
    // The chair has one position, so occupying it leaves the set with no free seat.
    chair->occupy_interaction(1);
    UnitGuest& g = guest();
    start(g, ACT_SIT_AT_SET_B);
    // The first three ticks find the seat taken and stay in step 1; the fourth is over the limit
    // and goes on to step 3, past the use itself.
    for (int i = 0; i < 3; ++i) {
        tick(g);
        EXPECT_EQ(g.action.step, 1) << i;
    }
    tick(g);
    EXPECT_EQ(g.action.step, 3) << "more than three tries";
    // Free, the seat is walked to and the step runs again once seated.
    chair->release_interaction(1);
    UnitGuest& h = guest();
    start(h, ACT_SIT_AT_SET_B);
    tick(h);
    EXPECT_EQ(h.use_target, chair->number);
    // The step is not advanced when the walk is ordered, so it runs again on arrival and sees
    // whether the guest really got the seat.
    EXPECT_EQ(h.action.step, 1);
}

TEST_F(RoomPastimeTest, TheSwitchedDeviceRunsForItsMinutesInUsePeriods)
{
    auto* device =
        make<ItemClass15>(add_def(15, 55, {position(3, 1, 16, -16, 48, 16)}), at(12), at(12));
    ASSERT_NE(device, nullptr);
    device->room = room->number;
    add_test_room_item(*room, device->number);
    Item* chair = item(11, 2, 13, 12, spots(1, 2));
    unit_test::into_item_set({device, chair});
    UnitGuest& g = guest();
    g.hands[2].item = chair->number;
    start(g, ACT_USE_SWITCHED_DEVICE, 0, 10);
    tick(g);
    ASSERT_EQ(g.action.step, 2);
    // Read before the tick that starts the use, because both the period and the total time are
    // measured from this moment.
    const uint32_t t0 = game_sys.total_game_time;
    tick(g);
    EXPECT_EQ(device->state, 1);
    EXPECT_EQ(used_position(g), 1);
    const uint32_t wait = g.action.wait_until_ms;
    // One game minute is 2500 ms, since ten are 25000. So 12500 is five minutes and the upper
    // limit of 35000 is fourteen; the drawn period may outlast the ten minutes of the whole use.
    EXPECT_GE(wait - t0, 12500u) << "five minutes at least";
    EXPECT_LE(wait - t0, 35000u);
    // Before the wait is over no new period starts.
    g.order_queue->destroy();
    // 10000 ms is below the shortest period of 12500, so this holds whatever length was drawn.
    game_sys.total_game_time = t0 + 10000;
    g.activity_step();
    EXPECT_EQ(g.order_queue->count(), 0);
    // Ten minutes are 25000 ms.
    game_sys.total_game_time = t0 + 24999;
    tick(g);
    EXPECT_EQ(g.action.step, 2);
    game_sys.total_game_time = t0 + 25000;
    tick(g);
    EXPECT_EQ(g.action.step, 3);
    EXPECT_EQ(device->state, 0);
    g.hands[2].item = 0;
}

TEST_F(RoomPastimeTest, EveryAvailableOptionOfTheChoiceIsEquallyLikely)
{
    // One item, or its class, for each of the nine options, so all of them can be drawn. They
    // stand side by side on row 16, from cell 6 to 14.
    const struct
    {
        int32_t class_id, type_id;
    } items[] = {{220, 220}, {62, 600},  {205, 205}, {58, 58},  {55, 55},
                 {53, 601},  {118, 118}, {35, 35},   {351, 351}};
    int32_t x = 6;
    for (const auto& c : items)
        item(c.class_id, c.type_id, x++, 16, spots(2));
    int seen[10] = {};
    for (int i = 0; i < 900; ++i) {
        UnitGuest& g = guest();
        start(g, ACT_ROOM_PASTIME_CHOICE, 0, 5);
        tick(g);
        // Step 81 splits into option 8 and its first step 1. A step of 1000 would fail the second
        // check here, so a choice that found nothing is noticed.
        const int32_t option = g.action.step / 10;
        ASSERT_EQ(g.action.step % 10, 1);
        ASSERT_TRUE(option >= 1 && option <= 9);
        ++seen[option];
    }
    // Each option is expected 100 times in 900, with a spread of about 9, so limits 40 away rarely
    // fail by chance but would show an option that is left out or drawn twice as often.
    for (int k = 1; k <= 9; ++k) {
        EXPECT_GT(seen[k], 60) << k;
        EXPECT_LT(seen[k], 140) << k;
    }
}

TEST_F(RoomPastimeTest, TheGameIsPlayedAtItsTwoPositionsUntilTheTimeIsUp)
{
    item(35, 35, 12, 12, spots(2));
    for (int32_t minutes : {0, 2}) {
        SCOPED_TRACE(minutes);
        UnitGuest& g = guest();
        start(g, ACT_PLAY_TYPE35_ITEM, room->number, minutes);
        g.action.step = 3;
        std::vector<int32_t> used;
        // The game lies on top of the suspended observer, so the count falls to 0 when the game
        // ends; 40 rounds stop a game that never does.
        for (int i = 0; i < 40 && g.suspended_count > 0; ++i) {
            game_sys.total_game_time += 1000;
            // In step 3 no position has been used yet, so there is nothing to clear. Later the
            // field would otherwise still name the game, as no order is really finished here.
            if (g.action.step > 3)
                g.used_item = 0; // as every finished order leaves it
            tick(g);
            if (const int32_t p = used_position(g))
                used.push_back(p);
        }
        EXPECT_EQ(told(g), 1) << "ended";
        ASSERT_GE(used.size(), 2u);
        // Strict turns: even entries are position 1 and odd ones position 2. With 0 minutes the
        // time is up at once, yet the round that was begun is played to its end, which gives
        // exactly two uses.
        for (size_t k = 0; k < used.size(); ++k)
            EXPECT_EQ(used[k], k % 2 == 0 ? 1 : 2) << k;
        if (minutes == 0)
            EXPECT_EQ(used.size(), 2u) << "one round";
        else
            EXPECT_GT(used.size(), 2u);
        EXPECT_EQ(g.used_item, 0);
    }
}

TEST_F(RoomPastimeTest, AGameWithoutATargetRoomEndsInsteadOfWaiting)
{
    add_room(24, 4, 30, 10);
    for (int32_t target : {0, 9999}) {
        UnitGuest& g = guest(26, 6);
        // With no room of its own and no valid target the guest has nothing to fall back on,
        // though it stands in a room. Step 2 must then end the game with 0 and not try again on
        // each tick.
        g.block.room = 0;
        start(g, ACT_PLAY_TYPE35_ITEM, target, 10);
        g.action.step = 2;
        tick(g);
        EXPECT_EQ(told(g), 0) << target;
    }
    // Outside every room, with no target either.
    UnitGuest& g = guest(2, 2);
    start(g, ACT_PLAY_TYPE35_ITEM, 0, 10);
    g.action.step = 2;
    tick(g);
    EXPECT_EQ(told(g), 0);
}

TEST_F(RoomPastimeTest, EquipmentIsChosenAtEvenOddsAndTheUseAlwaysTellsZero)
{
    Item* a = item(62, 610, 12, 12, spots(1));
    Item* b = item(61, 611, 14, 14, spots(1));
    int first = 0;
    for (int i = 0; i < 400; ++i) {
        UnitGuest& g = guest();
        start(g, ACT_EQUIPMENT_USE, room->number, 30);
        g.action.step = 6;
        tick(g);
        ASSERT_TRUE(g.use_target == a->number || g.use_target == b->number);
        // Counts how often the first item was taken. Even odds give 200 of 400 with a spread of
        // 10, so the limits lie four spreads away.
        first += g.use_target == a->number;
        EXPECT_EQ(g.action.step, 7);
    }
    EXPECT_GT(first, 160);
    EXPECT_LT(first, 240);
    UnitGuest& g = guest();
    start(g, ACT_EQUIPMENT_USE, room->number, 30);
    g.action.step = 8;
    // The step reports 1, but the use tells 0 all the same, so whoever started it cannot learn
    // from the result that it went well.
    g.activity_finish(1);
    EXPECT_EQ(told(g), 0);
}

TEST_F(RoomPastimeTest, TheClothesRoutineDressesForTheNightAndGivesUpAfterTenChanges)
{
    add_area(*room, 3, 6, 6, 12, 12, 15);
    // With going to bed beneath the routine the guest changes to row 5, otherwise to row 0. Step 6
    // is kept until the change is done: after 9 tries it asks once more, after 10 it leaves the
    // clothes as they are and goes to step 7.
    const struct
    {
        bool to_bed;
        int32_t tries, pending, step;
    } cases[] = {{true, 0, 5, 6}, {false, 0, 0, 6}, {true, 10, -1, 7}, {true, 9, 5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to_bed << " " << c.tries);
        UnitGuest& g = guest(8, 8);
        // Row 1 is neither of the two wanted rows, so a change is needed in each case; -1 stands
        // for no change pending, which lets the test see a request for row 0.
        g.clothes_row = 1;
        g.pending_clothes_row = -1;
        // The bedtime action must be started before the routine, so that it lies beneath it when
        // the routine looks.
        if (c.to_bed)
            g.start_action(ACT_GO_TO_BED, room->number, 0);
        start(g, ACT_AREA15_CLOTHES_ROUTINE);
        g.action.step = 6;
        g.action.tries = static_cast<uint16_t>(c.tries);
        tick(g);
        EXPECT_EQ(g.pending_clothes_row, c.pending);
        EXPECT_EQ(g.action.step, c.step);
    }
    // The type-207 use three times in ten.
    item(207, 207, 10, 10, spots(1), 3);
    // Here the high draws use the item: 70 to 99 out of 100, which is three in ten. Step 4 follows
    // either way.
    for (const auto& [draw, uses] : {std::pair{69, false}, std::pair{70, true}}) {
        UnitGuest& g = guest(8, 8);
        start(g, ACT_AREA15_CLOTHES_ROUTINE);
        g.action.step = 3;
        g.order_queue->destroy();
        seed_next_draw(draw_for(100, draw));
        g.activity_step();
        EXPECT_EQ(used_position(g) == 1, uses) << draw;
        EXPECT_EQ(g.action.step, 4);
    }
}

TEST_F(RoomPastimeTest, TheOwnAreaVisitEndsOutsideTheBookedRoom)
{
    Room& other = add_room(24, 4, 30, 10);
    UnitGuest& g = guest(26, 6);
    ASSERT_EQ(g.room_at_position(), other.number);
    start(g, ACT_OWN_AREA15_VISIT, room->number, 10);
    g.action.step = 4;
    // Both guests report the same success in the same step; only the room they stand in differs,
    // so the result 0 here and step 5 below come from the place alone.
    g.activity_finish(1);
    EXPECT_EQ(told(g), 0);
    UnitGuest& h = guest();
    start(h, ACT_OWN_AREA15_VISIT, room->number, 10);
    h.action.step = 4;
    h.activity_finish(1);
    EXPECT_EQ(h.action.step, 5);
}

TEST_F(RoomPastimeTest, ACompanionInItsStayFollowsItsLeaderIntoTheTalkOrHug)
{
    // The companion joins only if the leader both has the activity and names it as partner. With
    // the hug beneath and the talk on top it joins the talk; in the last two cases one of the two
    // conditions is missing.
    const struct
    {
        std::vector<int32_t> leader_has;
        bool chosen;
        int32_t joins; // 0: it draws as usual
    } cases[] = {{{ACT_TALK}, true, ACT_TALK},
                 {{ACT_HUG}, true, ACT_HUG},
                 {{ACT_HUG, ACT_TALK}, true, ACT_TALK},
                 {{ACT_TALK}, false, 0},
                 {{}, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leader_has.size() << " " << c.chosen);
        UnitGuest& lead = guest();
        UnitGuest& mate = guest(9, 9);
        make_test_party(lead, {&mate});
        for (int32_t k : c.leader_has)
            lead.start_action(k, room->number, 0);
        lead.partner_unit = c.chosen ? mate.unit_number : 0;
        mate.start_action(ACT_OWN_ROOM_STAY, room->number, 60);
        mate.action.step = 3;
        tick(mate);
        if (c.joins) {
            EXPECT_EQ(mate.action.kind, c.joins);
            // The joined activity gets the room's number as its target, taken over by the
            // companion along with the kind.
            EXPECT_EQ(mate.action.target, room->number);
        } else {
            EXPECT_NE(mate.action.kind, ACT_TALK);
            EXPECT_NE(mate.action.kind, ACT_HUG);
        }
        clear_town_customers();
    }
}

TEST_F(RoomPastimeTest, ASeatedGuestSkipsTheSitStep)
{
    Item* chair = item(11, 2, 12, 12, spots(1, 2));
    for (int32_t kind : {ACT_READ_BOOK, ACT_EAT_SNACK, ACT_DRINK, ACT_USE_PDA, ACT_PHONE_CALL}) {
        SCOPED_TRACE(kind);
        UnitGuest& g = guest();
        g.hands[2].item = chair->number;
        start(g, kind);
        // The call has its sitting step at 3, since its step 2 is another of its drawn choices;
        // the other pastimes sit at step 2.
        g.action.step = kind == ACT_PHONE_CALL ? 3 : 2;
        const int32_t step = g.action.step;
        tick(g);
        EXPECT_EQ(g.order_queue->count(), 0);
        EXPECT_EQ(g.action.step, step + 1);
        g.hands[2].item = 0;
    }
    // Standing, it sits down on a chair, an armchair or a bed.
    UnitGuest& g = guest();
    start(g, ACT_READ_BOOK);
    g.action.step = 2;
    int32_t sat = 0;
    // The seat is drawn among three kinds, but the room has just the chair, so some rounds find
    // nothing. Thirty rounds make at least one hit on the chair all but certain, and the step is
    // set back after each.
    for (int i = 0; i < 30; ++i) {
        tick(g);
        if (g.use_target == chair->number)
            ++sat;
        g.action.step = 2;
    }
    EXPECT_GT(sat, 0);
}

TEST_F(RoomPastimeTest, AGuestOnTheSeatFacingTheSetWatchesAtOnce)
{
    const float d2r = 0.017453292f;
    ItemInteract front{};
    // The watching place is one cell wide, from one and a half to half a cell left of the set's
    // centre. For the set on cell 14 that is cell 13 of the same row, and the chair on cell 9 lies
    // further along that line.
    front.x1 = -cell - cell / 2, front.y1 = -cell / 2;
    front.x2 = front.x1 + cell, front.y2 = front.y1 + cell;
    front.direction = 0.0f * d2r;
    front.group = 1;
    front.type = 1;
    Item* tv = item(15, 61, 14, 12, {front});
    Item* chair = item(11, 2, 9, 12, spots(1, 2));
    // Checks the layout before the guest is involved: if the chair did not count as facing the
    // set, the steps below would fail for a reason that has nothing to do with watching.
    ASSERT_EQ(tv->random_facing_item_of_class(11), chair->number) << "the fixture's line";
    UnitGuest& g = guest();
    g.hands[2].item = chair->number;
    start(g, ACT_WATCH_TV);
    g.action.target = tv->number;
    g.action.step = 2;
    tick(g);
    EXPECT_EQ(g.order_queue->count(), 0);
    EXPECT_EQ(g.action.step, 7);
    g.hands[2].item = 0;
    // Standing, it is sent to that seat.
    UnitGuest& h = guest();
    start(h, ACT_WATCH_TV);
    h.action.target = tv->number;
    h.action.step = 2;
    tick(h);
    EXPECT_EQ(h.use_target, chair->number);
    // Both ways lead to step 7: the seated guest gets there without an order, the standing one
    // with the order to take the chair, which is done before the step runs.
    EXPECT_EQ(h.action.step, 7);
}

// Seated or lying, a guest keeps its seat's or bed's motion, which a
// standing pastime script cannot take over: the pastime still ends, and the
// seat or bed is let go when the guest next walks away.
TEST_F(RoomPastimeTest, APastimeBegunInASeatOrInBedLeavesTheSeatOrBedFree)
{
    // The first stage sits down and the second, being continuous, holds the pose without ending.
    // That keeps hand 2 occupied while the pastime's own script is played.
    const int32_t seat_use = script("Code SeatUse InteractionStageBegin UnitAnimation Sit "
                                    "NextInteractionStage InteractionFlag Continuous "
                                    "UnitAnimation Sit InteractionStageEnd");
    const int32_t bed_use = script("Code BedUse InteractionStageBegin UnitAnimation Sit "
                                   "NextInteractionStage InteractionFlag Continuous "
                                   "UnitAnimation Lie InteractionStageEnd");
    for (const char* name : {"UsePDA", "MobilePhone"})
        script(std::string("Code ") + name +
               " InteractionStageBegin InteractionFlag Durational "
               "UnitAnimation Stand InteractionStageEnd");
    Item* chair = item(11, 2, 12, 12, {spot(seat_use, 1, -16, -16, 16, 16, 270, 2)});
    Item* bed = item(7, 24, 16, 12, {spot(bed_use, 1, -16, -16, 16, 16, 0, 2)});
    // Runs the whole unit tick with its real orders, unlike the fixture's tick(), because taking
    // and leaving the seat are under test. The condition is checked once more after the last tick,
    // and a false result fails the caller's assertion.
    const auto run = [](UnitGuest& g, const std::function<bool()>& done) {
        for (int t = 0; t < 1000; ++t) {
            if (done())
                return true;
            game_sys.total_game_time += game_sys.frame_game_time;
            g.tick();
        }
        return done();
    };
    for (const auto& [used, kind] :
         {std::pair{chair, ACT_USE_PDA}, std::pair{bed, ACT_PHONE_CALL}}) {
        Item* seat = used;
        SCOPED_TRACE(seat->class_id());
        UnitGuest& g = guest();
        ASSERT_NE(g.go_use_item(seat->number, 1, 0), 0);
        // Waits for stage 2, the held pose. Starting the pastime during the first stage would test
        // a guest that is still sitting down.
        ASSERT_TRUE(
            run(g, [&] { return g.hands[2].item == seat->number && g.hands[2].stage == 2; }));
        // The pose of the seat or bed, kept to show below that the pastime's standing script did
        // not replace it.
        const int32_t held = g.activity_state;
        start(g, kind);
        // Step 1 draws the seated play, the phone or the standing play; a
        // seated guest plays in its seat.
        g.action.step = kind == ACT_PHONE_CALL ? 3 : 2;
        ASSERT_TRUE(run(g, [&] { return g.action.kind == observer; }));
        EXPECT_EQ(told(g), 1);
        EXPECT_FALSE(g.hands[0].is_busy()) << "the script slot is free again";
        EXPECT_EQ(g.hands[2].item, seat->number) << "still seated after the pastime";
        EXPECT_EQ(g.activity_state, held);

        // Ends the observer action that is left, so that the walk added next is the only thing the
        // guest has to do.
        g.finish_action(1);
        g.order_queue->add(&g, ORDER_WALK, 1, 0, static_cast<int32_t>(at(8)),
                           static_cast<int32_t>(at(16)), static_cast<int32_t>(g.position.z), 1, 0,
                           0);
        // Both conditions are needed: the queue's count can be 0 while the last order is still the
        // current one.
        ASSERT_TRUE(run(g, [&] {
            return g.order_queue->current.type == ORDER_NONE && g.order_queue->count() == 0;
        }));
        EXPECT_FALSE(g.hands[2].is_busy());
        // The hand being empty is not enough; the seat or bed must have cleared its own mark too,
        // or no other guest could use it.
        EXPECT_EQ(seat->occupied_groups, 0u);
        EXPECT_EQ(g.cell_y, 16);
    }
}

} // namespace
