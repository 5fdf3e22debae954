// A firm's periodic work: the daily step open and closed, the waiting
// customers let in by day and dropped at night, the booking ring and the
// guest counters, the month end, opening and closing, and a guest sent
// away with and without keeping its booking, and the staff check that puts
// lodging guests back into their rooms.
#include "FirmFixture.h"

#include "activities/ActivityTypes.h"
#include "firms/Service.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "units/UnitGuest.h"

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

class FirmStepsTest : public FirmFixture
{
protected:
    Firm* firm = nullptr;
    int32_t guest_row = 0;
    int32_t staff_row = 0;

    void SetUp() override
    {
        FirmFixture::SetUp();
        FirmText t;
        t.daily_expense = 300.0f;
        firm = &make(t);
        guest_row = unit_res.count + 1;
        add_test_unit_row("GUEST_M", 1);
        staff_row = unit_res.count + 1;
        add_test_unit_row("CLERK", 2).gender = 'F';
        test_unit_type(2).value = 900;
    }
    // A guest unit of the firm for the customer.
    UnitGuest& guest_of(int32_t customer)
    {
        const int32_t u = firm->create_unit(guest_row);
        auto& g = *dynamic_cast<UnitGuest*>(unit_array.get(u));
        g.customer = customer;
        town_customer(1, customer)->unit = u;
        return g;
    }
    void open_service(int32_t cost, int32_t price)
    {
        service_res.loaded = 1;
        auto& r = *reinterpret_cast<ServiceRow*>(service_res.append(nullptr, 0, 0));
        r.cost_mode = r.price_mode = Service::per_day;
        r.running_cost = cost;
        r.price = price;
        firm->add_service(service_res.count);
        firm->get_service(firm->service_count())->open();
    }
};

