// A hotel's stays: nights counted from noon, the bill with its desk, the
// check-in and check-out of a party handled without units with its rooms,
// the day of such a party, day visitors, and the admission of a party of
// guest units into one room once all have arrived.
#include "FirmFixture.h"

#include "activities/ActivityTables.h"
#include "firms/Customer.h"
#include "firms/DuzavFirm.h"
#include "firms/FirmTables.h"
#include "firms/Package.h"
#include "grounds/Town.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Takes one hotel through booking, arrival, stay and departure by calling its methods directly,
// then compares cash, room occupancy and the customer's lodging fields. SetUp opens the firm,
// enters it in town 1 and gives it a guest-room layout of two rooms; the helpers add a desk, a
// class 17 item, a booked customer or a guest unit. A test books first, then checks in or admits,
// moves the clock by hand and then checks out. Several tests point the shared rooms member at a
// fresh layout for each case, and key_item, booked and reserved act on whichever layout it names
// at that moment.
class DuzavStayTest : public FirmFixture
{
protected:
    DuzavFirm* hotel = nullptr;
    Layout* rooms = nullptr;
    int32_t guest_row = 0;

    void SetUp() override
    {
        FirmFixture::SetUp();
        hotel = dynamic_cast<DuzavFirm*>(&make(FirmText{}));
        ASSERT_NE(hotel, nullptr);
        hotel->state = Firm::state_open;
        customers();
        town_array.get(1)->append_duzav(hotel->number);
        rooms = &layout(*hotel, 1, 2);
        // Read before the row is added: the next row appended takes the number count + 1, so four
        // rows already present give 5.
        guest_row = unit_res.count + 1;
        add_test_unit_row("GUEST_M", 1);
        // A fixed seed makes the draws of a stay the same in each run.
        misc.set_seed(21);
    }
    // A front desk of the grid definition on the hotel's first floor.
    void desk(int32_t grid_definition)
    {
        // The definition has to be added right before the item, because the item is made from
        // defs.back(), the newest one.
        items.add_def("DESK", 20);
        Item* d = item_array.get(item_array.add_item(items.defs.back().head.number));
        // A failed ASSERT leaves this helper alone and not the calling test; passing it is what
        // allows the static_cast on the next line.
        ASSERT_NE(dynamic_cast<ItemFrontDesk*>(d), nullptr);
        static_cast<ItemFrontDesk*>(d)->desk_mode = grid_definition;
        hotel->get_floor(1)->items->add(&d->number);
    }
    // The item of class 17 an abstract check-in looks for in the layout.
    void key_item()
    {
        items.add_def("KEYBOARD", 17);
        Item* k = item_array.get(item_array.add_item(items.defs.back().head.number));
        rooms->add_item_number(k->number);
    }
    // A booked customer: first day today, 3 nights at 120, extras 40.
    Customer& booked(int32_t members = 0)
    {
        // The layout, first day and nights must be filled in before book() is called. A customer
        // without a layout can be booked too, but then no room night is reserved for the later
        // checks.
        Customer& c = *town_customer(1, customer(hotel->number, members));
        c.booked_layout = rooms->number;
        c.first_day = game_clock.day;
        c.nights = 3;
        c.night_price = 120;
        c.extra_charges = 40;
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and this function
        // returns a reference.
        EXPECT_EQ(hotel->book(&c, 0), 1);
        return c;
    }
    // Creates the unit of one person and links it both ways. Admission starts from a unit number
    // and has to reach the customer, and from there the units of the party's other members, so
    // either link missing would break it.
    UnitGuest& guest_of(Customer& c)
    {
        const int32_t u = hotel->create_unit(guest_row);
        auto& g = *dynamic_cast<UnitGuest*>(unit_array.get(u));
        g.customer = c.number;
        c.unit = u;
        return g;
    }
    // The day is an offset from today: 0 is today, and a three-night booking made today covers 0,
    // 1 and 2. booking_counts fills four results, of which the third, the reserved rooms, is
    // returned.
    int32_t reserved(int32_t day) const
    {
        int32_t r = 0, o = 0, res = 0, d = 0;
        rooms->booking_counts(day, r, o, res, d);
        return res;
    }
};

