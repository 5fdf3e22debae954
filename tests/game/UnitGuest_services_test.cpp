// What the activity scripts ask of a guest: the order that uses an item,
// the interaction it takes, a failed search counted and noted, and the walks
// to a random cell near or ahead of a point.
#include "UnitHandFixture.h"

#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "ilib/Dynarr.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "support/TestRoom.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using unit_test::HandTest;

// What the second hand holds when an item is to be used.
enum class Hand2
{
    // hold() returns at once and leaves the hand as the fixture made it.
    empty,
    // The held item gets item_set 4, the set the tests give the item to be used.
    same_set,
    // The held item gets item_set 0, so the hand is busy but does not match set 4.
    other_item
};

// The tests act on a guest and read the result from its order queue through only_order(). Loops
// take a new guest for each pass, because a second order in the same queue would make only_order()
// return nullptr.
class GuestServicesTest : public HandTest
{
public:
    // The opinion list is static, so it is emptied here; otherwise notes made by one test would
    // still be there for the next.
    void TearDown() override
    {
        OpinionList::clear();
        HandTest::TearDown();
    }
    // The cast is to a reference, so a unit that is not a UnitGuest throws std::bad_cast here
    // instead of giving a null pointer to later lines.
    UnitGuest& guest(int32_t cx = 5, int32_t cy = 5)
    {
        return dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
    }
    // The item has a single interaction, of kind 1, so 1 is its only valid interaction number. It
    // stands at cell (10, 10) whatever its class and type.
    Item* item(int32_t class_id, int32_t type_id, int32_t group = 1)
    {
        return make<Item>(add_def(class_id, type_id, {position(1, group, 16, -16, 48, 16)}), at(10),
                          at(10));
    }
    // The guest's second hand as the case has it, beside items of set 4.
    void hold(UnitGuest& g, Hand2 hand)
    {
        if (hand == Hand2::empty)
            return;
        // The hand refers to its item by number, so a real item is made for it.
        Item* held = item(50, 0);
        held->item_set = hand == Hand2::same_set ? 4 : 0;
        g.hands[2].item = held->number;
    }
    // Gives nullptr for an empty queue and also for more than one order, so a test that asserts on
    // the result checks the count too. Orders are numbered from 1.
    static const Order* only_order(const Unit& u)
    {
        return u.order_queue->count() == 1 ? u.order_queue->get(1) : nullptr;
    }
    // The cell a walk order goes to.
    void target_cell(const Order& o, int32_t& x, int32_t& y) const
    {
        // p[0] and p[1] of a walk order are world coordinates in whole units, so they go through
        // world_to_grid before a test can compare cells.
        const int32_t px = o.p[0], py = o.p[1];
        floor->world_to_grid(static_cast<float>(px), static_cast<float>(py), x, y);
    }
};

// The type is looked at before the class: 299 gives the same order for class 33 and class 0, while
// class 33 with type 0 falls back to ORDER_USE_ITEM_HERE.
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
        // The unary plus hands the macro a plain value; EXPECT_EQ takes its arguments by reference
        // and would otherwise bind to the order's field itself.
        EXPECT_EQ(+o->p[5], 7) << "the caller's flag";
        EXPECT_EQ(g.use_target, it->number);
    }
}

TEST_F(GuestServicesTest, AnInteractionOutsideTheItemsAddsNothing)
{
    UnitGuest& g = guest();
    Item* it = item(0, 0);
    // Just below, just above and negative, for an item whose only interaction is 1. The same guest
    // serves all three, since a refused call must leave both its queue and use_target untouched.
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
    // The interaction number sits in the low 16 bits of p[1]; the mask keeps the upper bits out of
    // the comparison.
    EXPECT_EQ(+only_order(g)->p[1] & 0xFFFF, 1);
}

