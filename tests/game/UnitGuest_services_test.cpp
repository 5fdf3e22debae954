// What the activity scripts ask of a guest: the order that uses an item,
// the interaction it takes, a failed search counted and noted, and the walks
// to a random cell near or ahead of a point.
#include "UnitHandFixture.h"

#include "firms/Opinion.h"
#include "ilib/Dynarr.h"
#include "items/ItemArray.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using unit_test::HandTest;

class GuestServicesTest : public HandTest
{
public:
    void TearDown() override
    {
        OpinionList::clear();
        HandTest::TearDown();
    }
    UnitGuest& guest(int32_t cx = 5, int32_t cy = 5)
    {
        return dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
    }
    Item* item(int32_t class_id, int32_t type_id, int32_t group = 1)
    {
        return make<Item>(add_def(class_id, type_id, {position(1, group, 16, -16, 48, 16)}), at(10),
                          at(10));
    }
    static const Order* only_order(const Unit& u)
    {
        return u.order_queue->count() == 1 ? u.order_queue->get(1) : nullptr;
    }
    // The cell a walk order goes to.
    void target_cell(const Order& o, int32_t& x, int32_t& y) const
    {
        const int32_t px = o.p[0], py = o.p[1];
        floor->world_to_grid(static_cast<float>(px), static_cast<float>(py), x, y);
    }
};

TEST_F(GuestServicesTest, AnItemOfClass33IsUsedWhereItStandsUnlessItsTypeSaysOtherwise)
{
    const struct
    {
        int32_t class_id, type_id;
        uint32_t order;
    } cases[] = {{0, 0, ORDER_USE_ITEM},           {33, 0, ORDER_USE_ITEM_HERE},
                 {33, 299, ORDER_USE_ITEM_KIND_B}, {33, 297, ORDER_USE_ITEM_KIND_A},
                 {33, 209, ORDER_USE_POOL_ITEM},   {0, 299, ORDER_USE_ITEM_KIND_B}};
    for (const auto& c : cases) {
        UnitGuest& g = guest();
        Item* it = item(c.class_id, c.type_id);
        ASSERT_NE(it, nullptr);
        EXPECT_NE(g.go_use_item(it->number, 1, 7), 0);
        const Order* o = only_order(g);
        ASSERT_NE(o, nullptr) << c.class_id << " " << c.type_id;
        EXPECT_EQ(o->type, c.order) << c.class_id << " " << c.type_id;
        EXPECT_EQ(+o->p[5], 7) << "the caller's flag";
        EXPECT_EQ(g.use_target, it->number);
    }
}

TEST_F(GuestServicesTest, AnInteractionOutsideTheItemsAddsNothing)
{
    UnitGuest& g = guest();
    Item* it = item(0, 0);
    for (int32_t n : {0, 2, -1}) {
        EXPECT_EQ(g.go_use_item(it->number, n, 0), 0) << n;
        EXPECT_EQ(g.order_queue->count(), 0);
        EXPECT_EQ(g.use_target, 0);
    }
    EXPECT_EQ(g.use_item(9999, 0), 0) << "no such item";
}

TEST_F(GuestServicesTest, UsingAnItemTakesAnInteractionOfItsFirstGroup)
{
    UnitGuest& g = guest();
    Item* first = item(0, 0, 1);
    EXPECT_NE(g.use_item(first->number, 0), 0);
    EXPECT_EQ(+only_order(g)->p[1] & 0xFFFF, 1);
}

TEST_F(GuestServicesTest, AFailedSearchCountsATryAndAWrapNotesNothing)
{
    UnitGuest& g = guest();
    g.use_target = 42;
    g.action.tries = 3;
    g.use_free_item_of_class(61, 0);
    EXPECT_EQ(g.action.tries, 4);
    EXPECT_EQ(g.use_target, 0);
    g.action.tries = 0xFFFF;
    EXPECT_EQ(g.use_free_item_of_type(61, 0), 0);
    EXPECT_EQ(g.action.tries, 0) << "the 16-bit count wraps";
    // Found: the count starts again and the item is used.
    Item* seat = item(43, 0);
    ASSERT_NE(floor->items, nullptr);
    floor->items->add(&seat->number);
    g.action.tries = 5;
    g.use_free_item_of_class(43, 0);
    EXPECT_EQ(g.action.tries, 0);
    EXPECT_EQ(g.use_target, seat->number);
    // A room or area that is not there finds nothing.
    g.action.tries = 0;
    g.use_item_of_kind_in_room(9999, 43, 0);
    g.use_item_in_area(9999, 43, 0);
    EXPECT_EQ(g.action.tries, 2);
}