TEST_F(DuzavStayTest, NightsCountFromNoonAndTheBillTakesThemWithTheExtras)
{
    Customer& c = booked();
    const int32_t first = game_clock.day;
    struct Case
    {
        int32_t day;
        float minute;
        int32_t nights, bill;
    };
    // A night counts once noon, minute 720, of the following day is reached, held between 0 and
    // the three booked. Day first + 2 at 719 gives 2 - 1 = 1 night and 120 + 40 = 160; first + 9
    // is capped at 3 nights and 400; the day before arrival gives 0 nights and leaves the extras
    // of 40.
    const Case cases[] = {
        {first + 1, 660.0f, 0, 40},  {first + 1, 720.0f, 1, 160}, {first + 2, 719.0f, 1, 160},
        {first + 3, 720.0f, 3, 400}, {first + 9, 0.0f, 3, 400},   {first - 1, 720.0f, 0, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "day " << k.day << " minute " << k.minute);
        // Both calls below read the game clock, so it is set first; the customer itself stays the
        // same through all cases.
        game_clock.day = k.day;
        game_clock.minute = k.minute;
        EXPECT_EQ(c.nights_stayed(), k.nights);
        EXPECT_EQ(DuzavFirm::bill_of(c), k.bill);
    }
}

TEST_F(DuzavStayTest, AnAbstractStayChecksInRunsItsDaysAndPaysAtABillingDesk)
{
    desk(2);
    // The check-in is refused without this item, even with a desk in place.
    key_item();
    Customer& c = booked(1);
    // Read before the check-in, so the final sum also shows that neither arrival nor the day step
    // took money.
    const float cash = player().cash;
    ASSERT_EQ(hotel->check_in_customer(c.number), 1);
    EXPECT_EQ(c.lodging_firm, hotel->number);
    EXPECT_EQ(c.lodging_layout, rooms->number);
    EXPECT_EQ(c.member(0)->lodging_firm, hotel->number);
    // The lead and one member make two guests.
    EXPECT_EQ(hotel->guests_today_count, 2);
    EXPECT_EQ(hotel->guests_this_month, 2);
    // The last room (walked from the last) is the party's.
    Room& room = *rooms->get_room(2);
    EXPECT_EQ(room.occupied, 1);
    EXPECT_EQ(room.customer, c.number);
    EXPECT_EQ(rooms->get_room(1)->occupied, 0);
    EXPECT_EQ(hotel->customer_stay_step(c.number), 1);
    // Three days later at noon all three nights are complete: 3 * 120 + 40 = 400.
    game_clock.day += 3;
    game_clock.minute = 720.0f;
    EXPECT_EQ(hotel->check_out_customer(c.number), 1);
    EXPECT_FLOAT_EQ(player().cash, cash + 400.0f);
    EXPECT_FLOAT_EQ(hotel->this_month[0], 400.0f);
    EXPECT_EQ(room.occupied, 0);
    EXPECT_EQ(c.lodging_firm, 0);
    EXPECT_EQ(c.booked_layout, 0);
    EXPECT_EQ(c.member(0)->lodging_firm, 0);
    // Gone: a second check-out finds no lodging.
    EXPECT_EQ(hotel->check_out_customer(c.number), 0);
}

TEST_F(DuzavStayTest, WithoutABillingDeskTheRoomIsFreedUnpaid)
{
    // Desk mode 1 is enough to check in but takes no payment at departure.
    desk(1);
    key_item();
    Customer& c = booked();
    ASSERT_EQ(hotel->check_in_customer(c.number), 1);
    const float cash = player().cash;
    // At least the extras of 40 are owed by now whatever the hour, so unchanged cash means that no
    // bill was paid.
    game_clock.day += 3;
    EXPECT_EQ(hotel->check_out_customer(c.number), 1);
    EXPECT_FLOAT_EQ(player().cash, cash);
    EXPECT_EQ(rooms->get_room(2)->occupied, 0);
    EXPECT_EQ(c.lodging_layout, 0);
}

