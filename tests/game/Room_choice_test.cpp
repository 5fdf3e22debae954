// A room's choices of an item for a unit and its counts of usable items.
#include "RoomFixture.h"

#include "support/TestRandom.h"
#include "support/TestRoom.h"

#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using room_test::RoomFixture;

// Items go straight into the item array and the room's list, with no layout item behind them, so a
// test sets type, cost, groups and layout area by itself. Choices draw at random, so tests repeat
// them many times and check which numbers come up; 0 stands for no choice.
class RoomChoiceTest : public RoomFixture
{
public:
    Room* r = nullptr;
    // Backs item_set_res.records, which is a raw pointer into this vector. Rows must be in place
    // before the pointer is taken, since growing the vector would move them.
    std::vector<ItemSetRow> set_rows;

    void SetUp() override
    {
        RoomFixture::SetUp();
        // The choices draw from this shared generator, so seeding it here makes the draw counts
        // below the same on each run.
        misc.set_seed(TestRandom(144).next());
        r = &add_test_room(floor->number, 2, 2, 29, 29, guest);
    }
    void TearDown() override
    {
        // The resource table is global while set_rows dies with the fixture, so the pointer is
        // cleared before the base teardown runs.
        item_set_res.records = nullptr;
        item_set_res.count = 0;
        RoomFixture::TearDown();
    }
    // An item of the definition in the room, on one cell, in a layout area.
    Item& item(int32_t d, int32_t x = 5, int32_t y = 5, int32_t layout_area = 0)
    {
        Item& it = *item_array.get(item_array.add_item(d));
        it.floor = floor->number;
        it.room = r->number;
        it.room_area = layout_area;
        // Both corners are the same cell, giving a rectangle of one cell; the half added below
        // puts the world position in that cell's middle.
        it.set_rect_fields(x, y, x, y);
        floor->grid_point_to_world(x + 0.5f, y + 0.5f, it.position.x, it.position.y);
        add_test_room_item(*r, it.number);
        return it;
    }
    // A definition of the type with one interaction group (mask 1) or more.
    int32_t usable_def(int32_t type_id, int32_t cost = 0, int32_t groups = 1)
    {
        const int32_t d = def(type_id, 32, 32, 40, cost);
        std::vector<std::array<int32_t, 5>> cells;
        // The last value of a row is the group number, so groups = 2 gives groups 1 and 2, whose
        // mask bits are 1 and 2.
        for (int32_t g = 1; g <= groups; ++g)
            cells.push_back({0, 0, 0, 0, g});
        interactions(d, cells);
        return d;
    }
};

TEST_F(RoomChoiceTest, ClassFortyThreeKeepsTheDearestOnly)
{
    type(43, 43, 'F');
    const int32_t dear = usable_def(43, 500), cheap = usable_def(43, 300);
    const int32_t a = item(dear).number, b = item(dear).number;
    item(cheap);
    std::map<int32_t, int> seen;
    for (int i = 0; i < 200; ++i)
        ++seen[r->choose_item_of_class(43, 0)];
    // The size is checked before seen[a] and seen[b], because operator[] on a map adds a missing
    // key. Two keys mean neither the cheap item nor 0 was ever drawn; an even split of 200 draws
    // is 100 each, well above the bound of 60.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[a], 60);
    EXPECT_GT(seen[b], 60);
}

TEST_F(RoomChoiceTest, FullyTakenItemsAreCountedButNeverChosen)
{
    type(9, 9, 'F');
    const int32_t d = usable_def(9, 0, 2);
    Item& full = item(d);
    // Occupied and reserved masks count together: 1 and 2 cover both groups, so nothing is left to
    // choose. Clearing the reserved bit frees group 2 again.
    full.occupied_groups = 1, full.reserved_groups = 2;
    EXPECT_EQ(r->choose_item_of_class(9, 1), 0);
    EXPECT_EQ(r->count_items_of_class(9), 1);
    full.reserved_groups = 0;
    EXPECT_EQ(r->choose_item_of_class(9, 1), full.number) << "one group still free";
}

