// Front desks, reception and service counters, stands and the staffed
// items 15b and 54: whom each hires where, the workplaces they write, the
// desk's positions and modes, the animations handed to the staff, the
// served objects, and the saved blocks.
#include "ItemSaveFile.h"
#include "ItemStaffFixture.h"

#include "support/TestRoom.h"
#include "tables/InteractionScriptRes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

using item_test::StaffTest;

// The fixture swaps the unit table for one row per staff class, since a hire needs a unit of the
// wanted class. Definitions are built from (type, group) lists by row, and desk makes front desks
// of any size, so a test can work out position numbers by counting.
class CounterTest : public StaffTest
{
public:
    void SetUp() override
    {
        StaffTest::SetUp();
        // One unit row of a 1 x 1 type per staff class the counters hire.
        unit_res.unload();
        for (int16_t c : {2, 5, 6, 7, 9, 13, 14, 15, 16, 17, 19, 20, 22, 1}) {
            add_test_unit_row("STAFF", c);
        }
    }
    void TearDown() override
    {
        // The rooms go first, while the rest of the fixture still stands.
        free_test_rooms();
        StaffTest::TearDown();
    }

    // Positions in a row of one-cell places, one per (type, group).
    static std::vector<ItemInteract> row(std::vector<std::pair<int32_t, int32_t>> places)
    {
        std::vector<ItemInteract> list;
        // Places run left to right from x = -160 in steps of 32, so the third covers -96..-64.
        // They never overlap, and the order of the list gives the one-based position numbers.
        float x = -160.0f;
        for (auto [type, group] : places) {
            list.push_back(position(type, group, x, -48.0f, x + 32.0f, -16.0f));
            x += 32.0f;
        }
        return list;
    }
    // A desk of n positions in groups of five: the fifth of each is the
    // clerk's (type 9), the others the guests'.
    int32_t desk_def(int32_t n)
    {
        std::vector<std::pair<int32_t, int32_t>> places;
        for (int32_t p = 1; p <= n; ++p) {
            // Position 5 gives type 9 in group 1, position 6 type 1 in group 2. A desk of 12 thus
            // has clerks' places at 5 and 10, while 11 and 12 form a third group without a clerk.
            places.push_back({p % 5 == 0 ? 9 : 1, (p - 1) / 5 + 1});
        }
        return add_def(20, 0, row(places));
    }
    ItemFrontDesk* desk(int32_t n) { return make<ItemFrontDesk>(desk_def(n)); }
    // Every answer pick_interaction gives over many draws.
    static std::set<int32_t> offered(Item& item)
    {
        std::set<int32_t> seen;
        for (int i = 0; i < 200; ++i) {
            seen.insert(item.pick_interaction(1));
        }
        return seen;
    }
};

// ---- whom each class hires

