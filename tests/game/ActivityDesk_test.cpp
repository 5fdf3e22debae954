// The front desk's activities, the short stay, changing clothes and the
// night in the guest room, on the fixture's one-level hotel: the lobby's
// look round, the queue's limit, the three drawn activities of a short
// stay, the changing place by sex and the extras after changing, the
// shared bed and the light switch's limit. Chances are counted over every
// 15-bit draw.
#include "ActivityFixture.h"

#include "activities/ActivityRecord.h"
#include "activities/GuestActivityTable.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "support/SharedRandomDraw.h"
#include "support/TestFirm.h"
#include "support/TestRoom.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using activity_test::ActivityTest;

class DeskTest : public ActivityTest
{
public:
    void TearDown() override
    {
        clear_test_firm_rows();
        ActivityTest::TearDown();
    }
    // An item of the class and type at the cell, on the floor's list, with
    // one position of type 1 below it.
    Item& item_at(int32_t cls, int32_t type, int32_t cx, int32_t cy)
    {
        Item& it =
            *make<Item>(add_def(cls, type, {position(1, 1, -16, 16, 16, 48, 270)}), at(cx), at(cy));
        it.set_rect_fields(cx, cy, cx, cy);
        floor->items->add(&it.number);
        return it;
    }
    // A front desk of the mode at (cx, 4), its guests' spots below it.
    ItemFrontDesk& desk(int32_t cx, int32_t mode)
    {
        const int32_t def =
            add_def(20, 26,
                    {position(1, 1, -16, -48, 16, -16, 90), position(1, 2, 16, -48, 48, -16, 90),
                     position(1, 3, -48, -48, -16, -16, 90)});
        auto& d = *make<ItemFrontDesk>(def, at(cx), at(4));
        d.desk_mode = mode;
        d.set_rect_fields(cx, 4, cx, 4);
        floor->items->add(&d.number);
        return d;
    }
    // An item of the room, standing in its layout area la (0 none).
    Item& in_room(Room& r, int32_t cls, int32_t type, int32_t cx, int32_t cy, int32_t la = 0)
    {
        Item& it = item_at(cls, type, cx, cy);
        it.room = r.number;
        it.room_area = la;
        add_test_room_item(r, it.number);
        return it;
    }
    static int32_t ordered_item(const UnitGuest& g)
    {
        const Order* o = last_order(g);
        return o ? +o->p[0] : 0;
    }
    static void set_sex(UnitGuest& g, char sex) { town_customer(1, g.customer)->sex = sex; }
};

// ---- the front desk

// The look round the lobby ends at once for a draw of 1 to 30 of
// random_range(1, 100), 29.5 times in 99; else the guest goes to one of the
// lobby's items. Each lobby item is there, so that every other draw sends it.
TEST_F(DeskTest, TheLookRoundTheLobbyEndsAtOnce29AndAHalfTimesIn99)
{
    int32_t x = 8;
    for (int32_t type : {59, 104, 103, 156})
        item_at(30, type, x++, 12);
    item_at(52, 200, x, 12);
    UnitGuest& g = guest();
    int32_t at_once = 0;
    for (uint32_t r = 0; r < 32768; ++r) {
        g.action = UnitAction{};
        g.action.kind = ACT_ARRIVE_AT_DUZAV;
        g.action.target = firm->number;
        g.action.step = 7;
        seed_next_draw(r);
        g.activity_step();
        at_once += g.action.step == 8 && last_order(g) == nullptr;
        drop_orders(g);
    }
    EXPECT_EQ(at_once, 9764); // the draws up to 9763 of 32768
    g.action = UnitAction{};
}

// A guest carrying its luggage never uses the lobby's type-156 item.
TEST_F(DeskTest, AGuestWithItsLuggageLeavesTheLobbysType156Alone)
{
    const int32_t seat = item_at(30, 156, 12, 12).number;
    UnitGuest& g = guest();
    const auto uses = [&](bool carrying) {
        g.guest_flag = carrying ? 1 : 0;
        int32_t n = 0;
        for (uint32_t r = 0; r < 32768; r += 4) {
            g.action = UnitAction{};
            g.action.kind = ACT_ARRIVE_AT_DUZAV;
            g.action.step = 7;
            seed_draw_after(1, r); // the choice among the five, after the end draw
            g.activity_step();
            n += ordered_item(g) == seat;
            drop_orders(g);
        }
        g.action = UnitAction{};
        return n;
    };
    EXPECT_GT(uses(false), 0);
    g.guest_flag = 1;
    ASSERT_TRUE(g.shows_hand_item()) << "a guest of a customer with its luggage shown";
    EXPECT_EQ(uses(true), 0);
}