TEST_F(GuestServicesTest, AFailedSearchCountsATryAndAWrapNotesNothing)
{
    UnitGuest& g = guest();
    // A target left from before, so that the 0 expected below shows the failed search clearing it.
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
    // The search that is to succeed goes over the floor's list, so the seat's number is entered
    // there by hand.
    floor->items->add(&seat->number);
    g.action.tries = 5;
    g.use_free_item_of_class(43, 0);
    EXPECT_EQ(g.action.tries, 0);
    EXPECT_EQ(g.use_target, seat->number);
    // A room or area that is not there finds nothing.
    g.action.tries = 0;
    g.use_item_of_kind_in_room(9999, 43, 0);
    g.use_item_in_area(9999, 43, 0);
    // Both misses count, each on its own: 0 to 1 for the room, 1 to 2 for the area.
    EXPECT_EQ(g.action.tries, 2);
}

// The target is drawn at random, so the walk is repeated and tested against bounds. From (5, 20)
// toward (15, 15) with reach 3, the unit's side is lower x and higher y: x from 12 to 15 and y
// from 15 to 18, without (15, 15) itself.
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
    // The distances are |13 - 15| = 2 and |17 - 15| = 2, both within the reach of 3, so the guest
    // is near enough already and gets no order.
    UnitGuest& near = guest(13, 17);
    EXPECT_EQ(near.walk_near_point({at(15), at(15), 0}, 0, 3), 0) << "within 3 on both axes";
    EXPECT_EQ(near.order_queue->count(), 0);
    // On the point's row: only its column moves, toward the unit.
    for (int i = 0; i < 20; ++i) {
        UnitGuest& g = guest(25, 15);
        // A draw may give no walk. Such a pass has no order, and only_order() would return a
        // nullptr that must not be dereferenced.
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
    // The directions are radians in quarter turns: 0 is +x, pi/2 is +y, pi is -x and 3pi/2 is -y.
    // One of dx and dy is 0 in each row, which the checks below use to tell the axis.
    const struct
    {
        float direction;
        int32_t dx, dy; // the axis ahead
    } ways[] = {{0.0f, 1, 0}, {1.5707964f, 0, 1}, {3.1415927f, -1, 0}, {4.712389f, 0, -1}};
    for (const auto& w : ways) {
        for (int i = 0; i < 30; ++i) {
            UnitGuest& g = guest(15, 15);
            // A reach of 6 from column 15 goes to 21, past the room's edge at 20, so some draws
            // may fail. Those leave no order to read and are skipped.
            if (!g.walk_to_random_cell_ahead({at(15), at(15), 0}, 1, 6, w.direction, r.number, 0))
                continue;
            int32_t x = 0, y = 0;
            target_cell(*only_order(g), x, y);
            // The bounds are strict: the room runs from 10 to 20, and the cells on its edge are
            // not accepted as targets, which leaves 11 to 19.
            EXPECT_GT(x, 10);
            EXPECT_LT(x, 20);
            EXPECT_GT(y, 10);
            EXPECT_LT(y, 20);
            // Distance ahead, made positive by the sign of dx or dy, against the sideways offset.
            // For direction pi and a target of (12, 16), along is (12 - 15) * -1 = 3 and across is
            // 1; |1| <= 3 puts the cell inside the quarter.
            const int32_t along = w.dx ? (x - 15) * w.dx : (y - 15) * w.dy;
            const int32_t across = w.dx ? y - 15 : x - 15;
            EXPECT_GE(along, 1) << w.direction;
            EXPECT_LE(std::abs(across), along) << w.direction;
        }
    }
    UnitGuest& g = guest(15, 15);
    EXPECT_EQ(g.walk_to_random_cell_ahead({at(15), at(15), 0}, 1, 4, 0.5f, r.number, 0), 0)
        << "not one of the four quarters";
    // The direction is valid in this call and the next, so the refusal comes from the number 9999,
    // which names nothing here: first as the room, then as the last argument.
    EXPECT_EQ(g.walk_to_random_cell_ahead({at(15), at(15), 0}, 1, 4, 0.0f, 9999, 0), 0);
    EXPECT_EQ(g.walk_to_random_cell_ahead({at(15), at(15), 0}, 1, 4, 0.0f, r.number, 9999), 0);
    // Without a room: outside every room only.
    for (int i = 0; i < 20; ++i) {
        UnitGuest& h = guest(5, 5);
        // With steps of up to 3 from (8, 8), a cell such as (11, 11) is in reach but lies in the
        // room that begins at 10, so the walk has to keep off it.
        if (h.walk_to_random_cell_around({at(8), at(8), 0}, 2, 3, 0, 0)) {
            int32_t x = 0, y = 0;
            target_cell(*only_order(h), x, y);
            EXPECT_EQ(floor->room_at(x, y), 0);
            // The least distance of 2 needs to hold on one axis only: (10, 8) would do, (9, 9)
            // would not.
            EXPECT_TRUE(std::abs(x - 8) >= 2 || std::abs(y - 8) >= 2);
        }
    }
}

} // namespace