// A check-out frees the party's own room, else the first occupied one; with
// no room occupied at all the bill is still paid, booked without a room.
TEST_F(DuzavStayTest, ACheckOutFreesTheRoomItFindsAndBillsEvenWithoutOne)
{
    desk(2);
    struct Case
    {
        const char* what;
        int32_t own_room; // 0: the party's room was emptied meanwhile
        bool other_in_room_1;
        bool other_stays; // the other party keeps room 1
    };
    const Case cases[] = {
        {"its own room", 2, true, true},
        {"another's room instead", 0, true, false},
        {"no room at all", 0, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh layout gives each case empty rooms and an empty calendar. It has to come before
        // key_item() and booked(), which both use the current layout.
        rooms = &layout(*hotel, 1, 2);
        key_item();
        // The case before moved the clock three days on; it is set back before booking because
        // booked() takes the first day from it.
        game_clock.day = 100;
        game_clock.minute = 600.0f;
        Customer& c = booked();
        ASSERT_EQ(hotel->check_in_customer(c.number), 1);
        Room& mine = *rooms->get_room(2);
        Room& other = *rooms->get_room(1);
        if (k.other_in_room_1) {
            // Customer 999 is not this party, so a search for the party's own room passes over
            // room 1.
            other.set_occupied(1);
            other.customer = 999;
        }
        // The room is emptied after the check-in, while the customer keeps its lodging fields, so
        // the check-out still goes ahead and has to look for another room.
        if (k.own_room == 0)
            mine.clear_occupancy();
        game_clock.day += 3;
        game_clock.minute = 720.0f;
        const float cash = player().cash;
        // The month's income adds up over the cases, so each one compares with its own starting
        // value.
        const float income = hotel->this_month[0];
        EXPECT_EQ(hotel->check_out_customer(c.number), 1);
        EXPECT_FLOAT_EQ(player().cash, cash + 400.0f);
        EXPECT_FLOAT_EQ(hotel->this_month[0], income + 400.0f);
        EXPECT_EQ(mine.occupied, 0);
        // Room 1 stays occupied when the party's own room 2 is found; with room 2 emptied, room 1
        // is freed in its place.
        EXPECT_EQ(other.occupied, k.other_stays ? 1 : 0);
        EXPECT_EQ(c.lodging_layout, 0);
    }
}

TEST_F(DuzavStayTest, ACheckInWithoutDeskKeyOrFreeRoomIsTurnedAwayAndCancelled)
{
    struct Case
    {
        const char* what;
        bool desk, key, full;
    };
    const Case cases[] = {
        {"no desk", false, true, false},
        {"no item of class 17", true, false, false},
        {"every room occupied", true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The class 17 item belongs to the layout, so a new layout also drops the one of an
        // earlier case.
        rooms = &layout(*hotel, 1, 2);
        // The desk lies on the floor and would outlast its case, so the floor's items are cleared
        // separately.
        hotel->get_floor(1)->items->clear(0);
        if (k.desk)
            desk(1);
        if (k.key)
            key_item();
        // Marking both rooms occupied does not stop the booking in booked(); the refusal comes at
        // the check-in.
        if (k.full)
            rooms->get_room(1)->occupied = rooms->get_room(2)->occupied = 1;
        Customer& c = booked();
        // Without a reservation to begin with, the zeros expected after the refusal would prove
        // nothing.
        ASSERT_EQ(reserved(0), 1);
        EXPECT_EQ(hotel->check_in_customer(c.number), 0);
        EXPECT_EQ(reserved(0), 0) << "its nights are given back";
        EXPECT_EQ(reserved(2), 0);
        EXPECT_EQ(c.booked_layout, 0);
        EXPECT_EQ(c.lodging_firm, 0);
        EXPECT_EQ(hotel->guests_today_count, 0);
    }
}

// A simulated day runs from 09:00 to 21:00: an activity weighed only in
// some hours happens in those of them inside that day, an hour each. The
// activity here is a visit to a service room dear enough that every visit
// is charged and counted.
TEST_F(DuzavStayTest, ASimulatedDayDrawsItsActivitiesFromNineToNine)
{
    ActiTimeRes times;
    ActiAgeRes ages;
    activity_res.loaded = times.loaded = ages.loaded = 1;
    // Row n of the activity table points at row n of the time and age tables. Just one row
    // receives weights below, so no other activity competes for an hour.
    for (int32_t n = 1; n <= ActivityRes::codes; ++n) {
        activity_res.append(nullptr, 0, 0);
        times.append(nullptr, 0, 0);
        ages.append(nullptr, 0, 0);
        activity_res.row(n)->time_row = activity_res.row(n)->age_row = static_cast<uint16_t>(n);
    }
    activity_res.acti_time = &times;
    activity_res.acti_age = &ages;
    constexpr int32_t service = 50; // a service room of kind 11
    // One hour a visit lets the number of visits equal the number of hours in which it weighs.
    activity_res.row(service)->hours = 1;
    // Matches the customer's single reason, also 2, set further down.
    activity_res.row(service)->purposes[0] = 2;
    // Each age band gets the weight, so the result does not depend on the band that age 30 falls
    // into.
    for (int32_t b = 0; b < ActivityRes::bands; ++b)
        ages.row(service)->weights[b] = 10;
    const int32_t l = layout_list.add_new(11, hotel->number);
    hotel->add_layout(l);
    Layout& shop = *layout_list.get(l);
    shop.price = 100;
    Room& r = add_test_room(hotel->get_floor(1)->number, 12, 1, 15, 4, 11);
    r.layout = l;
    shop.add_room_number(r.number);

    Customer& c = *town_customer(1, customer(hotel->number));
    c.age = 30;
    c.reasons[0] = 2;
    c.reason_count = 1;
    for (int8_t& w : c.stay_wishes)
        w = 1;
    // The lodging is written directly, without a check-in, because the day step needs no more than
    // a party that lodges here.
    c.lodging_firm = hotel->number;
    c.lodging_layout = rooms->number;
    struct Case
    {
        std::set<int32_t> hours; // where the visit weighs
        int32_t visits;
    };
    // The counted hours are 9 to 20. All 24 hours give 12 visits; 8 and 21 lie just outside and
    // give none, while 9 and 20 are the first and last that count.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
         12},
        {{0, 8, 21, 22, 23}, 0},
        {{9}, 1},
        {{20}, 1},
        {{9, 20}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.visits);
        for (int32_t h = 0; h < 24; ++h)
            times.row(service)->weights[h] = static_cast<int16_t>(k.hours.count(h) ? 10 : 0);
        shop.daily_uses[0] = 0;
        EXPECT_EQ(hotel->customer_stay_step(c.number), 1);
        // The unary plus hands the macro a value instead of a reference to the field.
        EXPECT_EQ(+shop.daily_uses[0], k.visits);
    }
    // The global table must let go of these pointers before the test ends, since times and ages
    // are local objects.
    activity_res.acti_time = nullptr;
    activity_res.acti_age = nullptr;
    activity_res.unload();
    times.unload();
    ages.unload();
}

