// A woken customer's steps: a booked stay of today queues at its hotel in
// unit mode or checks in at once without units; a closed hotel or a long
// queue ends the plans; a lodged customer's day runs its stay or its
// check-out; a party enters its hotel as guest units, or none of them.
#include "FirmFixture.h"

#include "firms/Customer.h"
#include "firms/DuzavFirm.h"
#include "firms/FirmTables.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "units/UnitGuest.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

class CustomerStepsTest : public FirmFixture
{
protected:
    DuzavFirm* hotel = nullptr;
    Layout* rooms = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        hotel = dynamic_cast<DuzavFirm*>(&make(FirmText{}));
        ASSERT_NE(hotel, nullptr);
        hotel->state = Firm::state_open;
        hotel->get_floor(1)->alloc_grid(); // the arrival cells
        customers();
        town_array.get(1)->append_duzav(hotel->number);
        rooms = &layout(*hotel, 1, 2);
        add_test_unit_row("GUEST_M", 1);
        game_sys.fast_forward = false;
        misc.set_seed(8);
    }
    void TearDown() override
    {
        game_sys.fast_forward = false;
        FirmFixture::TearDown();
    }
    // Booked for today, 2 nights; the party made already.
    Customer& booked(int32_t members = 0)
    {
        Customer& c = *town_customer(1, customer(hotel->number, members));
        c.party_made = 1;
        c.booked_layout = rooms->number;
        c.first_day = game_clock.day;
        c.nights = 2;
        c.night_price = 50;
        hotel->book(&c, 0);
        return c;
    }
    // A lone customer waiting to be woken: its party block made empty, so
    // waking draws nothing for it; its last refusal byte set, which only
    // its choice of a destination clears.
    Customer& lone()
    {
        Customer& c = *town_customer(1, customer(0));
        c.party = std::make_unique<CustomerParty>(CustomerParty{});
        c.refusals[7] = 1;
        return c;
    }
    void desk_and_key()
    {
        items.add_def("DESK", 20);
        Item* d = item_array.get(item_array.add_item(items.defs.back().head.number));
        static_cast<ItemFrontDesk*>(d)->desk_mode = 2;
        hotel->get_floor(1)->items->add(&d->number);
        items.add_def("KEYBOARD", 17);
        rooms->add_item_number(item_array.add_item(items.defs.back().head.number));
    }
};

TEST_F(CustomerStepsTest, ABookedStayOfTodayQueuesAtItsHotelInUnitMode)
{
    Customer& c = booked();
    EXPECT_EQ(c.activate(0, 0), 1);
    ASSERT_EQ(hotel->waiting_count(), 1);
    EXPECT_EQ(hotel->waiting_number(1), c.number);
    EXPECT_EQ(c.booked_firm, hotel->number);
    // A stay of a later day waits for it.
    Customer& later = booked();
    later.first_day = game_clock.day + 1;
    EXPECT_EQ(later.activate(0, 0), 0);
    EXPECT_EQ(hotel->waiting_count(), 1);
    // Members follow their lead and are never activated themselves.
    Customer& lead = booked(1);
    EXPECT_EQ(lead.member(0)->activate(1, 0), 0);
    EXPECT_EQ(lead.member(0)->daily_step(1), 0);
}

TEST_F(CustomerStepsTest, AClosedHotelOrALongQueueEndsThePlans)
{
    for (int32_t i = 0; i <= Customer::max_waiting; ++i)
        hotel->enqueue_customer(999);
    Customer& queued_out = booked();
    EXPECT_EQ(queued_out.activate(0, 0), 1) << "it still counts against the quota";
    EXPECT_EQ(queued_out.booked_firm, 0);
    EXPECT_EQ(hotel->waiting_count(), Customer::max_waiting + 1);
    int32_t r = 0, o = 0, res = 0, d = 0;
    rooms->booking_counts(0, r, o, res, d);
    EXPECT_EQ(res, 0) << "its nights are given back";
    Customer& closed = booked();
    hotel->state = Firm::state_closed;
    EXPECT_EQ(closed.activate(0, 0), 0);
    EXPECT_EQ(closed.booked_firm, 0);
    EXPECT_EQ(closed.booked_layout, 0);
}