namespace {

TEST_F(GuestServicesTest, TheOrderFollowsTheSecondHandThePlacesKindAndTheType)
{
    // Each row changes little from a neighbour to show what decides. The set's item in hand
    // matters only at places of kind 3 or 8, a seat's kind-2 place is picked up from whatever the
    // hand holds, and type 304 wins over class 33, which alone would give ORDER_USE_ITEM_HERE.
    const struct
    {
        const char* what;
        int32_t class_id, type_id, kind; // the kind of the item's interaction 1
        Hand2 hand;
        uint32_t order;
    } cases[] = {
        {"a set place with the set's item in hand", 50, 0, 3, Hand2::same_set,
         ORDER_USE_ITEM_WITH_HELD},
        {"a set place of kind 8", 50, 0, 8, Hand2::same_set, ORDER_USE_ITEM_WITH_HELD},
        {"another place with the set's item", 50, 0, 1, Hand2::same_set, ORDER_USE_ITEM},
        {"a set place, the hand holding another", 50, 0, 3, Hand2::other_item, ORDER_USE_ITEM},
        {"a television's place with a busy hand", 50, 63, 4, Hand2::other_item,
         ORDER_USE_ITEM_APPROACH_HELD},
        {"a seat's kind-2 place", 43, 0, 2, Hand2::empty, ORDER_PICK_UP},
        {"a seat's kind-2 place with a busy hand", 43, 0, 2, Hand2::other_item, ORDER_PICK_UP},
        {"a seat's other place", 43, 0, 1, Hand2::empty, ORDER_USE_ITEM},
        {"type 298", 50, 298, 1, Hand2::empty, ORDER_USE_ITEM_KIND_A},
        {"type 304", 33, 304, 1, Hand2::empty, ORDER_USE_ITEM_KIND_A},
        {"type 209", 50, 209, 1, Hand2::empty, ORDER_USE_POOL_ITEM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitGuest& g = guest();
        Item* it = make<Item>(
            add_def(c.class_id, c.type_id, {position(c.kind, 1, 16, -16, 48, 16)}), at(10), at(10));
        ASSERT_NE(it, nullptr);
        it->item_set = 4;
        // The hand has to be filled before go_use_item, which picks the order from what the hand
        // holds at the time of the call.
        hold(g, c.hand);
        EXPECT_NE(g.go_use_item(it->number, 1, 3), 0);
        const Order* o = only_order(g);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->type, c.order);
        EXPECT_EQ(+o->p[0], it->number);
        EXPECT_EQ(+o->p[5], 3) << "the caller's flag";
        if (c.order == ORDER_USE_ITEM_APPROACH_HELD) {
            // It stays where it stands: its own cell's point.
            float wx = 0.0f, wy = 0.0f;
            // The order stores the point as whole numbers, so the expected coordinates are cut to
            // int32_t in the same way.
            floor->grid_to_world(static_cast<float>(g.cell_x), static_cast<float>(g.cell_y), wx,
                                 wy);
            EXPECT_EQ(+o->p[2], static_cast<int32_t>(wx));
            EXPECT_EQ(+o->p[3], static_cast<int32_t>(wy));
        }
    }
    // A television's kind-4 place with free hands goes by its approach
    // point, and not at all without one.
    UnitGuest& g = guest();
    Item* tv = make<Item>(add_def(50, 63, {position(4, 1, 16, -16, 48, 16)}), at(10), at(10));
    float ax = 0.0f, ay = 0.0f;
    int32_t facing = 0;
    // Asked for beforehand with the same item and interaction, so the point found here is the one
    // the order must carry in p[2] and p[3].
    const int found = tv->approach_point(1, ax, ay, facing);
    const int32_t r = g.go_use_item(tv->number, 1, 0);
    if (found) {
        ASSERT_NE(only_order(g), nullptr);
        EXPECT_EQ(only_order(g)->type, ORDER_USE_ITEM_APPROACH);
        EXPECT_EQ(+only_order(g)->p[2], static_cast<int32_t>(ax));
        EXPECT_EQ(+only_order(g)->p[3], static_cast<int32_t>(ay));
    }
    // Walled in, the television has no approach point.
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            floor->get_grid_cell(x, y)->set_kind(FloorGridCell::kind_wall);
    UnitGuest& h = guest(20, 20);
    // First the premise, that the walls leave no approach point; then the result, that the call
    // returns 0 and leaves neither an order nor a target behind.
    EXPECT_EQ(tv->approach_point(1, ax, ay, facing), 0);
    EXPECT_EQ(h.go_use_item(tv->number, 1, 0), 0);
    EXPECT_EQ(h.order_queue->count(), 0);
    EXPECT_EQ(h.use_target, 0);
    // The checks on the approach order run only if a point was found. This line makes the test
    // fail if that branch was skipped.
    EXPECT_TRUE(found) << "the open floor gave one: " << r;
}

// The first three rows use the same item, class 43 with type 63, which counts as seat and
// television at once. Only the hand differs, so they show the precedence: the set's item leads to
// place 3, another item to place 4, and an empty hand to place 2.
TEST_F(GuestServicesTest, UsingAnItemTakesThePlaceItsHandsAndKindCallFor)
{
    // One place of each kind 1..4: the kind taken shows as the place.
    const struct
    {
        const char* what;
        int32_t class_id, type_id;
        Hand2 hand;
        int32_t place;
    } cases[] = {
        {"the set's item in hand: a set place", 43, 63, Hand2::same_set, 3},
        {"a busy hand at a television: its kind-4 place", 43, 63, Hand2::other_item, 4},
        {"a seat: its kind-2 place", 43, 63, Hand2::empty, 2},
        {"a television: its kind-4 place", 50, 63, Hand2::empty, 4},
        {"anything else: a place of the first kind", 50, 0, Hand2::other_item, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitGuest& g = guest();
        Item* it =
            make<Item>(add_def(c.class_id, c.type_id,
                               {position(1, 1, 16, -16, 48, 16), position(2, 2, 16, -16, 48, 16),
                                position(3, 3, 16, -16, 48, 16), position(4, 4, 16, -16, 48, 16)}),
                       at(10), at(10));
        ASSERT_NE(it, nullptr);
        it->item_set = 4;
        hold(g, c.hand);
        g.use_item(it->number, 0);
        const Order* o = only_order(g);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(+o->p[1] & 0xFFFF, c.place);
    }
    // No free place of the kind called for: nothing.
    UnitGuest& g = guest();
    Item* seat = make<Item>(add_def(43, 0, {position(2, 1, 16, -16, 48, 16)}), at(10), at(10));
    // Marks group 1 as taken. The seat's only place belongs to it, so the right kind exists but is
    // not free.
    seat->occupied_groups = 1;
    EXPECT_EQ(g.use_item(seat->number, 0), 0);
    EXPECT_EQ(g.order_queue->count(), 0);
}

// Starting an action suspends the current one. After the three starts, 12 is current at step 2,
// with 14 at step 6 and an older 12 at step 3 suspended behind it. Each step is set right after
// its start, while that action is still the current one.
TEST_F(GuestServicesTest, TheStepTestsLookAtTheCurrentActionFirst)
{
    UnitGuest& g = guest();
    g.start_action(12, 0, 0);
    g.action.step = 3;
    g.start_action(14, 0, 0);
    g.action.step = 6;
    g.start_action(12, 0, 0);
    g.action.step = 2;
    ASSERT_EQ(g.suspended_count, 2);
    const struct
    {
        int32_t kind, n;
        bool has, at_least, above;
    } cases[] = {
        // The current 12 at step 2 decides; the suspended 12 at 3 is not read.
        {12, 2, true, true, false},
        {12, 3, true, false, false},
        {12, 1, true, true, true},
        // 14 is suspended only.
        {14, 6, true, true, false},
        {14, 5, true, true, true},
        {14, 7, true, false, false},
        {13, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.n);
        EXPECT_EQ(g.has_action(c.kind), c.has);
        // At least includes the step itself and above does not: for 14 at step 6, n = 6 gives true
        // and false, n = 5 gives true for both. A kind that is not there fails both, even for n =
        // 0.
        EXPECT_EQ(g.action_step_at_least(c.kind, c.n), c.at_least);
        EXPECT_EQ(g.action_step_above(c.kind, c.n), c.above);
    }
    g.end_all_actions();
    EXPECT_FALSE(g.has_action(12));
    // 14 was only suspended, so this shows that end_all_actions drops the suspended actions as
    // well as the current one.
    EXPECT_FALSE(g.action_step_at_least(14, 0));
}

} // namespace

namespace {

TEST_F(GuestServicesTest, EachSearchUsesWhatItFindsOrNotesItMissingInItsPlace)
{
    // Class 50 and a type of it matter from level 2 on, in every room kind.
    std::vector<ItemClassRow> classes(60);
    for (size_t c = 0; c < classes.size(); ++c) {
        classes[c] = ItemClassRow{};
        // Numbers start at 1, so class 50 is the row at index 49.
        classes[c].head.number = static_cast<uint16_t>(c + 1);
        classes[c].requirement = 2;
    }
    ItemClassRes class_table;
    class_table.records = reinterpret_cast<uint8_t*>(classes.data());
    class_table.count = static_cast<int32_t>(classes.size());
    // The global table now points at locals of this test, so the pointer has to be taken back
    // before they go out of scope.
    item_res.item_class = &class_table;
    constexpr int32_t cls = 50;
    tables.pad_types(260);
    const int32_t type = tables.add_type(cls).head.number;
    // Type numbers start at 1 as well, hence type - 1 for the index.
    tables.types[static_cast<size_t>(type - 1)].requirement = 2;
    tables.types[static_cast<size_t>(type - 1)].rooms[0] = ItemTypeRow::room_any;
    // Six texts, numbered 1 to 6: for each of the three places, one of type 7 that names the class
    // and one of type 3 that names the item type.
    std::vector<OpinionNRecord> texts;
    for (int32_t t : {7, 3})
        for (int32_t place : {OpinionNRecord::place_ground, 5, 21}) {
            OpinionNRecord r{};
            r.head.number = static_cast<uint16_t>(texts.size() + 1);
            r.type = t;
            r.item_class = t == 7 ? cls : 0;
            r.item_type = t == 3 ? type : 0;
            r.place = place;
            texts.push_back(r);
        }
    // Taken only after the last push_back, since a growing vector may move its records and leave
    // this pointer dangling.
    opinion_n_res.records = reinterpret_cast<uint8_t*>(texts.data());
    opinion_n_res.count = static_cast<int32_t>(texts.size());

    // A lounge (layout kind 5) with an area of kind 21.
    Room& r = add_room(12, 12, 22, 22, 5);
    Layout& l = *layout_list.get(layout_list.add_new(5, firm->number));
    r.layout = l.number;
    // Room and layout are linked both ways: the room holds the layout's number and the layout
    // lists the room.
    l.add_room_number(r.number);
    LayoutArea& la = *layout_area_list.get(layout_area_list.add_new());
    la.kind = 21;
    la.layout = l.number;
    // Two numbers are in play from here on. The searches are given the room area's own number,
    // ra.number, while items and opinions refer to the layout area, la.number.
    RoomArea& ra = add_area(r, la.number, 14, 14, 18, 18, 21);

    enum Place
    {
        in_room,
        in_area,
        on_floor
    };
    struct Case
    {
        const char* what;
        Place place;
        bool by_class;
        // The four searches share one signature: the place's number, the class or type, and a
        // flag. Calling them through a member pointer lets one loop body check them all, for the
        // miss and for the find.
        int32_t (UnitGuest::*search)(int32_t, int32_t, int32_t);
    };
    const Case cases[] = {
        {"a class in the room", in_room, true, &UnitGuest::use_item_of_kind_in_room},
        {"a type in the room", in_room, false, &UnitGuest::use_item_for_unit_in_room},
        {"a class in the area", in_area, true, &UnitGuest::use_item_in_area},
        {"a type in the area", in_area, false, &UnitGuest::use_item_for_activity},
    };
    struct FloorCase
    {
        const char* what;
        bool by_class;
        int32_t (UnitGuest::*search)(int32_t, int32_t);
    };
    const FloorCase floor_cases[] = {
        {"a free item of a class", true, &UnitGuest::use_free_item_of_class},
        {"a free item of a type", false, &UnitGuest::use_free_item_of_type},
    };
    // A failed ASSERT_EQ leaves only this lambda, not the test. The record read is the guest's
    // first opinion, whose code is the class for type 7 and the item type for type 3.
    auto noted = [&](const UnitGuest& g, bool by_class, int32_t area, int32_t layout) {
        ASSERT_EQ(g.opinions->count(), 1);
        const Opinion* o = g.linked_record(1);
        EXPECT_EQ(o->type, by_class ? 7 : 3);
        EXPECT_EQ(o->code, by_class ? cls : type);
        EXPECT_EQ(o->area, area);
        EXPECT_EQ(o->layout, layout);
    };
    // Nothing anywhere: a try counted and the missing kind noted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpinionList::clear();
        // Cell (15, 15) lies in the room and in its area, so the layout is noted for all four
        // cases; the area is noted only when the search was for an area.
        UnitGuest& g = guest(15, 15);
        g.use_target = 9;
        (g.*c.search)(c.place == in_room ? r.number : ra.number, c.by_class ? cls : type, 0);
        EXPECT_EQ(g.use_target, 0);
        EXPECT_EQ(g.action.tries, 1);
        noted(g, c.by_class, c.place == in_area ? la.number : 0, l.number);
    }
    for (const FloorCase& c : floor_cases) {
        SCOPED_TRACE(c.what);
        OpinionList::clear();
        // Cell (2, 2) is outside the room, so the note carries neither an area nor a layout.
        UnitGuest& g = guest(2, 2);
        (g.*c.search)(c.by_class ? cls : type, 0);
        EXPECT_EQ(g.action.tries, 1);
        noted(g, c.by_class, 0, 0);
    }
    // Found: the count begins again and the item is gone for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For a room search the item stands at (16, 20), in the room but outside the area that
        // ends at 18; for an area search it stands at (16, 16), inside both.
        Item* it = make<Item>(add_def(cls, type, {position(1, 1, 16, -16, 48, 16)}), at(16),
                              at(c.place == in_room ? 20 : 16));
        ASSERT_NE(it, nullptr);
        it->room_area = c.place == in_area ? la.number : 0;
        add_test_room_item(r, it->number);
        UnitGuest& g = guest(15, 15);
        g.action.tries = 4;
        (g.*c.search)(c.place == in_room ? r.number : ra.number, c.by_class ? cls : type, 0);
        EXPECT_EQ(g.action.tries, 0);
        EXPECT_EQ(g.use_target, it->number);
        EXPECT_EQ(g.opinions->count(), 0);
        // Empties the room's list so that the next case can find only its own item, whose number
        // it compares with use_target.
        r.items->clear(0);
    }
    for (const FloorCase& c : floor_cases) {
        SCOPED_TRACE(c.what);
        Item* it = make<Item>(add_def(cls, type, {position(1, 1, 16, -16, 48, 16)}), at(4), at(4));
        floor->items->add(&it->number);
        UnitGuest& g = guest(2, 2);
        g.action.tries = 4;
        (g.*c.search)(c.by_class ? cls : type, 0);
        EXPECT_EQ(g.action.tries, 0);
        EXPECT_EQ(g.use_target, it->number);
        floor->items->clear(0);
    }
    // The records belong to vectors local to this test. The global tables let go of them here, or
    // they would point at freed memory once the test returns.
    opinion_n_res.records = nullptr, opinion_n_res.count = 0;
    item_res.item_class = nullptr;
    class_table.records = nullptr, class_table.count = 0;
    // Freed last, because l and la refer to entries of these lists and must not be used
    // afterwards.
    layout_list.free();
    layout_area_list.free();
}

} // namespace
