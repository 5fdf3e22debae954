// The serving counter and its seats: the waiting list, the seats of the
// counter's set, the seat and counter places that line up with a guest,
// the served items in the counter's pickable slots, the staff it hires and
// its saved blocks.
#include "ItemSaveFile.h"
#include "ItemStaffFixture.h"

#include "items/ItemSet.h"

#include "ilib/File.h"
#include "ilib/Misc.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using item_test::StaffTest;

// The fixture builds one counter with thirteen positions and four filled pickable slots, and puts
// it into a new item set. Tests then add seats to the same set with add_seat and place units with
// guest_at. The expected cells in the tests follow from the counter standing at cell (10, 10),
// with 32 units to a cell.
class ItemCounterTest : public StaffTest
{
public:
    std::vector<ItemPickable> glasses;
    int32_t glass = 0;
    int32_t counter_def = 0;
    int32_t seat_def = 0;
    ItemClass1* counter = nullptr;
    ItemSet* set = nullptr;

    // A one-cell position (dx, dy) cells from the item, facing 0.
    static ItemInteract cell(int32_t type, int32_t group, int32_t dx, int32_t dy)
    {
        // A cell is given by its lower corner and the one after it: cell(29, 2, 1, -2) spans x
        // 32..64 and y -64..-32, which is cell (11, 8) for the unturned counter at (10, 10).
        return position(type, group, dx * 32.0f, dy * 32.0f, (dx + 1) * 32.0f, (dy + 1) * 32.0f);
    }

    void SetUp() override
    {
        StaffTest::SetUp();
        glass = tables.add_def("DEMO\\GLASS").head.number;
        // Position numbers are one-based places in this list, and the tests name them directly. An
        // entry put in the middle shifts the numbers after it, and with them the expected slots
        // and places.
        std::vector<ItemInteract> list = {
            cell(18, 1, 0, 1),   // 1: the staff place
            cell(29, 5, -1, -1), // 2: along the counter, another group
            cell(29, 2, 0, -1),  // 3
            cell(29, 2, 1, -2),  // 4
        };
        for (int32_t i = 0; i < 4; ++i) {
            list.push_back(cell(0, ItemClass1::seat_group, 2 + i, 2)); // 5..8: slots 1..4
        }
        // Five serving positions, one more than a draw may use, so that
        // ServingPlaceIsOneOfTheFirstFour can show that 13 stays out.
        for (int32_t i = 0; i < 5; ++i) {
            list.push_back(cell(ItemClass1::serving_type, 4, -2 - i, 0)); // 9..13
        }
        counter_def = add_def(1, 2, list);
        // The definition's parts get a bare pointer into this vector. It is therefore a member of
        // the fixture and must not be resized while the definition is in use.
        glasses.assign(4, ItemPickable{0, glass, 0.0f, 0.0f, 0.0f});
        item_res.row(counter_def)->pickable_count = 4;
        item_res.parts_for(counter_def).pickables = glasses.data();
        // The seat's definition has no positions at all, which the serving place test also uses as
        // its empty case.
        seat_def = add_def(2, 3, {});

        counter = make<ItemClass1>(counter_def);
        set = item_set_array.get(item_set_array.add_set_plain());
        join(*counter);
    }
    void TearDown() override
    {
        item_set_array.clear();
        StaffTest::TearDown();
    }

    void join(Item& item)
    {
        // The first zero entry is the free one, and the loop has no other end, so the set must
        // still have room. The largest set built here has thirteen members: the counter and twelve
        // seats.
        int32_t i = 0;
        while (set->items[i] != 0) {
            ++i;
        }
        // Membership is stored on both sides, the set listing the item and the item naming the
        // set. The counter reaches its seats through its own item_set, so both writes are needed.
        set->items[i] = item.number;
        item.item_set = set->number;
    }
    ItemClass2* add_seat(bool taken = false)
    {
        ItemClass2* seat = make<ItemClass2>(seat_def);
        seat->taken = taken ? 1 : 0;
        join(*seat);
        return seat;
    }
    // A guest on a cell, waiting for what it ordered.
    Unit* guest_at(int32_t cx, int32_t cy, bool hand_busy = true)
    {
        Unit* u = add_unit(cx, cy);
        // The hand matters because the seat slot and counter place lookups answer 0 for a unit
        // whose carrying hand is empty, even when it stands on the right cell.
        u->hands[2].item = hand_busy ? 1 : 0; // something in the carrying hand
        return u;
    }
};

