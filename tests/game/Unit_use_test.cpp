// What a unit is asked to use: the order type walk_to_item picks by the
// item and the hands, with its parameters; two-unit uses and scripts and
// what they need of both queues; the walk to the held item's spot; and the
// one reservation a unit holds, also when its item vanishes.
#include "UnitHandFixture.h"

#include "items/ItemArray.h"
#include "units/OrderQueue.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using unit_test::HandTest;

// Adds items that all have one interaction spot, numbered 1, so the tests can vary class, type and
// kind while the geometry stays the same.
class UseTest : public HandTest
{
public:
    // An item at cell (10, 10) whose interaction 1, of the kind, is the cell east of it.
    Item* item(int32_t class_id, int32_t type_id, int32_t kind, float x = 0, float y = 0)
    {
        // The spot's rectangle runs from 16 to 48 in x and from -16 to 16 in y, so its centre is
        // 32, 0 from the item. The orders below are checked against these offsets. A coordinate of
        // 0 means "not given" and becomes at(10), so an item cannot be put at 0 with this helper.
        return make<Item>(add_def(class_id, type_id, {position(kind, 1, 16, -16, 48, 16)}),
                          x ? x : at(10), y ? y : at(10));
    }
    static const Order* only_order(const Unit& u)
    {
        // Null for an empty queue and also for two or more orders, so a null check on the result
        // proves that exactly one was added. The current order is not part of count().
        return u.order_queue->count() == 1 ? u.order_queue->get(1) : nullptr;
    }
};

