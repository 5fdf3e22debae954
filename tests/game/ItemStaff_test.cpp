// Staffed items: hiring through the floor's firm at the staff places,
// hiding and showing the staff with the firm, putting them back after a
// move, dismissing them, the detail window's and the order queue's
// questions, the saved staff block, and the paid item of class 84.
#include "ItemSaveFile.h"
#include "ItemStaffFixture.h"

#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using item_test::StaffTest;

// Class 84 with two guest places (groups 1 and 2) and two staff places
// of type 33, one in each group.
class ItemStaffTest : public StaffTest
{
public:
    // Definition number of the staffed item. The tests place items of it with make(), and the save
    // tests also create a loose copy from it.
    int32_t paid = 0;

    void SetUp() override
    {
        StaffTest::SetUp();
        // Positions are numbered from 1 in list order, and the tests use those numbers directly:
        // the staff places are 2 and 3, the guest places 1 and 4. The groups pair 2 with 1 and 3
        // with 4, so reordering this list changes the numbers expected in nearly every test below.
        paid = add_def(84, 0,
                       {
                           position(1, 1, -16, -48, 16, -16),
                           position(33, 1, 0, 32, 64, 96, 180),
                           position(33, 2, -64, 32, 0, 96, 90),
                           position(1, 2, -64, -48, -32, -16),
                       });
    }
};

TEST_F(ItemStaffTest, HireStandsTheUnitOnItsPlaceFacingIt)
{
    ItemClass84* item = make<ItemClass84>(paid);
    // The arguments are the position number and the unit class, not a unit type row. The result is
    // the unit's number, or 0 when nobody was hired.
    const int32_t n = item->hire_staff_at(2, 23);
    Unit* u = unit(n);
    ASSERT_NE(u, nullptr);
    // Class 23 was found by searching the unit type rows; it is the first row the fixture adds,
    // hence 1.
    EXPECT_EQ(u->unit_type, 1);
    EXPECT_EQ(u->floor, floor->number);
    // The place's first cell is (10, 11); the unit's class is 2 x 2 cells.
    EXPECT_FLOAT_EQ(u->position.x, 11.0f * 32.0f);
    // A 2 x 2 unit stands on the corner shared by its four cells, one cell past the place's first
    // cell each way: (10 + 1, 11 + 1) times 32 gives (352, 384).
    EXPECT_FLOAT_EQ(u->position.y, 12.0f * 32.0f);
    EXPECT_FLOAT_EQ(u->position.z, floor->position.z);
    EXPECT_EQ(u->cell_x, 11);
    EXPECT_EQ(u->cell_y, 12);
    // The place faces 180 degrees and the item 0, so the sum is two quarters. Both the present
    // angle and the heading aimed for are set, so the unit does not start out turning.
    EXPECT_NEAR(u->angle1, 2 * quarter, 1e-5f);
    EXPECT_NEAR(u->target_heading, 2 * quarter, 1e-5f);
    EXPECT_FALSE(u->hidden);
    EXPECT_TRUE(u->is_busy_state()) << "an idle state: " << u->activity_state;
    ASSERT_EQ(item->staff_count, 1);
    EXPECT_EQ(item->staff[0].unit, n);
    EXPECT_EQ(item->staff[0].place, 2);
    EXPECT_TRUE(has_staff_unit(n));
}

TEST_F(ItemStaffTest, PlaceTurnsWithTheItem)
{
    // Turned a quarter: the place's corners are (320 - 96, 320) and
    // (320 - 32, 384), its first cell (7, 10); its facing 180 + 90.
    ItemClass84* item = make<ItemClass84>(paid, 320.0f, 320.0f, quarter);
    // With the item turned a quarter, an offset (x, y) becomes (-y, x), so (0, 32) and (64, 96)
    // land at (288, 320) and (224, 384). The smaller x now comes from the other corner, which is
    // why the first cell has to be taken after turning.
    Unit* u = unit(item->hire_staff_at(2, 23));
    ASSERT_NE(u, nullptr);
    EXPECT_FLOAT_EQ(u->position.x, 8.0f * 32.0f);
    EXPECT_FLOAT_EQ(u->position.y, 11.0f * 32.0f);
    EXPECT_NEAR(u->target_heading, 3 * quarter, 1e-5f);
}