TEST_F(ItemCounterTest, WaitingListHoldsThreeInOrder)
{
    EXPECT_EQ(counter->first_unmarked_unit(), 0);
    EXPECT_TRUE(counter->add_listed_unit(11));
    EXPECT_TRUE(counter->add_listed_unit(12));
    EXPECT_TRUE(counter->add_listed_unit(13));
    // The list has three entries. A fourth guest is refused and leaves no trace, neither in
    // has_member nor in the count.
    EXPECT_FALSE(counter->add_listed_unit(14));
    EXPECT_FALSE(counter->has_member(14));
    EXPECT_EQ(counter->waiting_count, 3);

    EXPECT_TRUE(counter->mark_listed_unit(11));
    EXPECT_FALSE(counter->mark_listed_unit(14));
    EXPECT_EQ(counter->first_unmarked_unit(), 12);

    EXPECT_TRUE(counter->remove_listed_unit(11));
    EXPECT_FALSE(counter->remove_listed_unit(11));
    // Removing 11 moves 12 and 13 one entry forward and zeroes the entry left over at the end, its
    // served mark included. Otherwise the next guest added there could start out as served.
    ASSERT_EQ(counter->waiting_count, 2);
    EXPECT_EQ(counter->waiting[0].unit, 12);
    EXPECT_EQ(counter->waiting[1].unit, 13);
    EXPECT_EQ(counter->waiting[2].unit, 0);
    EXPECT_EQ(counter->waiting[2].served, 0);
    EXPECT_TRUE(counter->has_member(13));
    EXPECT_TRUE(counter->add_listed_unit(14));

    // A served guest keeps its mark when those before it leave.
    EXPECT_TRUE(counter->mark_listed_unit(13));
    EXPECT_TRUE(counter->remove_listed_unit(12));
    // The list was 12, 13, 14 with 13 marked. Once 12 leaves, 13 stands first with its mark moved
    // along, so the first unmarked guest is 14.
    EXPECT_EQ(counter->waiting[0].served, 1);
    EXPECT_EQ(counter->first_unmarked_unit(), 14);

    // A refresh drops the whole waiting list together with the prepared item.
    counter->prepared_item = glass;
    counter->refresh_children();
    EXPECT_EQ(counter->waiting_count, 0);
    EXPECT_EQ(counter->waiting[0].unit, 0);
    EXPECT_EQ(counter->prepared_item, 0);
    EXPECT_FALSE(counter->has_member(13));
}

TEST_F(ItemCounterTest, SeatsOfTheSet)
{
    // The set already holds the counter itself, which must not be counted as a seat.
    EXPECT_EQ(counter->set_free_class2_count(), 0);
    EXPECT_EQ(counter->set_random_free_class2(), 0);
    ItemClass2* a = add_seat();
    add_seat(true);
    ItemClass2* c = add_seat();
    add_seat(true);
    EXPECT_EQ(counter->set_free_class2_count(), 2);
    EXPECT_EQ(counter->set_used_class2_count(), 2);
    // Comparing the set of all draws checks two things at once: no taken seat is ever drawn, and
    // both free ones can be. With even draws, fifty of them miss one of two seats with a chance of
    // about 2 in 2^50.
    std::set<int32_t> drawn;
    for (int i = 0; i < 50; ++i) {
        drawn.insert(counter->set_random_free_class2());
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{a->number, c->number}));

    // A member that is gone counts for nothing.
    item_array.remove_item_now(c->number);
    // The free seats were a and c. With c removed from the item array one is left, although
    // nothing here takes its number out of the set's list.
    EXPECT_EQ(counter->set_free_class2_count(), 1);
    EXPECT_EQ(counter->set_random_free_class2(), a->number);
    a->taken = 1;
    EXPECT_EQ(counter->set_random_free_class2(), 0);
    // The two seats added as taken, plus a.
    EXPECT_EQ(counter->set_used_class2_count(), 3);

    // Without a set there are no seats to count.
    counter->item_set = 0;
    EXPECT_EQ(counter->set_used_class2_count(), 0);
}