// Each row isolates one rule of the choice. The order type depends on the item's class, its type,
// the kind of the spot and what is in the hand, and the rows also show which rule goes first when
// two of them fit.
TEST_F(UseTest, WalkToItemPicksTheOrderTypeByTheItemAndTheHands)
{
    enum Held
    {
        nothing,
        same_set,
        other_set,
    };
    // The pairs to compare: with a tray of the same set, kinds 3 and 8 give the WITH_HELD order
    // while kind 1 does not. Type 209 is a pool facility in class 0, but in class 8 with kind 2 it
    // is picked up, so that check comes before the one by type.
    const struct
    {
        const char* what;
        int32_t class_id, type_id, kind;
        Held held;
        uint32_t type;
    } cases[] = {
        {"an ordinary item", 0, 0, 1, nothing, ORDER_USE_ITEM},
        {"a seat of the tray's set", 0, 0, 3, same_set, ORDER_USE_ITEM_WITH_HELD},
        {"kind 8 of the tray's set", 0, 0, 8, same_set, ORDER_USE_ITEM_WITH_HELD},
        {"kind 1 of the tray's set", 0, 0, 1, same_set, ORDER_USE_ITEM},
        {"a seat of another set", 0, 0, 3, other_set, ORDER_USE_ITEM},
        {"a screen while carrying", 0, 51, 4, other_set, ORDER_USE_ITEM_APPROACH_HELD},
        {"class 8 kind 2 before any type", 8, 209, 2, nothing, ORDER_PICK_UP},
        {"class 2 kind 2", 2, 0, 2, nothing, ORDER_PICK_UP},
        {"class 2 kind 1", 2, 0, 1, nothing, ORDER_USE_ITEM},
        {"a screen", 0, 61, 4, nothing, ORDER_USE_ITEM_APPROACH},
        {"type 297", 0, 297, 1, nothing, ORDER_USE_ITEM_KIND_A},
        {"type 298", 0, 298, 1, nothing, ORDER_USE_ITEM_KIND_A},
        {"type 304", 0, 304, 1, nothing, ORDER_USE_ITEM_KIND_A},
        {"type 299", 0, 299, 1, nothing, ORDER_USE_ITEM_KIND_B},
        {"a pool facility", 0, 209, 1, nothing, ORDER_USE_POOL_ITEM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& u = unit_on_cell(5, 5);
        Item* it = item(c.class_id, c.type_id, c.kind);
        // The target always has set 4. The tray gets 4 or 9, which makes it match or not.
        it->item_set = 4;
        if (c.held != nothing) {
            Item* tray = item(0, 0, 1, at(3), at(3));
            tray->item_set = c.held == same_set ? 4 : 9;
            u.take_item(tray->number, 1, 2);
        }
        const int32_t answer = u.walk_to_item(it->number, 1, 1500);
        const Order* o = only_order(u);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(answer, 1);
        // The unary plus hands the macro a plain copy of the value instead of the order's field
        // itself. The same is done for the other order fields.
        EXPECT_EQ(+o->type, c.type);
        EXPECT_EQ(+o->priority, 1);
        EXPECT_EQ(+o->p[0], it->number);
        // Only the spot's number; a use by two units also packs the partner into the upper half.
        EXPECT_EQ(+o->p[1], 1);
        EXPECT_EQ(+o->p[4], 0);
        EXPECT_EQ(+o->p[5], 1500);
        EXPECT_EQ(u.use_target, it->number);
        float wx = 0, wy = 0;
        int32_t facing = 0;
        if (c.type == ORDER_USE_ITEM_APPROACH) {
            // The point is asked from the item once more and compared with the order. The order
            // stores whole numbers, so the float coordinates are cut in the same way.
            ASSERT_TRUE(it->approach_point(1, wx, wy, facing));
            EXPECT_EQ(+o->p[2], int32_t(wx));
            EXPECT_EQ(+o->p[3], int32_t(wy));
        } else if (c.type == ORDER_USE_ITEM_APPROACH_HELD) {
            // With something in the hand the unit is not sent to the approach point: the order
            // carries the place where it already stands.
            EXPECT_EQ(+o->p[2], int32_t(at(5))) << "the unit's own cell";
            EXPECT_EQ(+o->p[3], int32_t(at(5)));
        } else {
            EXPECT_EQ(+o->p[2], 32) << "the spot's offset from the item";
            EXPECT_EQ(+o->p[3], 0);
        }
        // The tray is put down before its holder is removed, so no removed unit is left holding it
        // when the next case starts.
        if (u.hand2_busy())
            UnitHand::drop(u, 2);
        unit_array.remove_unit(u.unit_number);
    }
}

TEST_F(UseTest, WalkToItemAddsNothingForASpotOutOfRangeOrAScreenWithoutAPlaceToStand)
{
    Unit& u = unit_on_cell(5, 5);
    Item* it = item(0, 0, 1);
    // Spots are numbered from 1 and this item has one, so 0 and 2 lie just outside the range on
    // either side.
    EXPECT_EQ(u.walk_to_item(it->number, 0, 0), 0);
    EXPECT_EQ(u.walk_to_item(it->number, 2, 0), 0);
    EXPECT_EQ(u.walk_to_item(999, 1, 0), 0);
    EXPECT_EQ(u.order_queue->count(), 0);
    // A refused walk must not leave a target behind, as no order would ever come to clear it.
    EXPECT_EQ(u.use_target, 0);
    // Nowhere to stand before the screen: the floor's cells all taken.
    Item* screen = item(0, 61, 4);
    // Covers the whole 32 x 32 grid, so the search for a place to stand cannot succeed anywhere.
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            floor->get_grid_cell(x, y)->put(FloorGridCell::item_cover, 1);
    EXPECT_EQ(u.walk_to_item(screen->number, 1, 0), 0);
    EXPECT_EQ(u.order_queue->count(), 0);
    EXPECT_EQ(u.use_target, 0);
}

TEST_F(UseTest, ATwoUnitUseNeedsBothQueuesEmpty)
{
    Item* it = item(0, 0, 1);
    // The first round has empty hands. In the second both units hold an item, which turns the lead
    // and follow orders into their HELD forms.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        Unit& u = unit_on_cell(5, 5);
        Unit& p = unit_on_cell(6, 5);
        if (held) {
            Item* tray = item(0, 0, 1, at(3), at(3));
            u.take_item(tray->number, 1, 2);
            Item* other = item(0, 0, 1, at(3), at(20));
            p.take_item(other->number, 1, 2);
        }
        EXPECT_EQ(u.order_use_item(it->number, 1, p.unit_number, 800), 1);
        const Order* lead = only_order(u);
        const Order* follow = only_order(p);
        ASSERT_NE(lead, nullptr);
        ASSERT_NE(follow, nullptr);
        // The unit that is asked leads, and the partner passed to the call follows.
        EXPECT_EQ(+lead->type, held ? ORDER_USE_ITEM_LEAD_HELD : ORDER_USE_ITEM_LEAD);
        EXPECT_EQ(+follow->type, held ? ORDER_USE_ITEM_FOLLOW_HELD : ORDER_USE_ITEM_FOLLOW);
        // The low half holds the spot and the high half the other unit's number. With a partner
        // numbered 7 this is 1 + (7 << 16) = 0x70001. Each order names the opposite unit, so the
        // two can find one another.
        EXPECT_EQ(uint32_t(lead->p[1]), 1u + (uint32_t(p.unit_number) << 16));
        EXPECT_EQ(uint32_t(follow->p[1]), 1u + (uint32_t(u.unit_number) << 16));
        EXPECT_EQ(+lead->p[2], 32);
        EXPECT_EQ(+follow->p[2], 32);
        EXPECT_EQ(+follow->p[5], 800);
        EXPECT_EQ(u.use_target, it->number);
        // Both trays are put down, so neither unit goes into the next round with a full hand.
        for (Unit* v : {&u, &p})
            if (v->hand2_busy())
                UnitHand::drop(*v, 2);
    }
    // The partner busy with anything: nothing at all is added.
    Unit& u = unit_on_cell(8, 8);
    Unit& p = unit_on_cell(9, 8);
    // One waiting order is enough to refuse the use. Both queues are checked before anything is
    // added, otherwise the caller would be left with a lead order and no follower.
    p.order_queue->add(&p, ORDER_WAIT_AT, 1, 0, 1, 2, 3, 0, 0, 0);
    EXPECT_EQ(u.order_use_item(it->number, 1, p.unit_number, 0), 0);
    EXPECT_EQ(u.order_queue->count(), 0);
    EXPECT_EQ(p.order_queue->count(), 1);
    // This moves the waiting order into the current slot. The partner's queue then counts 0, yet
    // the partner is still busy.
    p.order_queue->pop_next();
    EXPECT_EQ(u.order_use_item(it->number, 1, p.unit_number, 0), 0) << "a current order too";
    EXPECT_EQ(u.order_use_item(it->number, 1, 999, 0), 0) << "no partner";
    EXPECT_EQ(u.order_use_item(it->number, 2, p.unit_number, 0), 0) << "no such spot";
    EXPECT_EQ(u.order_queue->count(), 0);
}