TEST_F(ItemStaffTest, AtMostTwoAndNoPlaceTwice)
{
    // Three staff places, one more than the staff list holds, so the third hire can fail only
    // because of the limit of two and not for want of a place.
    const int32_t three = add_def(84, 0,
                                  {position(33, 1, 0, 0, 32, 32), position(33, 2, 32, 0, 64, 32),
                                   position(33, 3, 64, 0, 96, 32)});
    ItemClass84* item = make<ItemClass84>(three);
    // The lowest numbered position of the type that no listed member holds is returned. The answer
    // moves on from 1 to 2 to 3 as each hire takes the place before it.
    EXPECT_EQ(item->free_staff_place(33), 1);
    ASSERT_NE(item->hire_staff_at(item->free_staff_place(33), 23), 0);
    EXPECT_EQ(item->free_staff_place(33), 2);
    ASSERT_NE(item->hire_staff_at(item->free_staff_place(33), 23), 0);
    EXPECT_EQ(item->free_staff_place(33), 3);
    // Counted just before the refused hire, to show that the limit is checked without leaving a
    // stray unit or a staff record of the firm behind.
    const int32_t before = unit_array.count();
    EXPECT_EQ(item->hire_staff_at(3, 23), 0);
    EXPECT_EQ(item->staff_count, 2);
    EXPECT_EQ(unit_array.count(), before);
    EXPECT_EQ(static_cast<size_t>(staff_count()), 2u);
    EXPECT_EQ(item->free_staff_place(1), 0); // no position of that type
}

TEST_F(ItemStaffTest, NobodyIsHiredWithoutFloorFirmOrUnitType)
{
    struct Case
    {
        const char* what;
        // Breaks one condition for hiring on an otherwise good item. The lambdas capture nothing,
        // so they convert to plain function pointers.
        void (*spoil)(ItemStaffTest&, ItemClass84&);
        // The class asked for at place 2. The value -1 is a marker of this table: it asks for
        // class 23 at position 9, which the definition does not have.
        int32_t unit_class;
    };
    const Case cases[] = {
        {"no floor", [](ItemStaffTest&, ItemClass84& i) { i.floor = 0; }, 23},
        {"floor of no firm", [](ItemStaffTest& t, ItemClass84&) { t.floor->firm = 0; }, 23},
        {"no unit type of the class", [](ItemStaffTest&, ItemClass84&) {}, 55},
        {"no such position", [](ItemStaffTest&, ItemClass84&) {}, -1},
        {"no unit rows", [](ItemStaffTest&, ItemClass84&) { unit_res.unload(); }, 23},
    };
    for (const Case& c : cases) {
        ItemClass84* item = make<ItemClass84>(paid);
        // The firm number is kept before the case spoils anything, since one case clears it on the
        // floor that all cases share.
        const int32_t fn = floor->firm;
        c.spoil(*this, *item);
        const int32_t n =
            c.unit_class == -1 ? item->hire_staff_at(9, 23) : item->hire_staff_at(2, c.unit_class);
        EXPECT_EQ(n, 0) << c.what;
        // add_staff picks class 23 and the place by itself. In the cases marked 55 and -1 it would
        // find everything in order and hire, which would upset the zero counts checked next, so it
        // runs only where the fault lies in the floor, the firm or the rows.
        if (c.unit_class == 23) {
            item->add_staff();
        }
        EXPECT_EQ(item->staff_count, 0) << c.what;
        EXPECT_TRUE(staff_count() == 0) << c.what;
        EXPECT_EQ(unit_array.count(), 0) << c.what;
        floor->firm = fn;
        // The count is 0 only after the case that unloads the rows; they are added again so that
        // the loop ends with the tables as it found them.
        if (unit_res.count == 0)
            add_unit_rows();
        // Each case gets a fresh item, so a floor number cleared by one case does not carry over
        // to the next.
        item_array.remove_item_now(item->number);
    }
}