TEST_F(CounterTest, EachClassHiresItsUnitClassAtItsPlaceAndNamesItsWorkplace)
{
    struct Case
    {
        const char* what;
        int32_t class_id, type_id;
        int32_t staff_type, unit_class;
        bool desk_field; // the reception counter's own field, not the work item
    };
    // The staff type picks the place and the unit class picks who is hired there, and the two are
    // independent: types 19 and 9 occur in several rows, with type 9 leading to class 2 at the
    // front desk and class 5 at the receptions.
    const Case cases[] = {
        {"stand 6", 6, 20, 19, 17, false},     {"stand 10", 10, 0, 16, 9, false},
        {"stand 93", 93, 394, 20, 20, false},  {"front desk", 20, 0, 9, 2, false},
        {"counter 30", 30, 0, 13, 16, false},  {"counter 80", 80, 82, 14, 6, false},
        {"class 15b", 15, 229, 19, 17, false}, {"class 54", 54, 0, 15, 7, false},
        {"kind B", 81, 301, 17, 19, false},    {"reception 39", 39, 0, 9, 5, true},
        {"reception 40", 40, 0, 9, 5, true},
    };
    // The room is of kind 2 because the receptions choose their staff by it, and kind 2 gives the
    // class 5 expected in the table.
    Room* room = &add_test_room(0, 0, 0, 9, 9, 2);
    for (const Case& c : cases) {
        // A guest place, a place of another staff type, then two of its own.
        const int32_t def = add_def(
            c.class_id, c.type_id,
            row({{1, 1}, {c.staff_type == 13 ? 14 : 13, 1}, {c.staff_type, 1}, {c.staff_type, 2}}));
        // The item is asked for by its base class, so the class number in the definition decides
        // which class is built.
        auto* item = make<ItemGridBase>(def);
        ASSERT_NE(item, nullptr) << c.what;
        item->room = room->number;

        item->add_staff();
        ASSERT_EQ(item->staff_count, 1) << c.what;
        EXPECT_EQ(item->staff[0].place, 3) << c.what;
        Unit* u = unit(item->staff[0].unit);
        ASSERT_NE(u, nullptr) << c.what;
        EXPECT_EQ(u->class_id(), c.unit_class) << c.what;
        // Exactly one of the two fields names the item. The other must stay 0.
        EXPECT_EQ(u->work_item(), c.desk_field ? 0 : item->number) << c.what;
        EXPECT_EQ(u->desk_item, c.desk_field ? item->number : 0) << c.what;
        // A call hires one member at the first free place of the right type. Place 3 is taken now,
        // so the second goes to 4.
        item->add_staff();
        ASSERT_EQ(item->staff_count, 2) << c.what;
        EXPECT_EQ(item->staff[1].place, 4) << c.what;
        item_array.remove_item_now(item->number);
        EXPECT_TRUE(staff_count() == 0) << c.what;

        // Off its floor nobody is hired.
        auto* away = dynamic_cast<ItemGridBase*>(item_array.get(item_array.add_item(def)));
        away->room = room->number;
        away->add_staff();
        EXPECT_EQ(away->staff_count, 0) << c.what;
        item_array.remove_item_now(away->number);
    }
}

TEST_F(CounterTest, Class10FallsBackToType22AndClass22)
{
    // The type 22 place comes first in the list, so the first hire at place 2 shows that type 16
    // is preferred over list order.
    ItemClass10* both = make<ItemClass10>(add_def(10, 0, row({{22, 1}, {16, 1}})));
    both->add_staff();
    both->add_staff(); // the type 16 place is taken: the type 22 one now
    ASSERT_EQ(both->staff_count, 2);
    EXPECT_EQ(both->staff[0].place, 2);
    EXPECT_EQ(unit(both->staff[0].unit)->class_id(), 9);
    EXPECT_EQ(both->staff[1].place, 1);
    EXPECT_EQ(unit(both->staff[1].unit)->class_id(), 22);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(unit(both->staff[i].unit)->work_item(), both->number) << i;
    }

    // With neither type 16 nor type 22 among the places there is nothing to fall back to.
    ItemClass10* neither = make<ItemClass10>(add_def(10, 0, row({{1, 1}, {19, 1}})));
    neither->add_staff();
    EXPECT_EQ(neither->staff_count, 0);
}

TEST_F(CounterTest, StaffOfTheClassHiredEarlierAreLinkedToo)
{
    struct Case
    {
        int32_t class_id, type_id, staff_type, unit_class;
    };
    for (const Case& c : {Case{54, 0, 15, 7}, Case{80, 82, 14, 6}, Case{93, 394, 20, 20}}) {
        auto* item = make<ItemGridBase>(
            add_def(c.class_id, c.type_id, row({{c.staff_type, 1}, {c.staff_type, 1}})));
        // Hired by an earlier set-up of another kind, not yet linked; a
        // member of another class is left alone.
        Unit* earlier = unit(item->hire_staff_at(2, c.unit_class));
        ASSERT_NE(earlier, nullptr);
        item->add_staff();
        ASSERT_EQ(item->staff_count, 2) << c.class_id;
        EXPECT_EQ(earlier->work_item(), item->number) << c.class_id;
        EXPECT_EQ(unit(item->staff[1].unit)->work_item(), item->number) << c.class_id;

        // Clearing the staff frees both places, so that the stranger of class 5 can stand at 1 and
        // a proper hire still has room at 2.
        item->dismiss_all_staff();
        Unit* stranger = unit(item->hire_staff_at(1, 5));
        item->add_staff();
        EXPECT_EQ(stranger->work_item(), 0) << c.class_id;
        item_array.remove_item_now(item->number);
    }
}