TEST_F(ItemCounterTest, RandomSeatComesFromTheFirstTen)
{
    std::vector<int32_t> seats;
    for (int i = 0; i < 12; ++i) {
        seats.push_back(add_seat()->number);
    }
    // The count covers all twelve free seats. The limit of ten applies to the draw alone.
    EXPECT_EQ(counter->set_free_class2_count(), 12);
    std::set<int32_t> drawn;
    for (int i = 0; i < 300; ++i) {
        drawn.insert(counter->set_random_free_class2());
    }
    // Three hundred draws are enough to see all ten: at even odds a given seat is missed with a
    // chance of 0.9^300, far below one in a billion.
    EXPECT_EQ(drawn, std::set<int32_t>(seats.begin(), seats.begin() + 10));
}

TEST_F(ItemCounterTest, SeatSlotOfAGuest)
{
    // Positions 5..8 stand on cells (12..15, 12).
    struct Case
    {
        int32_t cx, cy;
        bool hand_busy;
        int32_t slot;
    };
    // The slot is the position number less four: cell (14, 12) is position 7, so slot 3. The same
    // cell with an empty hand gives 0, as does (16, 12), one cell past the last seat position.
    const Case cases[] = {
        {12, 12, true, 1},  {14, 12, true, 3}, {15, 12, true, 4},
        {14, 12, false, 0}, {16, 12, true, 0}, {10, 11, true, 0}, // the staff place's cell
    };
    for (const Case& c : cases) {
        Unit* u = guest_at(c.cx, c.cy, c.hand_busy);
        EXPECT_EQ(counter->seat_slot_of_unit(u->unit_number), c.slot) << c.cx << "," << c.cy;
    }
    // No unit has the number 900, and the answer is 0 as for a guest without a seat.
    EXPECT_EQ(counter->seat_slot_of_unit(900), 0);
    // Cell (10, 11) does carry position 1, so the 0 in the table comes from its group and not from
    // an empty cell.
    EXPECT_EQ(counter->interaction_at_unit(guest_at(10, 11)->unit_number, 1), 1);
}

TEST_F(ItemCounterTest, CounterPlaceLinesUpWithTheGuest)
{
    // Places 3 and 4 of group 2 (place 2 is of another group).
    struct Case
    {
        int32_t quarters;
        int32_t cx, cy;
        int32_t place;
        int32_t x, y;
    };
    // Places 3 and 4 are on cells (10, 9) and (11, 8) when unturned. At even quarters the guest's
    // y must equal the place's, at odd quarters its x, and the distance is ignored: (3, 9) finds
    // place 3 seven cells away. Turning goes round the item's point, not a cell's centre, so one
    // quarter takes (dx, dy) to (-dy - 1, dx): place 4 at (1, -2) goes to (1, 1), which is cell
    // (11, 11).
    const Case cases[] = {
        {0, 3, 9, 3, 10, 9},   {0, 20, 8, 4, 11, 8}, {0, 10, 7, 0, 0, 0},  {1, 10, 30, 3, 10, 10},
        {1, 11, 0, 4, 11, 11}, {1, 12, 10, 0, 0, 0}, {2, 0, 10, 3, 9, 10}, {2, 0, 11, 4, 8, 11},
        {3, 9, 30, 3, 9, 9},   {3, 8, 0, 4, 8, 8},
    };
    for (const Case& c : cases) {
        counter->angle1 = static_cast<float>(c.quarters) * quarter;
        Unit* u = guest_at(c.cx, c.cy);
        // The start value -1 shows that the outputs are left alone when no place lines up.
        int32_t x = -1;
        int32_t y = -1;
        EXPECT_EQ(counter->counter_place_of_unit(u->unit_number, 2, x, y), c.place)
            << c.quarters << ": " << c.cx << "," << c.cy;
        if (c.place) {
            EXPECT_EQ(x, c.x) << c.quarters;
            EXPECT_EQ(y, c.y) << c.quarters;
        } else {
            EXPECT_EQ(x, -1);
        }
    }
    counter->angle1 = 0.0f;
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(counter->counter_place_of_unit(guest_at(3, 9, false)->unit_number, 2, x, y), 0);
    // Place 2 on cell (9, 9) shares its row with place 3 and comes earlier in the list. It is
    // found only when its own group 5 is asked for.
    EXPECT_EQ(counter->counter_place_of_unit(guest_at(3, 9)->unit_number, 5, x, y), 2);
}