TEST_F(ItemStaffTest, ClosedFirmsStaffStayHiddenAndBlockTheirCell)
{
    // The state has to be set before hiring, because the hire itself decides whether the new unit
    // is hidden.
    firm->state = 0;
    ItemClass84* item = make<ItemClass84>(paid);
    Unit* u = unit(item->hire_staff_at(2, 23));
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->hidden);
    // Its counter from taking the floor, joined once more, and its cell occupied.
    EXPECT_EQ(marks_on(11, 12), 3);
    EXPECT_FALSE(floor->get_grid_cell(11, 12)->is_free());

    firm->state = Firm::state_open;
    // Changing the firm's state does not touch the staff; the item has to be told through this
    // call, which shows the unit and takes all three marks off its cell.
    item->on_firm_opened();
    EXPECT_FALSE(u->hidden);
    EXPECT_EQ(marks_on(11, 12), 0) << "shown, it stands out of the counters";

    // Closing again hides them once; a second close changes nothing.
    item->on_firm_closed();
    // Each hiding adds a counter and a reservation, so the second call must notice that the unit
    // is hidden already, or the marks would pile up with nothing to take them off again.
    item->on_firm_closed();
    EXPECT_TRUE(u->hidden);
    // The sum is 2 and not the 3 seen after hiring, because the counter taken with the floor was
    // given up when the unit was shown.
    EXPECT_EQ(marks_on(11, 12), 2);
}

TEST_F(ItemStaffTest, OpeningPutsStaffBackOnTheirPlaces)
{
    ItemClass84* item = make<ItemClass84>(paid);
    Unit* u = unit(item->hire_staff_at(3, 23));
    ASSERT_NE(u, nullptr);
    // Position, angle and heading are all spoilt while the unit stays visible, so opening must put
    // back staff that are not hidden as well.
    u->set_position(10.0f, 10.0f, floor->position.z);
    u->set_direction(0.0f);
    u->target_heading = 0.0f;
    item->on_firm_opened();
    // Place 3: first cell (8, 11), facing 90.
    EXPECT_FLOAT_EQ(u->position.x, 9.0f * 32.0f);
    EXPECT_FLOAT_EQ(u->position.y, 12.0f * 32.0f);
    EXPECT_NEAR(u->target_heading, quarter, 1e-5f);
    EXPECT_NEAR(u->angle1, quarter, 1e-5f);
    EXPECT_FALSE(u->hidden);
}

TEST_F(ItemStaffTest, ReplaceStaffMovesTheirCountersAndKeepsVisibility)
{
    // Closing the firm for the first hire and opening it for the second gives one item a hidden
    // and a shown member. on_firm_opened is left out on purpose, as it would show both.
    firm->state = 0;
    ItemClass84* item = make<ItemClass84>(paid);
    Unit* hidden = unit(item->hire_staff_at(2, 23));
    firm->state = Firm::state_open;
    Unit* shown = unit(item->hire_staff_at(3, 23));
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(shown, nullptr);
    // Each holds the counter it took with the floor; the hidden one joined
    // once more and occupies its cell.
    ASSERT_EQ(marks_on(11, 12), 3);
    ASSERT_EQ(marks_on(9, 12), 1);

    // Moved four cells along x.
    item->position.x += 128.0f;
    // Writing the item's position moves only the item; the staff follow when this is called. It
    // must keep each member's visibility and not derive it from the firm, which is open by now.
    item->replace_staff();
    EXPECT_TRUE(hidden->hidden);
    EXPECT_FALSE(shown->hidden);
    EXPECT_FLOAT_EQ(hidden->position.x, 15.0f * 32.0f);
    EXPECT_FLOAT_EQ(shown->position.x, 13.0f * 32.0f);
    // The hidden one's second counter and its occupancy go with it; the
    // counter it took with the floor stays behind.
    EXPECT_EQ(marks_on(11, 12), 1);
    EXPECT_EQ(marks_on(15, 12), 2);
    EXPECT_EQ(marks_on(9, 12), 0);
    // The shown one's counter goes to its place's first cell.
    EXPECT_EQ(marks_on(12, 11), 1);
}