TEST_F(UseTest, AScriptIsPlayedWhereTheUnitStandsOrFaceToFaceBesideThePartner)
{
    // The script is stored as "Wave" and later found as "wave", so the lookup ignores case.
    const int32_t wave_script = script("Code Wave InteractionStageBegin UnitAnimation Wave "
                                       "InteractionStageEnd");
    Unit& u = unit_on_cell(5, 6);
    // The unit's angle is in radians (the factor is pi / 180), while the order stores whole
    // degrees: 90 below.
    u.angle1 = 90.0f * 0.017453292f;
    EXPECT_EQ(u.play_script_by_name("wave", 300), 1);
    const Order* o = only_order(u);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->type, ORDER_PLAY_SCRIPT);
    // The cell is packed with x in the upper 16 bits and y in the lower: (5, 6) becomes 0x50006.
    EXPECT_EQ(+o->p[0], (5 << 16) | 6);
    EXPECT_EQ(+o->p[1], 90);
    EXPECT_EQ(+o->p[2], wave_script);
    EXPECT_EQ(+o->p[5], 300);
    EXPECT_EQ(u.play_script_by_name("nothing", 0), 0);

    // With a partner: the one open side of the partner, both facing each other.
    const struct
    {
        int open_dx, open_dy;
        float floor_degrees;
        int32_t own, theirs;
    } cases[] = {{0, -1, 0, 90, 270}, {0, 1, 0, 270, 90},  {-1, 0, 0, 0, 180},
                 {1, 0, 0, 180, 0},   {1, 0, 90, 270, 90}, {0, 1, 270, 540, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.open_dx << "," << c.open_dy << " at " << c.floor_degrees);
        Unit& a = unit_on_cell(20, 20);
        Unit& p = unit_on_cell(15, 15);
        // Blocks the three sides that are not the open one, so there is a single place left for
        // the caller to stand.
        for (const auto& d : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0}})
            if (d.first != c.open_dx || d.second != c.open_dy)
                block(15 + d.first, 15 + d.second);
        // The floor is turned only for the length of the call, and the cells are set up and
        // cleared with the direction at 0.
        floor->direction = c.floor_degrees * 0.017453292f;
        EXPECT_EQ(a.play_script_with(wave_script, p.unit_number, 5), 1);
        floor->direction = 0.0f;
        const Order* mine = only_order(a);
        const Order* theirs = only_order(p);
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(+mine->type, ORDER_PLAY_SCRIPT);
        EXPECT_EQ(+theirs->type, ORDER_PLAY_SCRIPT_FOLLOW);
        // The caller is sent to the open cell beside the partner, while the partner's order names
        // the cell it already stands on.
        EXPECT_EQ(+mine->p[0], ((15 + c.open_dx) << 16) | (15 + c.open_dy));
        EXPECT_EQ(+theirs->p[0], (15 << 16) | 15);
        EXPECT_EQ(+mine->p[1], c.own);
        EXPECT_EQ(+theirs->p[1], c.theirs);
        EXPECT_EQ(+mine->p[3], p.unit_number);
        EXPECT_EQ(+theirs->p[3], a.unit_number);
        EXPECT_EQ(+mine->p[2], wave_script);
        // Only the lead order names the script. The follower's entry stays 0 and its link to the
        // performance is the caller's number in p[3].
        EXPECT_EQ(+theirs->p[2], 0);
        // Opens the 3 x 3 cells around the partner again, which undoes the blocking. Each cell's
        // flag is refreshed after its kind changes, so the next case starts with four open sides.
        for (int32_t y = 14; y <= 16; ++y)
            for (int32_t x = 14; x <= 16; ++x) {
                floor->get_grid_cell(x, y)->set_kind(FloorGridCell::kind_open);
                floor->refresh_cell_flag(x, y);
            }
        unit_array.remove_unit(a.unit_number);
        unit_array.remove_unit(p.unit_number);
    }
    // All four sides blocked: neither unit gets an order.
    Unit& a = unit_on_cell(20, 20);
    Unit& p = unit_on_cell(15, 15);
    for (const auto& d : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0}})
        block(15 + d.first, 15 + d.second);
    // With no place for the caller the call fails as a whole: the partner must not be left waiting
    // for a unit that never comes.
    EXPECT_EQ(a.play_script_with(wave_script, p.unit_number, 0), 0);
    EXPECT_EQ(a.order_queue->count(), 0);
    EXPECT_EQ(p.order_queue->count(), 0);
}