TEST_F(ItemCounterTest, ServingPlaceIsOneOfTheFirstFour)
{
    std::set<int32_t> drawn;
    for (int i = 0; i < 200; ++i) {
        drawn.insert(counter->random_interaction_of_kind26());
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{9, 10, 11, 12}));
    Item plain;
    // A plain item with no definition set, and then one whose definition has no positions, both
    // answer 0.
    EXPECT_EQ(plain.random_interaction_of_kind26(), 0);
    plain.def_number = seat_def;
    EXPECT_EQ(plain.random_interaction_of_kind26(), 0);
}

TEST_F(ItemCounterTest, ScriptPutsThePreparedItemIntoSlotFour)
{
    const int32_t cup = tables.add_def("DEMO\\CUP").head.number;
    counter->prepared_item = cup;
    const uint8_t data[2] = {7, 7};
    counter->script_command(9, data);
    // Both data bytes are 7, yet the item lands in slot 4: the slot is fixed by the command. The
    // slot holds a real item from the item array with the counter as its holder, and slot 3 keeps
    // its glass.
    ASSERT_NE(counter->itempick_get(4), nullptr);
    EXPECT_EQ(counter->itempick_code(4), cup);
    Item* served = item_array.get(counter->itempick_item_of(4));
    ASSERT_NE(served, nullptr);
    EXPECT_EQ(served->def_number, cup);
    EXPECT_EQ(served->holder, counter->number);
    EXPECT_EQ(counter->itempick_code(3), glass);
}

TEST_F(ItemCounterTest, LeavingGuestsServedItemIsTakenAway)
{
    Unit* u = guest_at(14, 12); // slot 3
    ASSERT_TRUE(counter->itempick_present(3));
    // An unknown unit has no seat slot, so nothing is cleared.
    counter->clear_seat_pickable(900);
    EXPECT_TRUE(counter->itempick_present(3));
    counter->clear_seat_pickable(u->unit_number);
    EXPECT_FALSE(counter->itempick_present(3));
    EXPECT_EQ(counter->itempick_code(3), 0);
    for (int32_t slot : {1, 2, 4}) {
        EXPECT_TRUE(counter->itempick_present(slot)) << slot;
    }
    // The slot is empty now; nothing more happens.
    counter->clear_seat_pickable(u->unit_number);
    EXPECT_TRUE(counter->itempick_present(4));
}

TEST_F(ItemCounterTest, CounterHiresItsClass8StaffAndNamesItsWorkItem)
{
    counter->add_staff();
    ASSERT_EQ(counter->staff_count, 1);
    EXPECT_EQ(counter->staff[0].place, 1);
    Unit* u = unit(counter->staff[0].unit);
    EXPECT_EQ(u->class_id(), 8);
    EXPECT_EQ(u->work_item(), counter->number);
    // Its deinit leaves the staff; deleting the counter dismisses them.
    counter->deinit();
    // The staff member must outlive deinit, and goes only when the counter is removed from the
    // item array.
    EXPECT_EQ(static_cast<size_t>(staff_count()), 1u);
    item_array.remove_item_now(counter->number);
    EXPECT_TRUE(staff_count() == 0);

    ItemClass1* off_floor = make<ItemClass1>(counter_def);
    // Floor 0 means the counter stands on no floor, and then nobody is hired although the staff
    // place is free.
    off_floor->floor = 0;
    off_floor->add_staff();
    EXPECT_EQ(off_floor->staff_count, 0);
}