TEST_F(ItemStaffTest, RemovingTheItemDismissesItsStaffThroughTheFirm)
{
    ItemClass84* item = make<ItemClass84>(paid);
    const int32_t a = item->hire_staff_at(2, 23);
    const int32_t b = item->hire_staff_at(3, 23);
    // Another firm member stays.
    const int32_t other = staff_list.get(firm->hire_staff(2))->unit;
    ASSERT_EQ(static_cast<size_t>(staff_count()), 3u);
    // Removal has to go through the item's own list: dismissing by roster would take the third
    // member along.
    item_array.remove_item_now(item->number);
    EXPECT_FALSE(has_staff_unit(a));
    EXPECT_FALSE(has_staff_unit(b));
    EXPECT_TRUE(has_staff_unit(other));
}

TEST_F(ItemStaffTest, DismissingOneMember)
{
    ItemClass84* item = make<ItemClass84>(paid);
    const int32_t a = item->hire_staff_at(2, 23);
    const int32_t b = item->hire_staff_at(3, 23);

    item->dismiss_staff_unit(77); // not listed
    EXPECT_EQ(item->staff_count, 2);
    EXPECT_EQ(static_cast<size_t>(staff_count()), 2u);

    // Dismissing the first entry closes the gap: b moves from entry 1 to entry 0 with its place
    // number 3, and the freed entry is zeroed. A pointer or index into the list is therefore stale
    // after a dismissal.
    item->dismiss_staff_unit(a);
    ASSERT_EQ(item->staff_count, 1);
    EXPECT_EQ(item->staff[0].unit, b);
    EXPECT_EQ(item->staff[0].place, 3);
    EXPECT_EQ(item->staff[1].unit, 0);
    EXPECT_FALSE(has_staff_unit(a));
    EXPECT_TRUE(has_staff_unit(b));

    // Without a floor nothing is dismissed.
    item->floor = 0;
    item->dismiss_last_staff();
    item->dismiss_all_staff();
    EXPECT_EQ(item->staff_count, 1);
    EXPECT_TRUE(has_staff_unit(b));

    item->floor = floor->number;
    // Works from the end of the list and stops at zero, so the count cannot turn negative when it
    // is called again.
    item->dismiss_last_staff();
    EXPECT_EQ(item->staff_count, 0);
    EXPECT_TRUE(staff_count() == 0);
    item->dismiss_last_staff(); // none left: nothing
    EXPECT_EQ(item->staff_count, 0);
}