TEST_F(CounterTest, ReceptionHiresByTheKindOfItsRoom)
{
    const int32_t def = add_def(39, 0, row({{1, 1}, {9, 1}}));
    Room* room = &add_test_room(0, 0, 0, 9, 9);
    struct Case
    {
        int32_t kind;  // -1: no room
        int32_t hired; // unit class, 0 nobody
    };
    // Kinds 2, 4, 5 and 6 map to a unit class each. Every other kind tried here, and a room number
    // that finds no room, hires nobody.
    const Case cases[] = {{2, 5}, {4, 13}, {5, 14}, {6, 15}, {3, 0}, {1, 0}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) {
        ItemClass39* item = make<ItemClass39>(def);
        item->room = c.kind < 0 ? 77 : room->number;
        // The kind is changed on the one shared room before add_staff is called, as the choice is
        // made at that moment.
        room->type_code = static_cast<uint8_t>(c.kind < 0 ? 0 : c.kind);
        item->add_staff();
        if (c.hired == 0) {
            EXPECT_EQ(item->staff_count, 0) << c.kind;
        } else {
            ASSERT_EQ(item->staff_count, 1) << c.kind;
            EXPECT_EQ(unit(item->staff[0].unit)->class_id(), c.hired) << c.kind;
        }
        item_array.remove_item_now(item->number);
    }
}

// ---- the front desk

TEST_F(CounterTest, DeskOffersItsModesPositionsBelowThePositionCount)
{
    ItemFrontDesk* d = desk(12);
    EXPECT_EQ(d->desk_mode, 1);
    EXPECT_TRUE(d->is_state1());
    struct Case
    {
        int32_t mode;
        std::set<int32_t> offered;
    };
    // Position 12 is never offered: mode 2's third candidate is not below 12.
    const Case cases[] = {
        {1, {1, 6, 11}}, {2, {2, 7}}, {3, {3, 8}}, {4, {4, 9}}, {0, {0}}, {5, {0}}, {-2, {0}},
    };
    for (const Case& c : cases) {
        d->desk_mode = c.mode;
        EXPECT_EQ(offered(*d), c.offered) << c.mode;
    }
    d->desk_mode = 2;
    EXPECT_TRUE(d->is_state2());
    EXPECT_FALSE(d->is_state1());

    // One unusable candidate: none at all.
    d->desk_mode = 3;
    // Mode 3 would offer 3 or 8. Position 8 is now occupied, and that alone also withholds the
    // free position 3.
    d->set_group_occupied(2); // positions 6..10
    EXPECT_EQ(offered(*d), std::set<int32_t>{0});
    d->clear_group_occupied(2);
    // A desk that is picked up offers nothing, whatever its positions allow.
    d->picked_up = 1;
    EXPECT_EQ(offered(*d), std::set<int32_t>{0});
    d->picked_up = 0;

    // A desk too small for any candidate of the mode.
    ItemFrontDesk* small = desk(4);
    small->desk_mode = 4;
    // Position 4 exists, but 4 is not below the count of 4.
    EXPECT_EQ(small->pick_interaction(1), 0);
}

TEST_F(CounterTest, GuestsAnimationGoesToTheClerkOfItsGroupOfFive)
{
    ItemFrontDesk* d = desk(12);
    d->add_staff();
    d->add_staff();
    ASSERT_EQ(d->staff_count, 2);
    Unit* at5 = unit(d->staff[0].unit);
    Unit* at10 = unit(d->staff[1].unit);
    ASSERT_EQ(d->staff[1].place, 10);
    struct Case
    {
        int32_t position;
        Unit* moved; // null: nobody
    };
    // The clerk is the fifth of the guest's own group: 1..4 reach the one at 5, 6..9 the one at
    // 10. The clerks' own positions pass nothing on, 11 belongs to a group whose clerk place would
    // be 15, and 0 is no position.
    const Case cases[] = {{1, at5},     {4, at5},      {6, at10},     {7, at10},   {9, at10},
                          {5, nullptr}, {10, nullptr}, {11, nullptr}, {0, nullptr}};
    for (const Case& c : cases) {
        // Both clerks are reset before each case, so a change left from the case before cannot
        // pass for a new one.
        at5->activity_state = at10->activity_state = 1;
        at5->anim_mode = at10->anim_mode = 0;
        d->on_use_anim(c.position, 20, 6);
        for (Unit* u : {at5, at10}) {
            const bool moved = u == c.moved;
            EXPECT_EQ(u->activity_state, moved ? 20 : 1)
                << c.position << " unit " << u->unit_number;
            EXPECT_EQ(u->anim_mode, moved ? 6 : 0) << c.position << " unit " << u->unit_number;
        }
    }
    // A guest leaving position 7 tells the clerk at 10.
    at5->activity_state = at10->activity_state = 1;
    ASSERT_EQ(d->occupy_interaction(7), 1);
    // The release itself sends state 2 with mode 1 to the clerk of that group. The clerk at 5 is
    // not touched.
    ASSERT_EQ(d->release_interaction(7), 1);
    EXPECT_EQ(at10->activity_state, 2);
    EXPECT_EQ(at10->anim_mode, 1);
    EXPECT_EQ(at5->activity_state, 1);
}