TEST_F(DuzavStayTest, ADayVisitorCountsAndLeavesWithoutARoom)
{
    for (int8_t purpose : {int8_t{2}, int8_t{12}, int8_t{13}}) {
        SCOPED_TRACE(int(purpose));
        Customer& c = *town_customer(1, customer(hotel->number, 1));
        c.visiting = 1;
        c.visit_purpose = purpose;
        c.first_day = game_clock.day;
        // The counter runs on over the three purposes, so each case looks for a rise of two, the
        // lead and its member.
        const int32_t before = hotel->guests_today_count;
        EXPECT_EQ(hotel->customer_visit_step(c.number), 1);
        EXPECT_EQ(hotel->guests_today_count, before + 2);
        EXPECT_EQ(c.visiting, 0);
        EXPECT_EQ(c.booked_firm, 0);
    }
}

TEST_F(DuzavStayTest, APartyIsAdmittedIntoOneRoomOnceEveryUnitHasArrived)
{
    Customer& c = booked(1);
    UnitGuest& lead = guest_of(c);
    // The refusal must leave no trace: neither the lead's room nor the occupancy of room 2 may
    // change while a unit is missing.
    EXPECT_EQ(hotel->admit_guest(lead.unit_number), 0) << "its companion is not there yet";
    EXPECT_EQ(lead.block.room, 0);
    EXPECT_EQ(rooms->get_room(2)->occupied, 0);
    // With the member's unit in place, the same call on the lead admits the whole party.
    UnitGuest& member = guest_of(*c.member(0));
    ASSERT_EQ(hotel->admit_guest(lead.unit_number), 1);
    Room& room = *rooms->get_room(2);
    EXPECT_EQ(room.occupied, 1);
    EXPECT_EQ(room.guest_unit, lead.unit_number);
    EXPECT_EQ(room.customer, c.number);
    for (UnitGuest* g : {&lead, &member}) {
        EXPECT_EQ(g->block.room, room.number);
        EXPECT_EQ(g->block.admitted, 1);
        EXPECT_EQ(g->home_firm, hotel->number);
        EXPECT_NE(g->activity_record, nullptr);
    }
    EXPECT_EQ(c.lodging_layout, rooms->number);
    EXPECT_EQ(c.member(0)->lodging_layout, rooms->number);
    // Today's reservation became the occupied room.
    int32_t r = 0, o = 0, res = 0, d = 0;
    // One room moves from reserved to occupied; counting it in both would make the layout look
    // fuller than it is.
    rooms->booking_counts(0, r, o, res, d);
    EXPECT_EQ(o, 1);
    EXPECT_EQ(res, 0);
}