TEST_F(ItemStaffTest, WhoMayLeave)
{
    ItemClass84* item = make<ItemClass84>(paid);
    // Unit 0 asks about the staff as a whole and any other number about that member. The second
    // argument allows the item to be left with nobody.
    EXPECT_FALSE(item->staff_may_leave(0, true)); // nobody to dismiss
    const int32_t a = item->hire_staff_at(2, 23);
    // The only member leaves only when the window allows the last.
    EXPECT_FALSE(item->staff_may_leave(0, false));
    EXPECT_FALSE(item->staff_may_leave(a, false));
    EXPECT_TRUE(item->staff_may_leave(0, true));
    EXPECT_TRUE(item->staff_may_leave(a, true));

    const int32_t b = item->hire_staff_at(3, 23);
    struct Case
    {
        int32_t unit;
        int32_t busy; // whose action is set
        bool leaves;
    };
    // With two members the last-one rule no longer applies and only being busy counts. Unit 0 is
    // refused while b is busy although a is idle, a may go while b is busy, and 99 is not on the
    // list.
    const Case cases[] = {
        {0, 0, true}, {a, 0, true},  {b, 0, true},   {0, b, false},
        {a, b, true}, {a, a, false}, {99, 0, false},
    };
    for (const Case& c : cases) {
        // Both units are written for every case, so an action set by the previous case does not
        // linger.
        unit(a)->action.kind = c.busy == a ? 3 : 0;
        unit(b)->action.kind = c.busy == b ? 3 : 0;
        EXPECT_EQ(item->staff_may_leave(c.unit, false), c.leaves) << c.unit << " busy " << c.busy;
    }
}

TEST_F(ItemStaffTest, FreeStaffForAGuestPlace)
{
    ItemClass84* item = make<ItemClass84>(paid);
    // The argument is the number of the guest's position, not a group: its group is looked up and
    // matched with the group of each member's place. Position 4 is in group 2, which leads to b at
    // place 3.
    EXPECT_EQ(item->free_staff_for(1), 0);
    const int32_t a = item->hire_staff_at(2, 23); // group 1
    const int32_t b = item->hire_staff_at(3, 23); // group 2
    EXPECT_EQ(item->free_staff_for(1), a);
    EXPECT_EQ(item->free_staff_for(4), b);
    // Position numbers run from 1 to 4 here, so 0 and 5 are the values just outside the range and
    // must give nobody.
    EXPECT_EQ(item->free_staff_for(0), 0);
    EXPECT_EQ(item->free_staff_for(5), 0);

    // Serving a guest who exists makes a member busy; one who is gone does not.
    Unit* guest = add_unit(1, 1);
    // The link alone does not decide: the number is looked up, so a link left over from a guest
    // who has gone does not block the member for good.
    unit(a)->linked_unit = guest->unit_number;
    EXPECT_EQ(item->free_staff_for(1), 0);
    unit(a)->linked_unit = 500;
    EXPECT_EQ(item->free_staff_for(1), a);
}

TEST_F(ItemStaffTest, PartnerPlaceIsAnotherPositionOfTheStaffGroup)
{
    ItemClass84* item = make<ItemClass84>(paid);
    EXPECT_EQ(item->partner_place(), 0); // no staff
    item->hire_staff_at(3, 23);
    // The search starts from the place of the listed member and skips that place itself, so 3
    // leads to 4.
    EXPECT_EQ(item->partner_place(), 4); // group 2: positions 3 and 4

    const int32_t alone =
        add_def(84, 0, {position(1, 1, 0, 0, 32, 32), position(33, 2, 0, 32, 32, 64)});
    ItemClass84* single = make<ItemClass84>(alone);
    single->hire_staff_at(2, 23);
    EXPECT_EQ(single->partner_place(), 0); // nothing else in its group
}

TEST_F(ItemStaffTest, BusyStaffMakeTheItemUnavailable)
{
    ItemClass84* item = make<ItemClass84>(paid);
    EXPECT_TRUE(item->is_available());
    Unit* u = unit(item->hire_staff_at(2, 23));
    EXPECT_TRUE(item->is_available());
    // Each condition is set alone and undone before the next, so every false result has a single
    // cause: an action, a queued order, then a holder.
    u->action.kind = 1;
    EXPECT_FALSE(item->is_available());
    u->action.kind = 0;
    u->order_queue->add(u, ORDER_WALK, 1, 0, 1, 2, 0, 0, 0, 0);
    EXPECT_FALSE(item->is_available());
    u->order_queue->orders.clear(0);
    item->holder = item->number; // held by an item that exists
    EXPECT_FALSE(item->is_available());
}