TEST_F(GuestServicesTest, AWalkNearAPointStaysOnTheUnitsSideAndOffThePoint)
{
    for (int i = 0; i < 40; ++i) {
        UnitGuest& g = guest(5, 20);
        ASSERT_EQ(g.walk_near_point({at(15), at(15), 0}, 0, 3), 1);
        const Order* o = only_order(g);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->type, ORDER_WALK);
        int32_t x = 0, y = 0;
        target_cell(*o, x, y);
        EXPECT_GE(x, 12);
        EXPECT_LE(x, 15);
        EXPECT_GE(y, 15);
        EXPECT_LE(y, 18);
        EXPECT_FALSE(x == 15 && y == 15);
        EXPECT_EQ(+o->p[2], static_cast<int32_t>(floor->position.z));
    }
    UnitGuest& near = guest(13, 17);
    EXPECT_EQ(near.walk_near_point({at(15), at(15), 0}, 0, 3), 0) << "within 3 on both axes";
    EXPECT_EQ(near.order_queue->count(), 0);
    // On the point's row: only its column moves, toward the unit.
    for (int i = 0; i < 20; ++i) {
        UnitGuest& g = guest(25, 15);
        if (g.walk_near_point({at(15), at(15), 0}, 0, 3) == 0)
            continue;
        int32_t x = 0, y = 0;
        target_cell(*only_order(g), x, y);
        EXPECT_EQ(y, 15);
        EXPECT_GT(x, 15);
        EXPECT_LE(x, 18);
    }
}

TEST_F(GuestServicesTest, AWalkAheadKeepsToTheQuarterAndTheRoomsInnerCells)
{
    Room& r = add_room(10, 10, 20, 20);
    const struct
    {
        float direction;
        int32_t dx, dy; // the axis ahead
    } ways[] = {{0.0f, 1, 0}, {1.5707964f, 0, 1}, {3.1415927f, -1, 0}, {4.712389f, 0, -1}};
    for (const auto& w : ways) {
        for (int i = 0; i < 30; ++i) {
            UnitGuest& g = guest(15, 15);
            if (!g.walk_to_random_cell_ahead({at(15), at(15), 0}, 1, 6, w.direction, r.number, 0))
                continue;
            int32_t x = 0, y = 0;
            target_cell(*only_order(g), x, y);
            EXPECT_GT(x, 10);
            EXPECT_LT(x, 20);
            EXPECT_GT(y, 10);
            EXPECT_LT(y, 20);
            const int32_t along = w.dx ? (x - 15) * w.dx : (y - 15) * w.dy;
            const int32_t across = w.dx ? y - 15 : x - 15;
            EXPECT_GE(along, 1) << w.direction;
            EXPECT_LE(std::abs(across), along) << w.direction;
        }
    }
    UnitGuest& g = guest(15, 15);
    EXPECT_EQ(g.walk_to_random_cell_ahead({at(15), at(15), 0}, 1, 4, 0.5f, r.number, 0), 0)
        << "not one of the four quarters";
    EXPECT_EQ(g.walk_to_random_cell_ahead({at(15), at(15), 0}, 1, 4, 0.0f, 9999, 0), 0);
    EXPECT_EQ(g.walk_to_random_cell_ahead({at(15), at(15), 0}, 1, 4, 0.0f, r.number, 9999), 0);
    // Without a room: outside every room only.
    for (int i = 0; i < 20; ++i) {
        UnitGuest& h = guest(5, 5);
        if (h.walk_to_random_cell_around({at(8), at(8), 0}, 2, 3, 0, 0)) {
            int32_t x = 0, y = 0;
            target_cell(*only_order(h), x, y);
            EXPECT_EQ(floor->room_at(x, y), 0);
            EXPECT_TRUE(std::abs(x - 8) >= 2 || std::abs(y - 8) >= 2);
        }
    }
}

} // namespace