class ItemCounterSaveTest : public ItemCounterTest, public ItemSaveFile
{
public:
    ItemCounterSaveTest() : ItemSaveFile("counter.sav") {}

    // The length words of the blocks after the body (with its pickables).
    std::vector<uint16_t> tail_lengths(int blocks)
    {
        std::FILE* f = std::fopen(path().c_str(), "rb");
        std::vector<uint8_t> bytes;
        int ch = 0;
        while ((ch = std::fgetc(f)) != EOF) {
            bytes.push_back(static_cast<uint8_t>(ch));
        }
        std::fclose(f);
        std::vector<uint16_t> lengths;
        size_t at = 0;
        while (at + 2 <= bytes.size()) {
            const uint16_t n = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
            lengths.push_back(n);
            at += 2 + n;
        }
        return std::vector<uint16_t>(lengths.end() - blocks, lengths.end());
    }
    // Overwrites four bytes in place, starting the given distance before the end of the file. The
    // length words stay valid, so a load meets a bad value and not a broken block.
    void patch_from_end(long back, int32_t value)
    {
        std::FILE* f = std::fopen(path().c_str(), "r+b");
        std::fseek(f, -back, SEEK_END);
        std::fwrite(&value, 4, 1, f);
        std::fclose(f);
    }
};

TEST_F(ItemCounterSaveTest, CounterRoundTrip)
{
    counter->add_listed_unit(21);
    counter->add_listed_unit(22);
    counter->mark_listed_unit(22);
    counter->prepared_item = glass;
    write(*counter);
    // The last block has 23 bytes: the waiting count and the prepared item fill the final 8, which
    // leaves 15 in front of them for the three list entries.
    EXPECT_EQ(tail_lengths(2), (std::vector<uint16_t>{24, 23}));

    ItemClass1 loaded;
    ASSERT_EQ(read(loaded), 1);
    EXPECT_EQ(loaded.waiting_count, 2);
    EXPECT_EQ(loaded.waiting[0].unit, 21);
    EXPECT_EQ(loaded.waiting[0].served, 0);
    EXPECT_EQ(loaded.waiting[1].unit, 22);
    EXPECT_EQ(loaded.waiting[1].served, 1);
    EXPECT_EQ(loaded.prepared_item, glass);
    EXPECT_EQ(loaded.pickable_count, 4);
    // The loaded body names the written counter's floor, but this local object was never placed
    // there, so the link is cut before it goes out of scope.
    loaded.floor = 0;
}

TEST_F(ItemCounterSaveTest, WaitingCountAboveThreeFailsTheLoad)
{
    write(*counter);
    // The waiting count is 8 bytes before the end (the prepared item last).
    for (int32_t bad : {4, -2}) {
        patch_from_end(8, bad);
        ItemClass1 loaded;
        EXPECT_EQ(read(loaded), 0) << bad;
        // The bad count must not stay behind in the object after the failed load, since the list
        // has just three entries.
        EXPECT_EQ(loaded.waiting_count, 0);
        loaded.floor = 0;
    }
}

TEST_F(ItemCounterSaveTest, SeatRoundTrip)
{
    ItemClass2* seat = add_seat(true);
    write(*seat);
    // A seat has no pickables, so its body has the plain size of 316 and is followed directly by
    // the four bytes of taken, with no staff block between.
    EXPECT_EQ(tail_lengths(2), (std::vector<uint16_t>{316, 4}));
    ItemClass2 loaded;
    ASSERT_EQ(read(loaded), 1);
    EXPECT_EQ(loaded.taken, 1);
}

} // namespace