TEST_F(RoomChoiceTest, SeatsOfASetOfKindMAreNotUsable)
{
    type(11, 11, 'F');
    set_rows.assign(2, ItemSetRow{});
    set_rows[0].head.number = 1, set_rows[0].style = 'm';
    set_rows[1].head.number = 2, set_rows[1].style = 'c';
    item_set_res.records = reinterpret_cast<uint8_t*>(set_rows.data());
    item_set_res.count = 2;
    const int32_t chair_def = usable_def(11);
    const struct
    {
        // Number of the set's definition, with 0 meaning that the chair belongs to no set.
        int32_t set_def;
        bool usable;
    } cases[] = {{1, false}, {2, true}, {0, true}};
    for (const auto& c : cases) {
        Item& chair = item(chair_def);
        if (c.set_def) {
            // The link goes both ways: the set lists the chair and the chair names the set.
            ItemSet& s = *item_set_array.get(item_set_array.add_set_plain());
            s.def_number = c.set_def;
            s.items[0] = chair.number;
            chair.item_set = s.number;
        }
        EXPECT_EQ(r->item_usable(chair.number), c.usable) << c.set_def;
        EXPECT_EQ(r->count_items_of_class(11), c.usable ? 1 : 0) << c.set_def;
        EXPECT_EQ(r->choose_item_of_class(11, 1), c.usable ? chair.number : 0) << c.set_def;
        // The room must hold one chair at a time, or the next case would count and choose this one
        // too.
        r->forget_item(chair.number);
    }
}

TEST_F(RoomChoiceTest, GuestRoomsReachIntoTheirKindSixteenAreasOnly)
{
    type(30, 30, 'F');
    Layout& l = layout(guest, 28, 28);
    const int32_t bath_area = area_in(l, 16, 1, 1, 4, 4).number;
    const int32_t other_area = area_in(l, 15, 6, 1, 9, 4).number;
    const int32_t d = usable_def(30);
    const int32_t in_bath = item(d, 3, 3, bath_area).number;
    item(d, 7, 3, other_area);
    // Repeated because one right answer could be luck if both items were candidates.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(r->find_item_for_unit(30, 0), in_bath);
    // The room is changed in place, so the same items and areas now give 0 purely because of the
    // type code.
    r->type_code = 3;
    EXPECT_EQ(r->find_item_for_unit(30, 0), 0) << "only a guest room reaches into areas";
    EXPECT_EQ(r->choose_item_of_class(30, 0), 0) << "the class choice keeps outside areas";
}

TEST_F(RoomChoiceTest, AnEdgeItemWithoutAPoolIsNeverChosen)
{
    type(299, 12, 'F');
    item(usable_def(299));
    EXPECT_EQ(r->find_item_for_unit(299, 1), 0);
    // The count of 1 shows that the item passes as usable, so the 0 above comes from the choice
    // itself.
    EXPECT_EQ(r->count_usable_items_of_type(299), 1);
}

TEST_F(RoomChoiceTest, AreaChoicesSkipTheListedAndOtherSets)
{
    type(40, 40, 'F');
    Layout& l = layout(guest, 28, 28);
    const int32_t la = area_in(l, 15, 1, 1, 8, 8).number;
    // The same area in floor cells: layout cells 1 to 8 plus the room's origin of 2 give 3 to 10.
    RoomArea& ra = add_test_area(*r, la, 3, 3, 10, 10, 15);
    const int32_t d = usable_def(40);
    const int32_t a = item(d, 4, 4, la).number;
    const int32_t b = item(d, 5, 4, la).number;
    item(d, 20, 20); // outside the area
    ItemSet& s = *item_set_array.get(item_set_array.add_set_plain());
    s.items[0] = b;
    item_array.get(b)->item_set = s.number;
    const int32_t skip[] = {a};
    for (int i = 0; i < 20; ++i) {
        // One number is listed to skip. With a skipped and the third item outside the area, b is
        // the sole candidate left.
        EXPECT_EQ(r->find_item_for_activity(ra.number, 40, 1, skip, 0), b);
        // Nothing is skipped here; the set's number alone rules out a, which is in no set.
        EXPECT_EQ(r->choose_item_of_class_for_area(ra.number, 40, 0, nullptr, s.number), b);
    }
    EXPECT_EQ(r->find_item_for_activity(ra.number, 40, 1, skip, 9999) != 0, true)
        << "a set that does not exist takes any";
    EXPECT_EQ(r->find_item_for_activity(ra.number + 50, 40), 0);
    // The calls ending in area_no take the area's number, the others its kind, here 15. Both see
    // two items, as the one at (20, 20) lies outside.
    EXPECT_EQ(r->count_usable_items_of_type_in_area_no(ra.number, 40), 2);
    EXPECT_EQ(r->count_usable_items_of_class_in_area_no(ra.number, 40), 2);
    EXPECT_EQ(r->count_usable_items_of_type_in_area(15, 40), 2);
    EXPECT_EQ(r->count_usable_items_of_type_in_area(16, 40), 0);
    const int32_t in = r->choose_item_of_type_in_area(15, 40);
    EXPECT_TRUE(in == a || in == b);
}