TEST_F(CustomerStepsTest, WithoutUnitsAStayChecksInAndRunsItsDaysToTheCheckOut)
{
    desk_and_key();
    game_sys.fast_forward = true;
    Customer& c = booked();
    const float cash = player().cash;
    EXPECT_EQ(c.activate(0, 0), 1);
    EXPECT_EQ(hotel->waiting_count(), 0);
    EXPECT_EQ(c.lodging_firm, hotel->number);
    // The next day the stay goes on; the day after the last night it ends.
    game_clock.day += 1;
    EXPECT_EQ(c.daily_step(1), 0);
    EXPECT_EQ(c.lodging_firm, hotel->number);
    game_clock.day += 1;
    game_clock.minute = 720.0f;
    EXPECT_EQ(c.daily_step(1), 0);
    EXPECT_EQ(c.lodging_firm, 0);
    EXPECT_FLOAT_EQ(player().cash, cash + 100.0f);
    EXPECT_EQ(rooms->get_room(2)->occupied, 0);
}

TEST_F(CustomerStepsTest, AnEndedStayInUnitModeSendsItsGuestToCheckOut)
{
    Customer& c = booked(1);
    ASSERT_EQ(c.enter_firm(hotel->number), 1);
    c.lodging_firm = hotel->number;
    c.lodging_layout = rooms->number;
    auto* g = dynamic_cast<UnitGuest*>(unit_array.get(c.unit));
    auto* mate = dynamic_cast<UnitGuest*>(unit_array.get(c.member(0)->unit));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(mate, nullptr);
    g->action = {};
    g->suspended_count = 0;
    g->release_order(2);
    game_clock.day += 2;
    EXPECT_EQ(c.daily_step(1), 0);
    EXPECT_EQ(g->block.leaving, 1);
    EXPECT_EQ(g->block.wait_for_group, 1) << "it checks out and pays before it goes";
    EXPECT_EQ(g->activity_record, nullptr);
    EXPECT_EQ(mate->block.leaving, 1) << "the party takes up nothing new";
    // The firm keeps the party until its check-out is done.
    hotel->frame_step();
    EXPECT_EQ(unit_array.get(c.unit), g);
    EXPECT_EQ(unit_array.get(c.member(0)->unit), mate);
}

TEST_F(CustomerStepsTest, APartyEntersAsGuestUnitsOrNotAtAll)
{
    Customer& c = booked(1);
    ASSERT_EQ(c.enter_firm(hotel->number), 1);
    Unit* lead = unit_array.get(c.unit);
    Unit* member = unit_array.get(c.member(0)->unit);
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(lead->customer, c.number);
    EXPECT_EQ(lead->firm, hotel->number);
    EXPECT_EQ(member->customer, c.member(0)->number);
    EXPECT_EQ(hotel->unit_count(), 2);
    EXPECT_EQ(c.enter_firm(hotel->number), 1) << "it is in already";
    EXPECT_EQ(hotel->unit_count(), 2);
    // A member that cannot be made (no unit row of its sex) takes the
    // lead's unit with it.
    Customer& d = booked(1);
    d.member(0)->sex = 'F';
    EXPECT_EQ(d.enter_firm(hotel->number), 0);
    EXPECT_EQ(d.unit, 0);
    EXPECT_EQ(d.member(0)->unit, 0);
    EXPECT_EQ(hotel->unit_count(), 2);
}

// The unit stands on the cell under its point, counted there, and a walk
// from it plans from that cell.
void expect_on_its_cell(const Unit& u)
{
    const Floor* f = u.floor_of();
    ASSERT_NE(f, nullptr);
    int32_t x = -1, y = -1;
    f->world_to_grid(u.position.x, u.position.y, x, y);
    EXPECT_EQ(u.cell_x, x);
    EXPECT_EQ(u.cell_y, y);
    const FloorGridCell* c = f->get_grid_cell(x, y);
    ASSERT_NE(c, nullptr);
    EXPECT_GE(c->get(FloorGridCell::units), 1);
}