// Arrival and check-out give up a queue wait that gave up once 51 join
// orders were given; check-in queues without a limit.
TEST_F(DeskTest, ArrivalAndCheckOutGiveUpTheQueueAfter51Tries)
{
    set_test_firm_type(*firm, 4);
    desk(10, 1);
    desk(20, 2);
    const struct
    {
        ActivityNumber kind;
        int32_t step;  // the queue's step
        int32_t tries; // before the tick
        int32_t next;  // the step after a queue wait that gave up
    } cases[] = {
        {ACT_ARRIVE_AT_DUZAV, 3, 50, 11},
        {ACT_CHECK_OUT, 6, 50, 9},
        {ACT_CHECK_IN, 4, 500, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        UnitGuest& g = guest(15, 15);
        g.start_action(c.kind, firm->number, 0);
        g.action.step = c.step;
        g.action.tries = static_cast<uint16_t>(c.tries);
        g.order_queue->completed = 0;
        g.activity_step();
        const Order* o = last_order(g);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(+o->type, ORDER_JOIN_QUEUE);
        if (c.kind != ACT_CHECK_IN) {
            EXPECT_EQ(g.action.tries, 51);
            EXPECT_EQ(g.action.step, c.step);
            drop_orders(g);
            g.order_queue->completed = 0;
            g.activity_step();
        }
        EXPECT_EQ(g.action.step, c.next);
        g.end_all_actions();
    }
}

// A desk whose spot serves a guest offers no free one: the others line up
// for it and keep their stay.
TEST_F(DeskTest, WhileTheDeskServesAGuestTheOthersLineUp)
{
    ItemFrontDesk& d = desk(10, 1);
    d.set_group_occupied(d.interaction_group(1));
    ASSERT_EQ(d.pick_interaction(1), 0);
    for (const auto& [kind, step] : {std::pair{ACT_CHECK_IN, 4}, {ACT_ARRIVE_AT_DUZAV, 3}}) {
        SCOPED_TRACE(kind);
        UnitGuest& g = guest(15, 15);
        g.start_action(kind, firm->number, 0);
        g.action.step = step;
        g.activity_step();
        const Order* o = last_order(g);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(+o->type, ORDER_JOIN_QUEUE);
        EXPECT_EQ(g.desk_item, d.number);
        EXPECT_EQ(g.desk_spot, 1);
        EXPECT_EQ(g.action.step, kind == ACT_CHECK_IN ? 5 : 3) << "still on its way";
        g.end_all_actions();
    }
}

// ---- the short stay

// Three started activities end the draws: 10 at each start and 1 at each
// end, 32 at the third end.
TEST_F(DeskTest, AShortStayChecksOutAfterItsThirdActivity)
{
    Room& r = add_room(20, 20, 25, 25, 2);
    Layout& l = *layout_list.get(layout_list.add_new(2, firm->number));
    l.add_room_number(r.number);
    r.layout = l.number;
    firm->add_layout(l.number);

    UnitGuest& g = guest();
    g.start_action(ACT_SHORT_STAY, firm->number, 0);
    g.action.step = 2;
    int32_t started = 0;
    for (int32_t t = 0;
         t < 10 && g.has_action(ACT_SHORT_STAY) && g.suspended_count == 0 && g.action.step == 2;
         ++t) {
        g.activity_record->pending_code = 35; // a meal: a room of kind 2
        g.activity_step();
        ASSERT_EQ(g.action.kind, ACT_RESTAURANT_MEAL);
        EXPECT_EQ(g.action.target, r.number);
        ++started;
        EXPECT_EQ(g.suspended_actions[0].tries, 11 * started - 1);
        g.finish_action(1);
    }
    EXPECT_EQ(started, 3);
    EXPECT_EQ(g.action.kind, ACT_SHORT_STAY);
    EXPECT_EQ(g.action.step, 3);
    EXPECT_EQ(g.activity_record->code, 35);

    // A code that no script carries out counts as a draw without a room,
    // although the firm has rooms of every kind.
    g.end_all_actions();
    g.start_action(ACT_SHORT_STAY, firm->number, 0);
    g.action.step = 2;
    g.activity_record->pending_code = 36;
    g.activity_step();
    EXPECT_EQ(g.action.kind, ACT_SHORT_STAY);
    EXPECT_EQ(g.suspended_count, 0);
    EXPECT_EQ(g.action.step, 2);
    EXPECT_EQ(g.action.tries, 1);
}

// ---- changing clothes

// Men change in changing places of kind 20, women in those of kind 21.
TEST_F(DeskTest, AGuestChangesInAPlaceOfItsSex)
{
    const struct
    {
        char sex;
        int32_t area_kind;
        int32_t next; // 4: it takes a cubicle there; 5: none here, none found
    } cases[] = {{'M', 20, 4}, {'F', 20, 5}, {'F', 21, 4}, {'M', 21, 5}};
    int32_t x = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sex << " " << c.area_kind);
        Room& r = add_room(x, 4, x + 4, 8);
        add_area(r, 7, x, 4, x + 4, 8, c.area_kind);
        UnitGuest& g = guest(x + 2, 6);
        x += 6;
        set_sex(g, c.sex);
        g.clothes_row = 1;
        g.start_action(ACT_CHANGE_CLOTHES, 5, 0);
        g.action.step = 3;
        g.activity_step();
        EXPECT_EQ(g.action.step, c.next);
        g.end_all_actions();
    }
}