TEST_F(CounterTest, ChangingTheModeHiresTheSameNumberAgain)
{
    ItemFrontDesk* d = desk(12);
    d->add_staff();
    d->add_staff();
    const int32_t a = d->staff[0].unit;
    const int32_t b = d->staff[1].unit;

    // Setting the mode it already has keeps the same units, so nobody is dismissed.
    d->set_mode(1); // the current mode
    EXPECT_EQ(d->staff[0].unit, a);
    EXPECT_EQ(d->staff[1].unit, b);

    d->set_mode(3);
    EXPECT_EQ(d->desk_mode, 3);
    // A real change dismisses both clerks and hires as many again. The count is the same but the
    // units are new, so unit numbers noted before the call no longer name staff.
    ASSERT_EQ(d->staff_count, 2);
    EXPECT_NE(d->staff[0].unit, a);
    EXPECT_NE(d->staff[1].unit, b);
    EXPECT_FALSE(has_staff_unit(a));
    EXPECT_FALSE(has_staff_unit(b));
    EXPECT_EQ(static_cast<size_t>(staff_count()), 2u);
    EXPECT_EQ(unit(d->staff[0].unit)->work_item(), d->number);

    // A mode outside 1..4 stays and hires nobody.
    d->set_mode(7);
    // The old staff is dismissed before the hiring fails, so an unknown mode empties the desk.
    // Since the mode is kept, a later add_staff hires nobody either.
    EXPECT_EQ(d->desk_mode, 7);
    EXPECT_EQ(d->staff_count, 0);
    EXPECT_TRUE(staff_count() == 0);
    d->add_staff();
    EXPECT_EQ(d->staff_count, 0);

    // One clerk place only: the second clerk is not hired again.
    ItemFrontDesk* one = desk(5);
    one->add_staff();
    one->hire_staff_at(4, 2); // a second member, at a guest place
    one->set_mode(2);
    // Two members are dismissed and two hires tried, but the single clerk place at 5 takes just
    // one. The guest place at 4 is not filled again.
    EXPECT_EQ(one->staff_count, 1);
    EXPECT_EQ(one->staff[0].place, 5);
}

TEST_F(CounterTest, PartnerPlaceKeepsToTheStaffGroupAndTheMode)
{
    ItemFrontDesk* d = desk(12);
    EXPECT_EQ(d->partner_place(), 0); // no staff
    d->add_staff();                   // at 5, group 1
    struct Case
    {
        int32_t mode, partner;
    };
    // With the clerk at 5 the partner is the mode's position in group 1, so mode 3 gives 3. Modes
    // 0 and 9 have no position and give 0.
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{0, 0}, Case{9, 0}}) {
        d->desk_mode = c.mode;
        EXPECT_EQ(d->partner_place(), c.partner) << c.mode;
    }
    // Mode 1's other positions (6, 11) lie in the groups of other clerks;
    // with the first clerk gone the one at 10 pairs with 6.
    d->desk_mode = 1;
    d->add_staff();
    ASSERT_EQ(d->staff[1].place, 10);
    // The remaining clerk at 10 is of group 2, where mode 1's position is 6.
    d->dismiss_staff_unit(d->staff[0].unit);
    EXPECT_EQ(d->partner_place(), 6);

    // The reception counter pairs within the staff member's own group.
    Room* room = &add_test_room(0, 0, 0, 9, 9, 4);
    // Place 1 is a guest place of group 2 and comes first. The staff place at 3 is of group 1, so
    // the partner has to be 2. The room's kind 4 is one that lets a reception hire.
    ItemClass39* r = make<ItemClass39>(add_def(39, 0, row({{1, 2}, {1, 1}, {9, 1}})));
    r->room = room->number;
    r->add_staff();
    ASSERT_EQ(r->staff_count, 1);
    EXPECT_EQ(r->partner_place(), 2);
}