TEST_F(CustomerStepsTest, AnArrivingGuestStandsOnItsCellAndFindsItsWayFromThere)
{
    Floor& f = *hotel->get_floor(1);
    f.create_path_grid();
    // Without entrances guests arrive at the firm's point: a cell of its
    // first floor away from the grid's corner.
    f.grid_to_world(6.0f, 5.0f, hotel->position.x, hotel->position.y);
    hotel->position.z = f.position.z;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        Customer& c = booked();
        ASSERT_EQ(c.spawn_guest(hotel->number, rooms->number), c.unit);
        Unit& u = *unit_array.get(c.unit);
        expect_on_its_cell(u);
        float wx = 0.0f, wy = 0.0f;
        f.grid_to_world(static_cast<float>(u.cell_x + 3), static_cast<float>(u.cell_y + 2), wx, wy);
        EXPECT_EQ(u.path_request(wx, wy, f.position.z, 1), 1);
        EXPECT_EQ(u.path.start_x, u.cell_x);
        EXPECT_EQ(u.path.start_y, u.cell_y);
    }
}

// The new guest stands in the world of its floor's sector, where it is
// drawn and its model asked for; a floor in no loaded sector leaves it out
// of every world.
TEST_F(CustomerStepsTest, AnArrivingGuestStandsInItsFloorsWorld)
{
    Floor& f = *hotel->get_floor(1);
    Customer& outside = booked();
    ASSERT_EQ(outside.spawn_guest(hotel->number, rooms->number), outside.unit);
    EXPECT_EQ(unit_array.get(outside.unit)->world, nullptr);
    World world;
    WorldSector sector;
    sector.world = &world;
    f.world_sector = &sector;
    Customer& c = booked();
    ASSERT_EQ(c.spawn_guest(hotel->number, rooms->number), c.unit);
    Unit& u = *unit_array.get(c.unit);
    EXPECT_EQ(u.world, &world);
    EXPECT_EQ(u.floor, f.number);
    u.set_world(nullptr);
    f.world_sector = nullptr;
}

TEST_F(CustomerStepsTest, AClosedHotelMakesNoGuest)
{
    Customer& c = booked();
    hotel->state = Firm::state_closed;
    EXPECT_EQ(c.spawn_guest(hotel->number, rooms->number), 0);
    EXPECT_EQ(c.unit, 0);
    EXPECT_EQ(hotel->unit_count(), 0);
    EXPECT_EQ(c.spawn_guest(999, rooms->number), 0);
}

TEST_F(CustomerStepsTest, LeavingTheAbstractModeGivesALodgedPartyItsUnitsInItsRoom)
{
    desk_and_key();
    rooms->width = rooms->height = 20; // a room roomy enough to rate above 0
    game_sys.fast_forward = true;
    Customer& c = booked(1);
    c.member(0)->booked_layout = rooms->number;
    ASSERT_EQ(c.activate(0, 0), 1);
    ASSERT_EQ(c.lodging_firm, hotel->number);
    game_sys.fast_forward = false;
    town_array.get(1)->customers.frame_step();
    Room& room = *rooms->get_room(2);
    auto* lead = dynamic_cast<UnitGuest*>(unit_array.get(c.unit));
    auto* member = dynamic_cast<UnitGuest*>(unit_array.get(c.member(0)->unit));
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(room.guest_unit, lead->unit_number);
    EXPECT_EQ(room.customer, c.number);
    // Each judges the hotel it wakes up in: its room, the overall rating,
    // and a satisfaction of that rating alone, as it brings no moods.
    const float own_room = std::min(room.layout_rating() * 1.15f, 100.0f);
    ASSERT_GT(own_room, 0.0f);
    for (UnitGuest* g : {lead, member}) {
        expect_on_its_cell(*g);
        EXPECT_EQ(g->block.room, room.number);
        EXPECT_EQ(g->home_firm, hotel->number);
        EXPECT_FLOAT_EQ(+g->block.ratings[0], own_room);
        EXPECT_GT(+g->block.overall_rating, 0.0f);
        EXPECT_FLOAT_EQ(+g->block.satisfaction, +g->block.overall_rating);
    }
    EXPECT_EQ(c.lodging_firm, hotel->number) << "the stay goes on";
    // A party that has its units already gets no second set.
    const int32_t units = hotel->unit_count();
    town_array.get(1)->customers.frame_step();
    EXPECT_EQ(hotel->unit_count(), units);
}