TEST_F(FirmStepsTest, AnOpenFirmPaysItsDayAndAClosedOneOnlyMeasures)
{
    ASSERT_NE(firm->hire_staff(staff_row), 0); // salary 900: 30 a day
    open_service(3000, 0);                     // 100 a day from tomorrow
    game_clock.day = 101;
    struct Case
    {
        int32_t state;
        float wages, running;
    };
    const Case cases[] = {{Firm::state_open, 30.0f, 300.0f + 100.0f},
                          {Firm::state_closed, 0.0f, 0.0f},
                          {Firm::state_new, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        firm->state = c.state;
        std::fill(std::begin(firm->this_month), std::end(firm->this_month), 0.0f);
        const int16_t ring = firm->ring_index;
        const float cash = player().cash;
        firm->daily_step();
        EXPECT_FLOAT_EQ(firm->this_month[1], c.wages);
        EXPECT_FLOAT_EQ(firm->this_month[2], c.running);
        EXPECT_FLOAT_EQ(player().cash, cash - c.wages - c.running);
        // Statistics and ratings run in every state.
        EXPECT_EQ(firm->ring_index, (ring + 1) % 101);
        EXPECT_EQ(firm->base_ratings[17], 0.0f);
        ++game_clock.day;
    }
}

TEST_F(FirmStepsTest, TheDayLetsInOneWaitingCustomerPerNineSeconds)
{
    const int32_t elsewhere = customer(99);
    const int32_t here = customer(firm->number);
    firm->enqueue_customer(elsewhere);
    firm->enqueue_customer(here);
    firm->last_admission = game_sys.total_game_time;
    // Frames inside the 9000 ms let nobody in and do not stamp the gate.
    for (uint32_t t : {1000u, 5000u, 9000u}) {
        game_sys.total_game_time = 100000 + t;
        firm->serve_waiting();
        EXPECT_EQ(firm->waiting_count(), 2) << t;
    }
    EXPECT_EQ(firm->last_admission, 100000u);
    // Past the gate both entries go in one pass: the first is booked with
    // another firm and keeps its stay, the second cannot enter (it has no
    // unit) and its stay is cleared.
    game_sys.total_game_time = 109001;
    firm->serve_waiting();
    EXPECT_EQ(firm->waiting_count(), 0);
    EXPECT_EQ(town_customer(1, elsewhere)->booked_firm, 99);
    EXPECT_EQ(town_customer(1, here)->booked_firm, 0);
    EXPECT_EQ(firm->last_admission, 109001u);
}

TEST_F(FirmStepsTest, ACustomerWithItsUnitAlreadyIsDroppedAndTheNextOneServed)
{
    const int32_t arrived = customer(firm->number);
    guest_of(arrived);
    const int32_t next = customer(firm->number);
    firm->enqueue_customer(arrived);
    firm->enqueue_customer(next);
    firm->last_admission = 0;
    firm->serve_waiting();
    EXPECT_EQ(firm->waiting_count(), 0);
    EXPECT_EQ(town_customer(1, arrived)->booked_firm, firm->number);
    EXPECT_EQ(town_customer(1, next)->booked_firm, 0);
}

TEST_F(FirmStepsTest, Minute1380IsStillDayAndLaterEveryWaitingCustomerIsDropped)
{
    const int32_t with_unit = customer(firm->number);
    guest_of(with_unit);
    const int32_t without = customer(firm->number);
    firm->last_admission = game_sys.total_game_time; // the gate is shut
    firm->enqueue_customer(with_unit);
    firm->enqueue_customer(without);
    game_clock.minute = 1380.0f;
    firm->serve_waiting();
    EXPECT_EQ(firm->waiting_count(), 2);
    game_clock.minute = 1381.0f;
    firm->serve_waiting();
    EXPECT_EQ(firm->waiting_count(), 0);
    EXPECT_EQ(town_customer(1, with_unit)->booked_firm, firm->number);
    EXPECT_EQ(town_customer(1, without)->booked_firm, 0);
    // Before 05:00 likewise.
    firm->enqueue_customer(without);
    game_clock.minute = 299.0f;
    firm->serve_waiting();
    EXPECT_EQ(firm->waiting_count(), 0);
}

TEST_F(FirmStepsTest, TheBookingRingKeepsYesterdayForThePlayersGroupOnly)
{
    Layout& rooms = layout(*firm, 1, 3);
    layout(*firm, 2, 4); // not a guest-room layout
    rooms.book(0, 2);
    firm->record_daily_stats();
    rooms.daily_step();
    int32_t a = 0, b = 0, c = 0, d = 0;
    firm->get_daily_stats(a, b, c, d, -1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(c, 1);
    firm->get_daily_stats(a, b, c, d, 0);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(c, 1); // the second night
    group_list.player_group_number = 0;
    firm->get_daily_stats(a, b, c, d, -1);
    EXPECT_EQ(a + b + c + d, 0);
    // The ring wraps after 101 entries.
    firm->ring_index = 100;
    firm->record_daily_stats();
    EXPECT_EQ(firm->ring_index, 0);
}

TEST_F(FirmStepsTest, GuestsOfThirtyDaysBlendLastMonthAfterTheFirstThirtyDays)
{
    firm->guests_last_month = 300;
    firm->guests_this_month = 7;
    game_clock.month_day = 10;
    EXPECT_EQ(firm->guests_30_days(), 300 * 20 / 30 + 7);
    game_clock.day = 29;
    EXPECT_EQ(firm->guests_30_days(), 7);
}

TEST_F(FirmStepsTest, TheMonthEndRollsTheMonthAndClearsTheNewSlot)
{
    firm->this_month[0] = 500.0f;
    firm->this_month[3] = 50.0f;
    firm->guests_this_month = 12;
    game_clock.month_mod12 = 4;
    firm->income_by_month[4] = 9.0f;
    firm->net_by_month[4] = 9.0f;
    firm->income_by_month[3] = 8.0f;
    Layout& l = layout(*firm, 1, 1);
    l.revenue_month = 70.0f;
    l.get_room(1)->month_stats[0] = 5.0f;
    firm_list.month_end();
    EXPECT_FLOAT_EQ(firm->last_month[0], 500.0f);
    EXPECT_FLOAT_EQ(firm->last_month[3], 50.0f);
    EXPECT_FLOAT_EQ(firm->this_month[0], 0.0f);
    EXPECT_FLOAT_EQ(firm->income_by_month[4], 0.0f);
    EXPECT_FLOAT_EQ(firm->net_by_month[4], 0.0f);
    EXPECT_FLOAT_EQ(firm->income_by_month[3], 8.0f);
    EXPECT_EQ(firm->guests_last_month, 12);
    EXPECT_EQ(firm->guests_this_month, 0);
    EXPECT_FLOAT_EQ(l.revenue_last_month, 70.0f);
    EXPECT_FLOAT_EQ(l.revenue_month, 0.0f);
    EXPECT_FLOAT_EQ(l.get_room(1)->last_month_stats[0], 5.0f);
}

// Thirty days in the calendar's order (the firms' day, then the groups'
// close), then the month's first day (the firms' month end before the
// groups'): both months hold the same thirty days, the group's interest
// stays its own, and the new month starts empty on both sides.
TEST_F(FirmStepsTest, AMonthInTheCalendarsOrderBooksTheSameDaysForFirmAndGroup)
{
    Group& g = player();
    g.accounts[3] = 365000.0f; // 10 % a year: 100 a day
    economy_index.index = 10.0f;
    firm->state = Firm::state_open;
    const float cash = g.cash;
    game_clock.month_mod12 = 2;
    for (int32_t d = 1; d <= 30; ++d) {
        game_clock.day = 200 + d;
        game_clock.month_day = d;
        firm_list.frame_step();
        firm->daily_step();
        group_list.day_end();
    }
    EXPECT_FLOAT_EQ(firm->this_month[2], 30 * 300.0f);
    EXPECT_FLOAT_EQ(g.this_month[2], 30 * 300.0f);
    EXPECT_FLOAT_EQ(g.this_month[8], 30 * 100.0f);
    EXPECT_FLOAT_EQ(g.cash, cash - 30 * 400.0f);
    EXPECT_FLOAT_EQ(g.equity, g.cash - 365000.0f);
    EXPECT_EQ(g.day_ring_index, 30);
    game_clock.day = 231;
    game_clock.month_day = 1;
    game_clock.month_mod12 = 3;
    firm_list.month_end();
    group_list.month_end();
    EXPECT_FLOAT_EQ(firm->last_month[2], 30 * 300.0f);
    EXPECT_FLOAT_EQ(g.last_month[2], 30 * 300.0f);
    EXPECT_FLOAT_EQ(g.last_month[8], 30 * 100.0f);
    EXPECT_FLOAT_EQ(firm->this_month[2], 0.0f);
    EXPECT_FLOAT_EQ(g.this_month[2], 0.0f);
    EXPECT_FLOAT_EQ(g.cash_history[GroupFields::history - 1], g.cash);
    EXPECT_FLOAT_EQ(g.equity_by_month[3], g.equity);
    // No income in the last thirty days: the limit's base alone.
    EXPECT_FLOAT_EQ(g.credit_limit, 1000000.0f);
    group_list.year_end();
    EXPECT_FLOAT_EQ(g.last_year[2], 30 * 300.0f);
    EXPECT_FLOAT_EQ(g.this_year[2], 0.0f);
}

TEST_F(FirmStepsTest, OpeningAndClosingAnswerWhetherTheyChangedTheState)
{
    EXPECT_EQ(firm->close_down(), 0);
    EXPECT_EQ(firm->activate(), 1);
    EXPECT_EQ(firm->state, Firm::state_open);
    EXPECT_EQ(firm->activate(), 0);
    EXPECT_EQ(firm->close_down(), 1);
    EXPECT_EQ(firm->state, Firm::state_closed);
    EXPECT_EQ(firm->activate(), 1);
}

TEST_F(FirmStepsTest, AGuestThatCannotBeSentAwayKeepsTheFirmOpen)
{
    firm->activate();
    // A guest unit without a customer answers 0.
    firm->create_unit(guest_row);
    EXPECT_EQ(firm->close_down(), 0);
    EXPECT_EQ(firm->state, Firm::state_open);
}

TEST_F(FirmStepsTest, AGuestLeavingWithTheKeepFlagPaysNothingAndKeepsItsBooking)
{
    firm->activate();
    Layout& rooms = layout(*firm, 1, 2);
    const int32_t c = customer(firm->number);
    Customer& cust = *town_customer(1, c);
    cust.booked_layout = rooms.number;
    cust.first_day = 99;
    cust.nights = 3;
    cust.night_price = 80;
    UnitGuest& g = guest_of(c);
    g.block.room = rooms.room_number(1);
    g.block.admitted = 1;
    const int32_t unit = g.unit_number;
    const float cash = player().cash;
    EXPECT_EQ(firm->send_guest_away(unit, 1), 1);
    EXPECT_EQ(unit_array.get(unit), nullptr);
    EXPECT_EQ(firm->unit_count(), 0);
    EXPECT_EQ(cust.unit, 0);
    EXPECT_EQ(cust.booked_layout, rooms.number);
    EXPECT_EQ(cust.nights, 3);
    EXPECT_FLOAT_EQ(player().cash, cash);
    EXPECT_EQ(firm->send_guest_away(unit, 0), 0); // gone
}

TEST_F(FirmStepsTest, ALeavingGuestPaysItsNightsAtABillingDesk)
{
    items.add_def("DESK", 20);
    const int32_t desk_def = items.defs.back().head.number;
    Floor& first = *firm->get_floor(1);
    Item* desk = item_array.get(item_array.add_item(desk_def));
    ASSERT_NE(dynamic_cast<ItemFrontDesk*>(desk), nullptr);
    static_cast<ItemFrontDesk*>(desk)->desk_mode = 2;
    first.items->add(&desk->number);
    Layout& rooms = layout(*firm, 1, 2);
    rooms.book(0, 3);
    const int32_t c = customer(firm->number);
    Customer& cust = *town_customer(1, c);
    cust.booked_layout = rooms.number;
    cust.first_day = 98; // two nights stayed at noon
    cust.nights = 3;
    game_clock.minute = 720.0f;
    cust.night_price = 80;
    cust.extra_charges = 15;
    UnitGuest& g = guest_of(c);
    g.block.room = rooms.room_number(1);
    g.block.admitted = 1;
    const float cash = player().cash;
    EXPECT_EQ(firm->send_guest_away(g.unit_number, 0), 1);
    EXPECT_FLOAT_EQ(player().cash, cash + 2 * 80 + 15);
    EXPECT_FLOAT_EQ(firm->this_month[0], 175.0f);
    EXPECT_EQ(cust.booked_layout, 0);
    // The night left (today's, offset 0) is given back.
    int32_t r = 0, o = 0, res = 0, d = 0;
    rooms.booking_counts(0, r, o, res, d);
    EXPECT_EQ(res, 0);
    rooms.booking_counts(1, r, o, res, d);
    EXPECT_EQ(res, 1);
}

TEST_F(FirmStepsTest, LeavingAfterNoonOfTheLastDayCancelsNoNightOfOtherBookings)
{
    Layout& rooms = layout(*firm, 1, 2);
    rooms.book(0, 100); // other guests' bookings of the coming days
    const int32_t c = customer(firm->number);
    Customer& cust = *town_customer(1, c);
    cust.booked_layout = rooms.number;
    cust.first_day = 98;
    cust.nights = 2; // the stay ended this noon
    UnitGuest& g = guest_of(c);
    g.block.admitted = 1; // its room is gone already
    game_clock.minute = 800.0f;
    EXPECT_EQ(firm->send_guest_away(g.unit_number, 0), 1);
    for (int32_t day = 0; day < 100; ++day) {
        int32_t r = 0, o = 0, res = 0, d = 0;
        rooms.booking_counts(day, r, o, res, d);
        ASSERT_EQ(res, 1) << day;
    }
}

// A party whose lead's activity asked to leave (a failed arrival, a
// check-out done), or whose stay ended and whose lead is done with its
// check-out, is sent away whole; a party whose lead still waits for it to
// check out, or is checking out, stays and pays first.
TEST_F(FirmStepsTest, ALeavingGuestIsSentAwayOnceItsFadeHasRun)
{
    const struct
    {
        const char* why;
        uint8_t leaving, wait_for_group;
        int8_t action;
        int32_t hold;
        bool gone;
    } cases[] = {{"the stay ended, the check-out over", 1, 0, 0, 0, true},
                 {"the stay ended, the party not yet checked out", 1, 1, 0, 0, false},
                 {"the stay ended, checking out", 1, 0, ACT_CHECK_OUT, 0, false},
                 {"the activity asked to leave", 0, 0, 0, 1, true},
                 {"staying", 0, 0, 0, 0, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        const int32_t c = customer(firm->number, 1);
        UnitGuest& lead = guest_of(c);
        const int32_t member_customer = town_customer(1, c)->member_number(0);
        UnitGuest& member = guest_of(member_customer);
        const int32_t lead_unit = lead.unit_number;
        const int32_t member_unit = member.unit_number;
        // The stay's end stops the whole party; the companion, idle, goes
        // only with its lead.
        lead.block.leaving = member.block.leaving = k.leaving;
        lead.block.wait_for_group = k.wait_for_group;
        lead.action.kind = k.action;
        lead.block.hold = k.hold;
        firm->frame_step();
        EXPECT_EQ(unit_array.get(lead_unit) == nullptr, k.gone);
        EXPECT_EQ(unit_array.get(member_unit) == nullptr, k.gone);
        EXPECT_EQ(firm->unit_count(), k.gone ? 0 : 2);
        if (!k.gone) {
            firm->send_guest_away(member_unit, 0);
            firm->send_guest_away(lead_unit, 0);
        }
    }
}

TEST_F(FirmStepsTest, TheStaffCheckPutsOnlyLodgingGuestsWithARoomBackIntoIt)
{
    Floor& first = *firm->get_floor(1);
    first.alloc_grid();
    Layout& rooms = layout(*firm, 1, 1, 1, 6, 6);
    const Room& room = *rooms.get_room(1);
    first.inc_in_room_count(room.x, room.y, room.x + room.width - 1, room.y + room.height - 1);
    const auto lodged = [&](int32_t home, int32_t booked) -> Unit& {
        UnitGuest& g = guest_of(customer(firm->number));
        g.home_firm = home;
        g.block.room = booked;
        g.set_position(-500.0f, -500.0f, 0.0f);
        return g;
    };
    Unit& staying = lodged(firm->number, room.number);
    Unit& roomless = lodged(firm->number, 0);
    Unit& elsewhere = lodged(firm->number + 1, room.number);
    Unit& gone_room = lodged(firm->number, 999);
    Unit& clerk = *unit_array.get(firm->create_unit(staff_row));
    clerk.set_position(-500.0f, -500.0f, 0.0f);

    firm->check_staff(0);
    EXPECT_NE(staying.room_at_position(), room.number) << "without the flag nobody moves";

    firm->check_staff(1);
    EXPECT_EQ(staying.room_at_position(), room.number);
    EXPECT_EQ(staying.activity_state, Unit::state_idle);
    const struct
    {
        const Unit* unit;
        const char* what;
    } left[] = {{&roomless, "no booked room"},
                {&elsewhere, "lodges at another firm"},
                {&gone_room, "its room is gone"},
                {&clerk, "staff"}};
    for (const auto& c : left) {
        EXPECT_FLOAT_EQ(c.unit->position.x, -500.0f) << c.what;
        EXPECT_FLOAT_EQ(c.unit->position.y, -500.0f) << c.what;
    }
    EXPECT_EQ(firm->unit_count(), 5) << "nobody was sent away";
}

} // namespace