// ---- animations handed to the staff

TEST_F(CounterTest, GuestAnimationsReachTheStaffBehindTheCounter)
{
    // The expected result differs for anim_mode alone: state flags 1 and animation mode 1. Rows
    // marked play_mode or use_flags both expect flags 7 and an untouched animation mode.
    enum Field
    {
        play_mode,
        anim_mode,
        use_flags
    };
    struct Case
    {
        const char* what;
        int32_t class_id, type_id;
        int32_t guest;       // the position whose use changes
        int32_t staff_place; // where both members stand
        int32_t moved;       // how many of them take the animation
        Field field;
    };
    // Stand 6, counter 30 and class 15b move both members at the staff place, stand 10 and the
    // reception just the first. Counter 30 listens to guests at 1 and 2 with its staff at 3, the
    // others that react listen to 1 with staff at 2. Stand 93 and class 54 pass nothing on.
    const Case cases[] = {
        {"stand 6", 6, 20, 1, 2, 2, play_mode},
        {"stand 6 at 2", 6, 20, 2, 2, 0, play_mode},
        {"stand 10", 10, 0, 1, 2, 1, play_mode},
        {"stand 10 at 3", 10, 0, 3, 2, 0, play_mode},
        {"reception", 39, 0, 1, 2, 1, anim_mode},
        {"reception at 2", 39, 0, 2, 2, 0, anim_mode},
        {"counter 30 at 1", 30, 0, 1, 3, 2, anim_mode},
        {"counter 30 at 2", 30, 0, 2, 3, 2, anim_mode},
        {"counter 30 at 3", 30, 0, 3, 3, 0, anim_mode},
        {"class 15b", 15, 229, 1, 2, 2, use_flags},
        {"class 15b at 2", 15, 229, 2, 2, 0, use_flags},
        {"stand 93", 93, 394, 1, 2, 0, play_mode},
        {"class 54", 54, 0, 1, 2, 0, play_mode},
    };
    for (const Case& c : cases) {
        auto* item =
            make<ItemGridBase>(add_def(c.class_id, c.type_id, row({{1, 1}, {1, 1}, {1, 1}})));
        ASSERT_NE(item, nullptr) << c.what;
        // hire_staff_at neither asks for a staff type nor for a free place, so two members can
        // share one guest place. That tells classes that move everyone there from those that move
        // the first.
        Unit* u[2] = {unit(item->hire_staff_at(c.staff_place, 2)),
                      unit(item->hire_staff_at(c.staff_place, 2))};
        // Hired by the firm and bound to no item. It must keep its state, which shows that the
        // item goes through its own staff and not the firm's.
        Unit* other = unit(staff_list.get(firm->hire_staff(1))->unit); // not the item's
        for (Unit* x : {u[0], u[1], other}) {
            x->activity_state = 1;
            x->anim_mode = 0;
            x->state_flags = 0;
        }
        // The guest's looping goes with the state (start option 1: flags
        // 7); the counters' mode goes into the animation mode instead.
        item->on_use_anim(c.guest, 3, 1);
        // Members are checked in the order of hiring, so a count of 1 means the first one and not
        // just any.
        for (int32_t i = 0; i < 2; ++i) {
            const bool moved = i < c.moved;
            EXPECT_EQ(u[i]->activity_state, moved ? 3 : 1) << c.what << " member " << i;
            const uint32_t flags = !moved ? 0u : c.field == anim_mode ? 1u : 7u;
            EXPECT_EQ(u[i]->state_flags, flags) << c.what << " member " << i;
            EXPECT_EQ(u[i]->anim_mode, moved && c.field == anim_mode ? 1 : 0)
                << c.what << " member " << i;
        }
        EXPECT_EQ(other->activity_state, 1) << c.what;
        item_array.remove_item_now(item->number);
        // Removing the item does not cover this member, so it is dismissed by hand before the next
        // case.
        firm->dismiss_staff(other->staff_record);
    }
}

// ---- served objects