TEST_F(CustomerStepsTest, ARoomWithoutItsKeyItemTakesNoUnitAndEndsTheStay)
{
    Customer& c = booked();
    c.lodging_firm = hotel->number;
    c.lodging_layout = rooms->number;
    c.realize();
    EXPECT_EQ(c.unit, 0);
    EXPECT_EQ(hotel->unit_count(), 0);
    EXPECT_EQ(c.lodging_firm, 0);
    EXPECT_EQ(rooms->get_room(2)->occupied, 0);
}

// A town's own customers, made from its row, run through the noon passes of
// three weeks without units: they choose the hotel's one guest-room layout
// of two rooms, book it, check in on their first day, stay and check out,
// and pay their nights at its billing desk. At every noon each occupied room
// holds a party lodged in it, and no more parties are lodged than rooms.
class CustomerTownTest : public CustomerStepsTest
{
protected:
    void TearDown() override
    {
        town_res.unload();
        country_res.unload();
        CustomerStepsTest::TearDown();
    }
};

TEST_F(CustomerTownTest, ATownsCustomersComeStayAndPayThroughTheNoonPasses)
{
    auto& home = *reinterpret_cast<CountryRecord*>(country_res.append(nullptr, 0, 0));
    std::snprintf(home.head.name, sizeof home.head.name, "HOME");
    home.share = 1.0f;
    home.income = 10000; // modest guests: room class 1 fits the plain rooms
    home.class_shares[0] = 100;
    country_res.total_share = 1.0f;
    country_res.loaded = 1;
    auto& row = *reinterpret_cast<TownRecord*>(town_res.append(nullptr, 0, 0));
    std::snprintf(row.head.name, sizeof row.head.name, "Here");
    row.country = 1;
    row.population = 800000.0f;
    row.income = 10000;
    row.upper_share = 20;
    row.visitor_volume = 1e6f; // 500 customers
    row.local_share = 100;
    const int16_t reasons[6] = {0, 10, 10, 10, 10, 10};
    for (int i = 0; i < 6; ++i)
        row.reason_shares[i] = reasons[i];
    town_res.loaded = 1;
    customer_system.init();

    // One double and two single beds, a desk that bills and the key item.
    desk_and_key();
    items.add_def("DOUBLE", 7, 21);
    rooms->add_item_number(item_array.add_item(items.defs.back().head.number));
    items.add_def("SINGLE", 7, 24);
    for (int k = 0; k < 2; ++k)
        rooms->add_item_number(item_array.add_item(items.defs.back().head.number));
    rooms->impression = 50.0f;
    rooms->price = 80;

    Town& t = *town_array.get(1);
    t.town_row = row.head.number;
    t.country = 1;
    misc.set_seed(2024);
    t.draw_economy();
    t.create_customers();
    ASSERT_GE(t.customers.count(), 500);
    t.update_base_demand();
    ASSERT_EQ(t.base_demand, 6);
    t.base_demand = 100; // busy days

    game_sys.fast_forward = true;
    game_clock.first_day = game_clock.day;
    const float cash = player().cash;
    std::set<int32_t> lodged_ever;
    for (int32_t d = 0; d < 21; ++d) {
        SCOPED_TRACE(d);
        game_clock.minute = 720.0f;
        t.daily_customers();
        int32_t lodged = 0;
        for (int32_t n = 1; n <= t.customers.count(); ++n) {
            const Customer* c = t.customers.get(n);
            if (!c || c->lodging_firm == 0 || c->leader != 0)
                continue;
            ++lodged;
            lodged_ever.insert(n);
            EXPECT_EQ(c->lodging_firm, hotel->number);
            EXPECT_EQ(c->lodging_layout, rooms->number);
            EXPECT_LE(c->first_day, game_clock.day);
            EXPECT_GT(c->first_day + c->nights, game_clock.day) << "gone by its last day";
        }
        int32_t occupied = 0;
        for (int32_t r = 1; r <= rooms->room_count(); ++r) {
            const Room& room = *rooms->get_room(r);
            if (!room.occupied)
                continue;
            ++occupied;
            const Customer* c = t.customers.get(room.customer);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->lodging_layout, rooms->number) << "room " << r;
        }
        EXPECT_EQ(occupied, lodged);
        EXPECT_LE(lodged, 2);
        ++game_clock.day;
    }
    // Parties came and went; every party gone paid its nights at 80, at
    // least one each (the two in the rooms at the end have not paid yet).
    ASSERT_GE(lodged_ever.size(), 4u);
    EXPECT_GT(hotel->guests_this_month, static_cast<int>(lodged_ever.size()) - 1);
    const float paid = hotel->this_month[0];
    EXPECT_GE(paid, 80.0f * static_cast<float>(lodged_ever.size() - 2));
    EXPECT_FLOAT_EQ(std::fmod(paid, 80.0f), 0.0f);
    EXPECT_FLOAT_EQ(player().cash, cash + paid);
}