TEST_F(ItemStaffTest, RefreshingClearsTheStaffsNeedsAndCarriedItems)
{
    ItemClass84* item = make<ItemClass84>(paid);
    Unit* u = unit(item->hire_staff_at(2, 23));
    // The values only have to differ from zero, so that clearing both entries of each array shows.
    u->needs[0] = 3, u->needs[1] = 4, u->carried_type[0] = 5, u->carried_type[1] = 6;
    item->refresh_children();
    EXPECT_EQ(u->needs[0], 0);
    EXPECT_EQ(u->needs[1], 0);
    EXPECT_EQ(u->carried_type[0], 0);
    EXPECT_EQ(u->carried_type[1], 0);
}

// ---- class 84

TEST_F(ItemStaffTest, PaidItemStartsAtFiftyWithItsOwnRecord)
{
    ItemClass84* item = make<ItemClass84>(paid);
    EXPECT_EQ(item->price(), 50);
    ASSERT_EQ(item->linked_object(), &item->usage);
    EXPECT_EQ(item->usage.owner, item->number);
    // Days without a record hold a marker value instead of 0, so that a day with no users can be
    // told from a day not yet counted.
    EXPECT_EQ(item->usage.daily_users[1], UsageRecord::no_data);
    EXPECT_EQ(item->set_price(75), 1);
    EXPECT_EQ(item->price(), 75);

    // The base class answers the same questions neutrally: it refuses a price with 0 and has no
    // record, so callers can ask any item without knowing its class.
    Item plain;
    EXPECT_EQ(plain.set_price(75), 0);
    EXPECT_EQ(plain.price(), 0);
    EXPECT_EQ(plain.linked_object(), nullptr);
}

TEST_F(ItemStaffTest, PaidItemHiresClass23AtTheFirstType33Place)
{
    ItemClass84* item = make<ItemClass84>(paid);
    item->add_staff();
    ASSERT_EQ(item->staff_count, 1);
    EXPECT_EQ(item->staff[0].place, 2);
    EXPECT_EQ(unit(item->staff[0].unit)->class_id(), 23);
    item->add_staff();
    EXPECT_EQ(item->staff[1].place, 3);
    // Both places of type 33 are taken, and the search then yields place 0, for which nobody is
    // hired.
    item->add_staff(); // no place left
    EXPECT_EQ(item->staff_count, 2);

    const int32_t guests_only = add_def(84, 0, {position(1, 1, 0, 0, 32, 32)});
    ItemClass84* other = make<ItemClass84>(guests_only);
    other->add_staff();
    EXPECT_EQ(other->staff_count, 0);
}

TEST_F(ItemStaffTest, GuestAnimationAtPositionOneMovesTheStaffAtTwo)
{
    ItemClass84* item = make<ItemClass84>(paid);
    // Place 3 is filled first, so the member at place 2 is second in the list. Finding the unit by
    // list order instead of by place would move the wrong one.
    Unit* at3 = unit(item->hire_staff_at(3, 23));
    Unit* at2 = unit(item->hire_staff_at(2, 23));
    at2->activity_state = at3->activity_state = 1;

    // The arguments are the guest's position, the animation and whether it loops. Only position 1
    // passes its animation on, so these two calls must leave both units at state 1.
    item->on_use_anim(3, 20, 1);
    item->on_use_anim(2, 20, 1);
    EXPECT_EQ(at2->activity_state, 1);
    EXPECT_EQ(at3->activity_state, 1);

    item->on_use_anim(1, 7, 1);
    EXPECT_EQ(at2->activity_state, 7);
    EXPECT_EQ(at2->state_flags, 7u) << "the guest's looping, not the hand-over's";
    EXPECT_EQ(at3->activity_state, 1);
    // The flags 7 and 5 differ in the bit of value 2, which is set for a looping animation and
    // clear for one played once.
    item->on_use_anim(1, 8, 0);
    EXPECT_EQ(at2->state_flags, 5u) << "played once";
}