TEST_F(UseTest, TheWalkToTheHeldItemGoesToItsSpotsFirstCell)
{
    Unit& u = unit_on_cell(5, 5);
    EXPECT_EQ(u.walk_to_held_item(), 0) << "nothing held";
    Item* tray = item(0, 0, 1);
    // Being held does not move the tray here; the walk below still leads to the spot beside its
    // place at (10, 10).
    u.take_item(tray->number, 1, 2);
    EXPECT_EQ(u.walk_to_held_item(), 1);
    const Order* o = only_order(u);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->type, ORDER_WALK);
    // The spot begins 16 units east of the item's centre, which is the edge of the next cell, so
    // its first cell is (11, 10). The order holds that cell's centre in world units.
    EXPECT_EQ(+o->p[0], int32_t(at(11)));
    EXPECT_EQ(+o->p[1], int32_t(at(10)));
    EXPECT_EQ(+o->p[2], 0);
    UnitHand::drop(u, 2);
}

TEST_F(UseTest, AUnitHoldsOneReservationAndGivesItBackEvenForAVanishedItem)
{
    Item* a = item(0, 0, 1);
    Item* b = item(0, 0, 1, at(20), at(20));
    Unit& u = unit_on_cell(5, 5);
    Unit& v = unit_on_cell(6, 6);
    EXPECT_TRUE(u.can_reserve(a->number, 1));
    EXPECT_FALSE(u.can_reserve(a->number, 2)) << "no such spot";
    EXPECT_FALSE(u.can_reserve(999, 1));
    // reserve_spot() returns nothing that is checked here, so a caller has to ask can_reserve()
    // first if it needs to know whether the spot is free.
    u.reserve_spot(a->number, 1);
    EXPECT_TRUE(u.has_reserved_spot(a->number, 1));
    EXPECT_TRUE(u.has_reserved_item(a->number));
    EXPECT_EQ(u.reserved_item_number(), a->number);
    EXPECT_EQ(u.reserved_spot_number(), 1);
    EXPECT_TRUE(u.reserved_spot_check());
    // Refused because of the unit's own reservation, although the spot on b is free. The next line
    // is the opposite case: v holds nothing, but the spot is taken.
    EXPECT_FALSE(u.can_reserve(b->number, 1)) << "one reservation at a time";
    EXPECT_FALSE(v.can_reserve(a->number, 1)) << "the spot is taken";
    // A second reservation gives the first back.
    u.reserve_spot(b->number, 1);
    EXPECT_FALSE(a->interaction_reserved(1));
    EXPECT_TRUE(b->interaction_reserved(1));
    u.release_reserved_item();
    EXPECT_FALSE(b->interaction_reserved(1));
    EXPECT_EQ(u.reserved_item, 0);
    EXPECT_FALSE(u.reserved_spot_check());

    // The item vanishes: ending the order clears the reservation all the same.
    u.reserve_spot(a->number, 1);
    // Makes a use of the item the current order, so that end_current() has something to end. The
    // numbers match the reservation: item a, spot 1.
    u.order_queue->current.init(ORDER_USE_ITEM, 1, 0, a->number, 1, 32, 0, 0, 0);
    // The item takes its own side of the reservation with it, so only the unit's fields are left
    // to clear.
    item_array.remove_item(a->number);
    EXPECT_FALSE(u.reserved_spot_check());
    u.order_queue->end_current(u);
    // If this number stayed, can_reserve() would refuse every later item, because a unit may hold
    // one reservation only.
    EXPECT_EQ(u.reserved_item, 0);
    EXPECT_TRUE(u.can_reserve(b->number, 1)) << "free to reserve again";

    // A unit removed gives its reservation back.
    v.reserve_spot(b->number, 1);
    // After this call only the item is asked, because v refers to a unit that has been removed.
    unit_array.remove_unit(v.unit_number);
    EXPECT_FALSE(b->interaction_reserved(1));
}

} // namespace