TEST_F(RoomChoiceTest, TheTvWindowStartsThreeCellsAway)
{
    type(61, 61, 'F');
    type(50, 50, 'F');
    const int32_t tv_def = usable_def(61);
    const int32_t sofa_def = usable_def(50);
    const int32_t tv = item(tv_def, 20, 10).number;
    // The TV is at column 20. Column 18 is two cells off and misses, 17 is three off and finds it,
    // and 0 still finds it at twenty. Column 22 lies on the other side, so the same direction
    // finds nothing.
    for (const auto& [x, found] : {std::pair{18, false}, {17, true}, {0, true}, {22, false}}) {
        Item& sofa = item(sofa_def, x, 10);
        EXPECT_EQ(r->find_facing_tv(sofa.number, 0, -1), found ? tv : 0) << x;
        r->forget_item(sofa.number);
    }
}

TEST_F(RoomChoiceTest, DoorsAreDrawnAmongTheLastSixteen)
{
    type(67, 24, 'D');
    const int32_t door_def = def(67);
    std::vector<int32_t> doors;
    for (int i = 0; i < 20; ++i)
        doors.push_back(item(door_def, 2 + i, 2).number);
    std::set<int32_t> seen;
    for (int i = 0; i < 400; ++i)
        seen.insert(r->choose_door());
    // Doors count in the order they were added, so of twenty the first four drop out. With even
    // draws, 400 tries leave a given door of the sixteen unseen with a chance of about 6 in a
    // million million, so the whole set can be compared.
    EXPECT_EQ(seen, std::set<int32_t>(doors.begin() + 4, doors.end()));
    // The doors were added with layout area 0, so area 5 has none to offer.
    EXPECT_EQ(r->choose_door_in_area(5), 0);
    EXPECT_NE(r->choose_door_in_area(0), 0);
}

TEST_F(RoomChoiceTest, AFreeSeatOfATableWithOne)
{
    type(64, 64, 'F');
    type(11, 11, 'F');
    const int32_t seat_def = usable_def(11);
    Item& table = item(def(64));
    ItemSet& s = *item_set_array.get(item_set_array.add_set_plain());
    s.items[0] = table.number;
    table.item_set = s.number;
    EXPECT_EQ(r->choose_free_seat(), 0) << "no seats";
    Item& taken = item(seat_def);
    // The seat definition has one group, so this single bit makes the seat full.
    taken.occupied_groups = 1;
    Item& free = item(seat_def);
    // The table sits in slot 0 and the seats follow it. The taken seat comes first, so a choice
    // that stopped at the first seat would fail.
    s.items[1] = taken.number, s.items[2] = free.number;
    taken.item_set = free.item_set = s.number;
    EXPECT_EQ(r->choose_seat_table(), table.number);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(r->choose_free_seat(), free.number);
    // With both seats full the table is no longer offered either, though it is itself unchanged.
    free.occupied_groups = 1;
    EXPECT_EQ(r->choose_seat_table(), 0);
    EXPECT_EQ(r->choose_free_seat(), 0);
}

} // namespace