TEST_F(CounterTest, ServingCountersPutTheirObjectDownOnCommand)
{
    const int32_t plate = tables.add_def("DEMO\\PLATE").head.number;
    const int32_t cup = tables.add_def("DEMO\\CUP").head.number;
    // Both definitions point at this one vector, so it is declared outside the loop and outlives
    // the items made from them.
    std::vector<ItemPickable> slots(1, ItemPickable{0, plate, 0.0f, 0.0f, 0.0f});
    struct Case
    {
        int32_t class_id, type_id;
    };
    for (const Case& c : {Case{80, 82}, Case{93, 394}}) {
        const int32_t def = add_def(c.class_id, c.type_id, row({{1, 1}}));
        item_res.row(def)->pickable_count = 1;
        item_res.parts_for(def).pickables = slots.data();
        auto* item = make<ItemGridBase>(def);
        auto* counter = dynamic_cast<ItemServingCounter*>(item);
        ASSERT_NE(counter, nullptr) << c.class_id;
        auto flag = [&] { return counter->served_flag; };
        auto set_served = [&](uint16_t d) { counter->served_def = d; };
        ASSERT_EQ(item->itempick_code(1), plate) << c.class_id;

        const uint8_t put[1] = {1};
        const uint8_t take[1] = {0};
        // Nothing served yet: commands change nothing.
        item->script_command(4, put);
        EXPECT_EQ(flag(), 0) << c.class_id;
        EXPECT_EQ(item->itempick_code(1), plate) << c.class_id;

        set_served(static_cast<uint16_t>(cup));
        item->script_command(4, put);
        EXPECT_EQ(flag(), 1) << c.class_id;
        EXPECT_EQ(item->itempick_code(1), cup) << c.class_id;
        // The state byte starts as 0xA6 to show which half is written: the low four bits become
        // the served flag and the high four stay, giving 0xA1 here and 0xA0 after the take
        // command.
        InteractionRef record{};
        record.item_states[0] = 0xA6;
        item->store_pick_mask(&record);
        EXPECT_EQ(record.item_states[0], 0xA1) << c.class_id;
        EXPECT_EQ(record.pickable_mask & 1u, 1u) << c.class_id;

        item->script_command(4, take);
        EXPECT_EQ(flag(), 0) << c.class_id;
        item->store_pick_mask(&record);
        EXPECT_EQ(record.item_states[0], 0xA0) << c.class_id;
        // The command may come without data, and must get through that.
        item->script_command(4, nullptr);

        // A refresh forgets what was served.
        item->script_command(4, put);
        // The refresh clears the flag and the served definition, and the slot shows its plate
        // again. The put that follows therefore acts as it did before anything was served.
        item->refresh_children();
        EXPECT_EQ(flag(), 0) << c.class_id;
        item->script_command(4, put);
        EXPECT_EQ(flag(), 0) << c.class_id;
        EXPECT_EQ(item->itempick_code(1), plate) << c.class_id;
        item_array.remove_item_now(item->number);
    }
}

TEST_F(CounterTest, FixedAnswers)
{
    const int32_t def = add_def(0, 0, {});
    ItemClass6 c6;
    ItemClass93 c93;
    ItemClass30 c30;
    ItemClass15b c15b;
    ItemKindB kind_b;
    for (Item* item : std::initializer_list<Item*>{&c6, &c93, &c30, &c15b, &kind_b}) {
        item->def_number = def;
        EXPECT_TRUE(item->type_flag());
    }
    // A desk nobody uses may change its mode; a guest at it makes it used.
    ItemFrontDesk* d = desk(5);
    EXPECT_TRUE(d->is_unused());
    // One occupied position is enough to make the desk count as used.
    d->occupy_interaction(2);
    EXPECT_FALSE(d->is_unused());
}

// ---- saved blocks

class CounterSaveTest : public CounterTest, public ItemSaveFile
{
public:
    CounterSaveTest() : ItemSaveFile("counter.sav") {}

    // The file without its last n bytes.
    void cut(long n)
    {
        std::FILE* f = std::fopen(path().c_str(), "rb");
        std::string bytes;
        char buf[512];
        size_t got = 0;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
            bytes.append(buf, got);
        }
        std::fclose(f);
        f = std::fopen(path().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size() - static_cast<size_t>(n), f);
        std::fclose(f);
    }
};