// After changing into anything but its usual clothes a guest in its
// changing area uses the area's type-207 item one time in five; in its
// usual clothes never.
TEST_F(DeskTest, TheExtrasAfterChangingAreForOtherClothesOnly)
{
    Room& r = add_room(4, 4, 12, 12);
    RoomArea& a = add_area(r, 7, 4, 4, 12, 12, 20); // layout area 7, room area 1
    ASSERT_NE(a.number, a.layout_area);
    const int32_t extra = in_room(r, 30, 207, 10, 10, 7).number;
    UnitGuest& g = guest(6, 6);
    set_sex(g, 'M');
    const auto uses = [&](int32_t clothes) {
        g.clothes_row = clothes;
        int32_t n = 0;
        for (uint32_t d = 0; d < 32768; ++d) {
            g.action = UnitAction{};
            g.action.kind = ACT_CHANGE_CLOTHES;
            g.action.target = clothes;
            g.action.step = 6;
            seed_next_draw(d);
            g.activity_step();
            n += ordered_item(g) == extra;
            drop_orders(g);
        }
        g.action = UnitAction{};
        return n;
    };
    EXPECT_EQ(uses(g.outfit_kind()), 0);
    EXPECT_EQ(uses(g.outfit_kind() + 5), 6553); // the draws from 26215
}

// ---- the night

class NightTest : public DeskTest
{
public:
    Room* room = nullptr;
    UnitGuest* g = nullptr;

    void SetUp() override
    {
        DeskTest::SetUp();
        room = &add_room(4, 4, 12, 12, 1);
        g = &guest(6, 6);
        g->block.room = room->number;
        g->start_action(ACT_GO_TO_BED, room->number, 60);
    }
};

// The companion's bed is shared when it is a double bed (types 21 to 23),
// never a single one (type 24).
TEST_F(NightTest, OnlyADoubleBedIsShared)
{
    UnitGuest& mate = guest(7, 7);
    make_test_party(*g, {&mate});
    for (const auto& [type, shared] : {std::pair{21, true}, {23, true}, {24, false}}) {
        SCOPED_TRACE(type);
        Item& bed = item_at(7, type, 10, 10);
        mate.reserved_item = bed.number;
        g->action.step = 7;
        g->activity_step();
        EXPECT_EQ(ordered_item(*g), shared ? bed.number : 0);
        EXPECT_EQ(g->action.step, shared ? 8 : 7) << "in bed, or still looking for one";
        drop_orders(*g);
    }
    mate.reserved_item = 0;
}

// Ten uses of the light switch that leave the lights on; the eleventh call
// puts them out before the night, but leaves them out after it.
TEST_F(NightTest, TheEleventhCallSetsTheLightsOffBeforeTheNightOnly)
{
    const int32_t sw = in_room(*room, 22, 86, 8, 8).number;
    room->lights_on = 1;
    g->action.step = 6;
    for (int32_t call = 1; call <= 10; ++call) {
        g->activity_step();
        EXPECT_EQ(ordered_item(*g), sw) << call;
        drop_orders(*g);
    }
    EXPECT_EQ(g->action.step, 6);
    EXPECT_EQ(room->lights_on, 1);
    g->activity_step();
    EXPECT_EQ(room->lights_on, 0);
    EXPECT_EQ(g->action.step, 7);

    g->action.step = 8;
    g->action.tries = 0;
    for (int32_t call = 1; call <= 10; ++call) {
        g->activity_step();
        drop_orders(*g);
    }
    EXPECT_EQ(g->action.step, 8);
    g->activity_step();
    EXPECT_EQ(g->action.step, 9);
    EXPECT_EQ(room->lights_on, 0) << "left as they are";
}

} // namespace