// A unit that arrives judges no hotel yet; admitted, the lead and its
// companion rate the rooms and floor of their hotel, sum the moods they
// came with and are as satisfied as both make them.
TEST_F(DuzavStayTest, AnAdmittedPartyJudgesItsHotelFromItsRoom)
{
    rooms->width = rooms->height = 20; // a room roomy enough to rate above 0
    Customer& c = booked(1);
    UnitGuest& lead = guest_of(c);
    UnitGuest& member = guest_of(*c.member(0));
    struct Arrival
    {
        UnitGuest* g;
        int32_t category;
        float mood;
    };
    // The two moods lie in different categories, 3 and 7, which are entries 2 and 6 of the array.
    const Arrival party[] = {{&lead, 3, 30.0f}, {&member, 7, 10.0f}};
    for (const Arrival& a : party) {
        a.g->block.moods[a.category - 1] = a.mood;
        EXPECT_EQ(+a.g->block.ratings[0], 0.0f);
        EXPECT_EQ(+a.g->block.satisfaction, 0.0f);
    }
    ASSERT_EQ(hotel->admit_guest(lead.unit_number), 1);
    // A guest's own room rates 15 percent above its layout rating, up to 100: a rating of 60 gives
    // 69, while 90 would give 103.5 and is held at 100.
    const float own_room = std::min(rooms->get_room(2)->layout_rating() * 1.15f, 100.0f);
    ASSERT_GT(own_room, 0.0f);
    for (const Arrival& a : party) {
        SCOPED_TRACE(a.category);
        const UnitGuestBlock& b = a.g->block;
        EXPECT_FLOAT_EQ(+b.ratings[0], own_room);
        EXPECT_GT(+b.overall_rating, 0.0f);
        // Each guest came with a single mood, so the sum equals it: 30 for the lead and 10 for the
        // member.
        EXPECT_FLOAT_EQ(+b.mood_sum, a.mood);
        // Four tenths of the mood sum plus the overall rating: the lead gets 12 and the member 4
        // on top of that rating.
        EXPECT_FLOAT_EQ(+b.satisfaction, 0.4f * a.mood + b.overall_rating);
        // Nothing is left stale: judging again changes no byte.
        const UnitGuestBlock before = b;
        // The satisfaction is built from the ratings and the mood sum, so it is brought up to date
        // last.
        a.g->update_ratings();
        a.g->sum_moods();
        a.g->update_satisfaction();
        EXPECT_EQ(std::memcmp(&before, &b, sizeof before), 0);
    }
}

TEST_F(DuzavStayTest, AdmissionIsRefusedForAnotherFirmOrAFullLayout)
{
    Customer& c = booked();
    UnitGuest& g = guest_of(c);
    c.booked_firm = hotel->number + 1;
    EXPECT_EQ(hotel->admit_guest(g.unit_number), 0);
    // The booking is made valid again, so the next refusal can come from the full rooms alone.
    c.booked_firm = hotel->number;
    rooms->get_room(1)->occupied = rooms->get_room(2)->occupied = 1;
    EXPECT_EQ(hotel->admit_guest(g.unit_number), 0);
    EXPECT_EQ(c.booked_layout, rooms->number) << "a unit-mode party keeps its booking";
    EXPECT_EQ(c.lodging_firm, 0);
    EXPECT_EQ(hotel->admit_guest(9999), 0);
}