TEST_F(CounterSaveTest, BlocksRoundTrip)
{
    ItemFrontDesk desk_item;
    desk_item.desk_mode = 3;
    desk_item.staff[0] = {7, 5};
    desk_item.staff_count = 1;
    write(desk_item);
    // The blocks are the body, the staff and the class's own data, here the four bytes of the desk
    // mode.
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 24, 4}));
    ItemFrontDesk desk_back;
    ASSERT_EQ(read(desk_back), 1);
    EXPECT_EQ(desk_back.desk_mode, 3);
    EXPECT_EQ(desk_back.staff[0].unit, 7);
    // Unit 7 was never hired in this test, so both staff lists are emptied before the objects are
    // destroyed.
    desk_item.staff_count = desk_back.staff_count = 0;

    ItemClass80 c80;
    c80.served_flag = 1;
    // Two different bytes, so a load that swapped them would show. The three bytes of the block
    // are one for the flag and two for the definition.
    c80.served_def = 0x1234;
    write(c80);
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 24, 3}));
    ItemClass80 c80_back;
    ASSERT_EQ(read(c80_back), 1);
    EXPECT_EQ(c80_back.served_flag, 1);
    EXPECT_EQ(c80_back.served_def, 0x1234);

    ItemClass93 c93;
    c93.served_flag = 1;
    // A value above 0x7FFF checks that the definition comes back unsigned.
    c93.served_def = 0xBEEF;
    write(c93);
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 24, 3}));
    ItemClass93 c93_back;
    ASSERT_EQ(read(c93_back), 1);
    EXPECT_EQ(c93_back.served_flag, 1);
    EXPECT_EQ(c93_back.served_def, 0xBEEF);

    ItemClass6 c6;
    ItemClass10 c10;
    ItemClass30 c30;
    ItemClass39 c39;
    ItemClass15b c15b;
    ItemClass54 c54;
    ItemKindB kind_b;
    // These classes have no data of their own but still write a class block of length 0 after the
    // staff, which belongs to the format all the same.
    for (Item* item : std::initializer_list<Item*>{&c6, &c10, &c30, &c39, &c15b, &c54, &kind_b}) {
        item->creation_day = 41;
        write(*item);
        EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 24, 0}));
        // The day is wiped before reading into the same object, so the 41 has to come from the
        // file.
        item->creation_day = 0;
        ASSERT_EQ(read(*item), 1);
        EXPECT_EQ(item->creation_day, 41);
    }
}

TEST_F(CounterSaveTest, DeskModeOutsideItsRangeLoadsAndHiresNobody)
{
    ItemFrontDesk out;
    out.desk_mode = 9;
    write(out);
    // Made with a clerk place at 5 and put back on its floor below, so that the mode is what keeps
    // the desk from hiring.
    ItemFrontDesk* back = desk(5);
    ASSERT_EQ(read(*back), 1);
    back->floor = floor->number; // the loaded body named no floor
    // The load accepts the mode as it is and does not clamp it. The range is checked where the
    // mode is used.
    EXPECT_EQ(back->desk_mode, 9);
    back->add_staff();
    EXPECT_EQ(back->staff_count, 0);
    EXPECT_EQ(back->pick_interaction(1), 0);
}

TEST_F(CounterSaveTest, ShortClassBlockFailsTheLoad)
{
    ItemFrontDesk desk_item;
    desk_item.desk_mode = 2;
    write(desk_item);
    cut(1);
    ItemFrontDesk desk_back;
    EXPECT_EQ(read(desk_back), 0);

    ItemClass80 c80;
    c80.served_def = 5;
    write(c80);
    // Two of the block's three bytes are gone, so the flag is still there but the definition is
    // not. The load fails and served_def keeps its 0.
    cut(2);
    ItemClass80 c80_back;
    EXPECT_EQ(read(c80_back), 0);
    EXPECT_EQ(c80_back.served_def, 0);

    // The body alone: no staff block follows.
    Item plain;
    // A plain item writes the body block alone, so the load of a staffed class fails when it looks
    // for the staff block.
    write(plain);
    ItemClass6 c6;
    EXPECT_EQ(read(c6), 0);
    ItemKindB kind_b;
    EXPECT_EQ(read(kind_b), 0);
}

} // namespace