TEST_F(CustomerStepsTest, TheNoonPassWakesTheFirstFromItsRotatingStart)
{
    CustomerList& list = customers();
    for (int32_t n = 0; n < 5; ++n)
        lone();
    auto woken = [&] {
        std::string w;
        for (int32_t n = 1; n <= list.count(); ++n)
            w += list.get(n)->party_made ? '1' : '0';
        return w;
    };
    // A quota of 0 closes at the first customer, whatever it counts.
    CustomerList::daily_start = 1;
    list.daily_update(0);
    EXPECT_EQ(woken(), "10000");
    EXPECT_EQ(CustomerList::daily_start, 2);
    // A start beyond the slots maps to i mod N: 8, 9, 10, 11, 12 give the
    // slots 3, 4, none, 1, 2, so the fifth is not reached this day.
    for (int32_t n = 1; n <= list.count(); ++n)
        list.get(n)->party_made = 0;
    CustomerList::daily_start = 8;
    list.daily_update(100);
    EXPECT_EQ(woken(), "11110");
    EXPECT_EQ(CustomerList::daily_start, 8) << "a quota not reached keeps the start";
    CustomerList::daily_start = 1;
}

TEST_F(CustomerStepsTest, TheHourlyQuotaIsASeventeenthOfItsFigureAndAtLeastOne)
{
    CustomerList& list = customers();
    for (int32_t n = 0; n < 60; ++n)
        lone();
    game_clock.minute = 600.0f;
    const struct
    {
        int32_t figure, quota;
    } cases[] = {{0, 1}, {17, 1}, {18, 2}, {35, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.figure);
        for (int32_t n = 1; n <= list.count(); ++n) {
            list.get(n)->refusals[7] = 1;
            list.get(n)->party_made = 0;
        }
        CustomerList::hourly_start = 1;
        list.last_minute = 0;
        list.hourly_step(k.figure);
        // Visitors that found no firm count; the walk ends at the quota.
        int32_t counted = 0, woken = 0;
        for (int32_t n = 1; n <= list.count(); ++n) {
            counted += list.get(n)->refusals[7] == 0;
            woken += list.get(n)->party_made;
        }
        EXPECT_EQ(counted, k.quota);
        EXPECT_EQ(CustomerList::hourly_start, woken + 1);
        EXPECT_EQ(list.last_minute, 600);
    }
    CustomerList::hourly_start = 1;
}

} // namespace