TEST_F(DuzavStayTest, ALeavingGuestPaysAtABillingDeskAndFreesTheRoom)
{
    // Package item 1: the nights of a guest-room layout.
    pack_item_res.loaded = 1;
    // The first row appended becomes item 1, the number the package entry below refers to.
    auto& nights_item = *reinterpret_cast<PackItemRecord*>(pack_item_res.append(nullptr, 0, 0));
    nights_item.min1 = 1;
    nights_item.max1 = 14;
    nights_item.needs_layout = 1;
    nights_item.room_kind = 1;
    struct Case
    {
        int32_t desk;
        uint8_t bill;
        int16_t package_nights; // 0: no package
        float paid;
    };
    // Three nights at 120 and extras of 40; a package of the three nights
    // leaves the extras.
    const Case cases[] = {{2, 1, 0, 400.0f}, {1, 1, 0, 0.0f}, {2, 0, 0, 0.0f}, {2, 1, 3, 40.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "desk " << k.desk << " bill " << int(k.bill)
                                        << " package nights " << k.package_nights);
        // A desk left from the first case would still take payment in the second, which expects
        // none.
        hotel->get_floor(1)->items->clear(0);
        desk(k.desk);
        rooms = &layout(*hotel, 1, 2); // a calendar of its own
        game_clock.day = 100;
        game_clock.minute = 600.0f;
        Customer& c = booked();
        if (k.package_nights) {
            Package& p = *hotel->get_package(hotel->new_package());
            p.set_name("Three nights");
            // Item 1 for three nights in this very layout. The package covers 3 * 120 = 360 of the
            // 400, so 40 remains to be paid.
            p.entries = {{1, k.package_nights, 0, static_cast<int16_t>(rooms->number)}};
            c.take_package(hotel->number, p.number);
        }
        UnitGuest& g = guest_of(c);
        ASSERT_EQ(hotel->admit_guest(g.unit_number), 1);
        // Kept now because leaving sets the unit's room to 0, and the room itself is checked
        // afterwards.
        const int32_t room = g.block.room;
        game_clock.day += 3;
        game_clock.minute = 720.0f;
        const float cash = player().cash;
        EXPECT_EQ(hotel->guest_leaves(g.unit_number, k.bill), 1);
        EXPECT_FLOAT_EQ(player().cash, cash + k.paid);
        // The guest's money counts what it paid.
        EXPECT_EQ(g.money, static_cast<int32_t>(k.paid));
        EXPECT_EQ(room_list.get(room)->occupied, 0);
        EXPECT_EQ(g.block.room, 0);
        EXPECT_EQ(g.home_firm, 0);
        EXPECT_EQ(c.booked_layout, 0);
        EXPECT_EQ(hotel->guest_leaves(g.unit_number, k.bill), 0) << "no room any more";
    }
    pack_item_res.unload();
}

TEST_F(DuzavStayTest, BookingAMissingLayoutIsAllowedAndAFullOneIsNot)
{
    Customer& c = *town_customer(1, customer(hotel->number));
    // With no layout chosen there is nothing to be full, so the booking is accepted; a null
    // customer is accepted as well.
    EXPECT_EQ(hotel->can_book(&c, 0), 1);
    EXPECT_EQ(hotel->book(&c, 0), 1);
    EXPECT_EQ(hotel->can_book(nullptr, 0), 1);
    c.booked_layout = rooms->number;
    c.first_day = game_clock.day;
    c.nights = 1;
    EXPECT_EQ(hotel->book(&c, 0), 1);
    // The same customer may book again, and each call reserves another room: two calls fill the
    // two rooms for the night.
    EXPECT_EQ(hotel->book(&c, 0), 1);
    EXPECT_EQ(hotel->can_book(&c, 0), 0);
    EXPECT_EQ(hotel->book(&c, 0), 0);
    // The refused third booking must not have raised the count.
    EXPECT_EQ(reserved(0), 2);
}

} // namespace