// ---- the saved blocks

class ItemStaffSaveTest : public ItemStaffTest, public ItemSaveFile
{
protected:
    // The file name goes to the helper base, whose write, read and path the tests use.
    ItemStaffSaveTest() : ItemSaveFile("staff.sav") {}

    // The block lengths after the 316-byte body: 2 + 316, then 2 + n each.
    std::vector<uint16_t> block_lengths()
    {
        File f;
        f.open(path().c_str(), 0, 0);
        std::vector<uint16_t> lengths;
        uint8_t len[2];
        // Has to hold the longest block read here, which is the body with 316 bytes.
        uint8_t skip[400];
        while (f.read(len, 2)) {
            // The length is stored low byte first: 60 and 1 give 60 + 256 = 316. A block of length
            // 0 is still listed, but there is nothing to skip after it.
            const uint16_t n = static_cast<uint16_t>(len[0] | len[1] << 8);
            lengths.push_back(n);
            if (n && !f.read(skip, n)) {
                break;
            }
        }
        return lengths;
    }
    // Patches the little-endian word at a file offset.
    void patch(long offset, int32_t value)
    {
        // This mode opens the existing file for writing in place; a plain write mode would empty
        // it first.
        std::FILE* f = std::fopen(path().c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, offset, SEEK_SET);
        std::fwrite(&value, 4, 1, f);
        std::fclose(f);
    }
};

TEST_F(ItemStaffSaveTest, PaidItemRoundTrip)
{
    ItemClass84* item = make<ItemClass84>(paid);
    const int32_t a = item->hire_staff_at(2, 23);
    item->set_price(65);
    item->usage.daily_users[0] = 5;
    item->usage.income_last_month = 12.5f;
    write(*item);
    // The item's body comes first, then the staff block and the usage record, each behind its own
    // length.
    EXPECT_EQ(block_lengths(), (std::vector<uint16_t>{316, 24, 52}));

    // The copy is not in the item list and belongs to this pointer, so it is destroyed when the
    // test ends.
    std::unique_ptr<Item> back(ItemArray::create_item(paid));
    auto* loaded = dynamic_cast<ItemClass84*>(back.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(read(*loaded), 1);
    EXPECT_EQ(loaded->staff_count, 1);
    EXPECT_EQ(loaded->staff[0].unit, a);
    EXPECT_EQ(loaded->staff[0].place, 2);
    EXPECT_EQ(loaded->price(), 65);
    // The owner is the number of the saved item, as it comes from the file and not from the copy.
    EXPECT_EQ(loaded->usage.owner, item->number);
    EXPECT_EQ(loaded->usage.daily_users[0], 5);
    EXPECT_EQ(loaded->usage.daily_users[6], UsageRecord::no_data);
    EXPECT_EQ(loaded->usage.income_last_month, 12.5f);
    // The loaded copy holds no floor of this game: it dismisses nobody.
    loaded->floor = 0;
}

TEST_F(ItemStaffSaveTest, StaffCountAboveTwoFailsTheLoad)
{
    ItemClass84* item = make<ItemClass84>(paid);
    item->hire_staff_at(2, 23);
    write(*item);
    // Body: 2 + 316; the staff count is at 16 in the staff block.
    for (int32_t bad : {3, -1}) {
        patch(2 + 316 + 2 + 16, bad);
        std::unique_ptr<Item> back(ItemArray::create_item(paid));
        auto* loaded = dynamic_cast<ItemClass84*>(back.get());
        EXPECT_EQ(read(*loaded), 0) << bad;
        // A refused count must not stay in the object, since everything that walks the staff list
        // trusts it as the bound.
        EXPECT_EQ(loaded->staff_count, 0) << bad;
        EXPECT_EQ(loaded->price_value, 0) << bad;
        loaded->floor = 0;
    }
}

} // namespace
