// A hotel's stays: booking into a layout's calendar, a party admitted into
// one free room when its last unit has arrived, the days of a party handled
// without units, day visitors, and the departure with its bill.
#include "firms/DuzavFirm.h"

#include "activities/ActivityRecord.h"
#include "activities/ActivityTables.h"
#include "firms/Customer.h"
#include "floors/Floor.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemCounters.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "tables/TaskRes.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <algorithm>

namespace {

// This is the highest task number whose uses are tracked over a day. The arrays have one element
// more so that the task number is the index, and slot 0 stays unused.
constexpr int32_t tasks = 79;
// Both bounds are in minutes since midnight: 9 * 60 = 540 and 21 * 60 = 1260.
constexpr float stay_day_starts = 540.0f; // 09:00
constexpr float stay_day_ends = 1260.0f;  // 21:00

// The first room of the layout, from the last, that nobody occupies.
Room* free_room(const Layout& l)
{
    for (int32_t n = l.room_count(); n >= 1; --n)
        if (Room* r = l.get_room(n); r && !r->occupied)
            return r;
    return nullptr;
}

// The room a leaving customer occupies: its own, else the first occupied.
Room* occupied_room(const Layout& l, int32_t customer)
{
    // The search runs from the last room down, so the fallback is the occupied room with the
    // highest number. An exact match wins even when a fallback was met earlier. The result is null
    // only when no room is occupied.
    Room* any = nullptr;
    for (int32_t n = l.room_count(); n >= 1; --n) {
        Room* r = l.get_room(n);
        if (!r || !r->occupied)
            continue;
        if (r->customer == customer)
            return r;
        if (!any)
            any = r;
    }
    return any;
}

// The length of an activity in hours, from its row; 0 without one.
float activity_hours(int32_t activity)
{
    const ActivityRow* row = activity_res.row(activity);
    return row ? static_cast<float>(row->hours) : 0.0f;
}

// party_size() counts the members without the lead customer, who is therefore reset separately,
// after them.
void clear_stays(Customer& c)
{
    for (int32_t m = c.party_size() - 1; m >= 0; --m)
        if (Customer* member = c.member(m))
            member->reset_stay();
    c.reset_stay();
}

// The unit's room, firm and has-room flag for its stay; its record bound
// for the nights; its judgement of the hotel it now lodges in.
void lodge_unit(UnitGuest& g, const Room& room, int32_t firm, int16_t nights)
{
    // The room number kept here is how guest_room_step and guest_leaves find the room again from
    // the unit alone.
    g.block.room = room.number;
    g.block.admitted = 1;
    g.home_firm = firm;
    g.release_order(nights);
    g.update_ratings();
    g.sum_moods();
    g.update_satisfaction();
}

// This clears the room, the flag and the firm that lodge_unit set.
void unlodge_unit(UnitGuest& g)
{
    g.block.room = 0;
    g.block.admitted = 0;
    g.home_firm = 0;
}

} // namespace

// Only floor 1 is searched. Without that floor the count is 0, the loop is skipped and the answer
// is false. Check-in accepts a desk of either definition, while billing asks for definition 2.
bool DuzavFirm::has_front_desk(int32_t grid_definition) const
{
    const Floor* first = get_floor(1);
    for (int32_t n = first ? first->item_count() : 0; n >= 1; --n) {
        const auto* desk = dynamic_cast<const ItemFrontDesk*>(first->get_item(n));
        if (desk && desk->class_id() == 20 && desk->desk_mode == grid_definition)
            return true;
    }
    return false;
}

int32_t DuzavFirm::bill_of(Customer& c)
{
    // The package's nights lose their fraction and may lower the count, but never below 0. Three
    // nights stayed and a factor of 2 bill 5 nights; at a night price of 80 with 30 of extra
    // charges the bill is 430.
    const int32_t nights_billed =
        std::max(0, c.nights_stayed() + static_cast<int32_t>(c.price_factor(1, 0)));
    return static_cast<int32_t>(
        static_cast<float>(static_cast<int64_t>(nights_billed) * c.night_price + c.extra_charges));
}

// ---- booking

int32_t DuzavFirm::can_book(Customer* c, uint8_t overbooking)
{
    // A null customer or an unknown layout answers 1 here and in book(), so a 1 does not prove
    // that a calendar was consulted.
    const Layout* l = c ? layout_list.get(c->booked_layout) : nullptr;
    if (!l)
        return 1;
    // The calendar counts from today: a stay starting on day 12 asks for offset 2 when today is
    // day 10.
    return l->can_book(c->first_day - game_clock.day, static_cast<int8_t>(c->nights), overbooking)
               ? 1
               : 0;
}

int32_t DuzavFirm::book(Customer* c, uint8_t overbooking)
{
    Layout* l = c ? layout_list.get(c->booked_layout) : nullptr;
    if (!l)
        return 1;
    const int32_t first = c->first_day - game_clock.day;
    const auto days = static_cast<int8_t>(c->nights);
    // The calendar is asked again before it is written, so a refused booking changes nothing,
    // whether or not can_book() was called first.
    if (!l->can_book(first, days, overbooking))
        return 0;
    l->book(first, days);
    return 1;
}

// ---- units

int32_t DuzavFirm::admit_guest(int32_t unit)
{
    auto* g = dynamic_cast<UnitGuest*>(unit_array.get(unit));
    Customer* c = g ? g->get_customer() : nullptr;
    // A party booked with another firm is not admitted here.
    Layout* l = c && c->booked_firm == number ? layout_list.get(c->booked_layout) : nullptr;
    if (!l)
        return 0;
    // The party is admitted together, once every member's unit is there.
    for (int32_t m = c->party_size() - 1; m >= 0; --m) {
        const Customer* member = c->member(m);
        if (!member || !unit_array.get(member->unit))
            return 0;
    }
    Room* room = free_room(*l);
    if (!room)
        return 0;
    // All checks lie above this line. From here on the admission runs through, so the party is
    // never left half lodged.
    room->set_occupied(1);
    room->guest_unit = unit;
    room->customer = c->number;
    lodge_unit(*g, *room, number, c->nights);
    c->lodging_firm = number;
    c->lodging_layout = c->booked_layout;
    for (int32_t m = c->party_size() - 1; m >= 0; --m) {
        // The loop above proved that every member exists, so the pointer is used without a test.
        Customer* member = c->member(m);
        // Each member's unit is bound for that member's own nights. The lodging fields below are
        // set even if the unit is not a guest unit.
        if (auto* mg = dynamic_cast<UnitGuest*>(unit_array.get(member->unit)))
            lodge_unit(*mg, *room, number, member->nights);
        member->lodging_firm = number;
        member->lodging_layout = c->booked_layout;
    }
    return 1;
}

// An unknown unit, one that is not a guest, or one whose room is not found does nothing.
void DuzavFirm::guest_room_step(int32_t unit)
{
    const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(unit));
    if (Room* room = g ? room_list.get(g->block.room) : nullptr)
        room->check_in();
}

// The answer is 0 only when the unit has no customer or no room; a stay that is not billed still
// ends normally.
int32_t DuzavFirm::guest_leaves(int32_t unit, uint8_t bill)
{
    auto* g = dynamic_cast<UnitGuest*>(unit_array.get(unit));
    Customer* c = g ? g->get_customer() : nullptr;
    Room* room = g ? room_list.get(g->block.room) : nullptr;
    if (!c || !room)
        return 0;
    // Without a desk of definition 2 the request to bill is dropped and the guest leaves without
    // paying.
    if (bill && !has_front_desk(2))
        bill = 0;
    // The bill must come before reset_stay() below, because it is worked out from the customer's
    // stay.
    if (bill) {
        // The guest pays the firm for its room; its money counts what it paid.
        g->add_money(bill_of(*c), number, room->number, 0);
    }
    // While the room is still occupied, this one departure frees it and ends the stay of every
    // member as well, so the party leaves together.
    if (room->occupied) {
        room->clear_occupancy();
        unlodge_unit(*g);
        for (int32_t m = c->party_size() - 1; m >= 0; --m) {
            Customer* member = c->member(m);
            if (!member)
                continue;
            // The member's customer record is reset even when its unit is gone.
            member->reset_stay();
            if (auto* mg = dynamic_cast<UnitGuest*>(unit_array.get(member->unit)))
                unlodge_unit(*mg);
        }
    }
    c->reset_stay();
    return 1;
}

// ---- without units

void DuzavFirm::arrival_impressions()
{
    // Each round stops beforehand with a chance of 30% and afterwards with 50%. So 70% of arrivals
    // meet at least one impression, and 0.7 * 0.5 * 0.7, about 25%, meet a second. The same code
    // may be drawn again.
    static constexpr int32_t codes[5] = {59, 104, 103, 156, 179};
    for (;;) {
        if (misc.random_range(1, 100) <= 30)
            return;
        const int32_t code = codes[misc.random(5)];
        // Code 179 is never checked itself; it selects the pair of checks on code 52.
        if (code == 179) {
            if (!check_requirement(7, 52, 0, 0, 0))
                check_requirement(5, 52, 0, 0, 0);
        } else if (!check_requirement(3, code, 0, 0, 0)) {
            check_requirement(1, code, 0, 0, 0);
        }
        if (misc.random(2) == 0)
            return;
    }
}

int32_t DuzavFirm::check_in_customer(int32_t customer)
{
    Customer* c = town_customer(town, customer);
    if (!c)
        return 0;
    Layout* l = layout_list.get(c->booked_layout);
    // Check-in takes a desk of either definition: a hotel set up for
    // billing (definition 2) must still be able to take its guests in.
    const bool can_go_on = l && (has_front_desk(1) || has_front_desk(2)) &&
                           l->count_items_of_class_outside_areas(17) > 0;
    Room* room = can_go_on ? free_room(*l) : nullptr;
    // Unlike admit_guest(), which leaves the party as it was, a failed check-in gives up the
    // booking and clears the whole party's stay.
    if (!room) {
        c->cancel_booking();
        clear_stays(*c);
        return 0;
    }
    room->set_occupied(1);
    room->customer = c->number;
    c->lodging_firm = number;
    c->lodging_layout = c->booked_layout;
    for (int32_t m = c->party_size() - 1; m >= 0; --m)
        if (Customer* member = c->member(m)) {
            member->lodging_firm = number;
            member->lodging_layout = c->booked_layout;
        }
    const int32_t persons = c->person_count();
    // Every person of the party, the lead customer included, gets a separate run of impressions.
    for (int32_t p = 0; p < persons; ++p)
        arrival_impressions();
    guests_today_count += persons;
    guests_this_month = static_cast<uint16_t>(guests_this_month + persons);
    // Three parties out of four go on to buy a package.
    if (misc.random(4) != 0)
        c->buy_package(number);
    return 1;
}

// The answer decides how much of the day passes in customer_stay_step(): the activity's full
// length when done, half an hour when not.
int32_t DuzavFirm::run_stay_activity(Customer& c, int32_t activity)
{
    // Activity: the room kind asked of the room choice, the handler, and
    // whether the activity is done when no layout is found.
    auto in_room = [&](int32_t kind, bool done_without, auto handler) {
        int32_t firm = number, price = 0;
        // Only the layout is used from here on; firm and price are not read again, and the handler
        // runs on this hotel.
        const int32_t layout = c.choose_room(kind, 0, Customer::booking_walk_in, firm, price, 0);
        // A missing room kind is reported by a type 9 check. done_without then decides whether the
        // party still spends the activity's full time.
        if (layout == 0) {
            check_requirement(9, kind, 0, 0, 0);
            return done_without ? 1 : 0;
        }
        return handler(layout);
    };
    switch (activity) {
    case 30:
        return in_room(6, true, [&](int32_t l) { return visit_area_kind30(c, l); });
    case 35:
    case 36:
        return in_room(2, true, [&](int32_t l) { return visit_room_kind2(c, l); });
    case 37:
        return in_room(4, true, [&](int32_t l) { return visit_room_kind4(c, l); });
    case 38:
        return in_room(9, true, [&](int32_t l) { return visit_room_kind9(c, l); });
    case 41:
        return in_room(6, false, [&](int32_t l) { return visit_area_kind31(c, l); });
    case 42:
        return in_room(5, true, [&](int32_t l) { return visit_room_kind5(c, l); });
    case 45:
        return guest_room_area_round(c);
    case 47:
        return guest_room_round(c);
    case 48:
        return in_room(10, false, [&](int32_t l) { return visit_room_kind10(c, l); });
    case 49:
        return in_room(7, false, [&](int32_t l) { return visit_room_kind7(c, l); });
    case 50:
    case 51:
    case 52:
    case 53: {
        // Activities 50 to 53 become service room kinds 11 to 14.
        const int32_t kind = activity - 39;
        return in_room(kind, false, [&](int32_t l) { return visit_service_room(c, l, kind); });
    }
    case 54:
        return in_room(8, false, [&](int32_t l) { return visit_room_kind8(c, l); });
    case 56: {
        int32_t value = 0;
        const int32_t floor = c.choose_firm(7, 0, value, 0);
        // With no floor to go to, the outing counts as done and nothing is reported.
        return floor ? outing_kind7_item(c, floor, 314) : 1;
    }
    case 57:
        return in_room(6, true, [&](int32_t l) { return visit_area_kind32(c, l); });
    case 58:
        return in_room(3, true, [&](int32_t l) { return visit_room_kind3(c, l); });
    default:
        // Other activities have no handler and simply take their time.
        return 1;
    }
}

// One call plays a whole day: the clock t runs in minutes, an activity is chosen for the current
// hour, played and timed, until the day ends. The last activity may run past the end.
int32_t DuzavFirm::customer_stay_step(int32_t customer)
{
    Customer* c = town_customer(town, customer);
    Layout* lodging = c ? layout_list.get(c->lodging_layout) : nullptr;
    if (!lodging)
        return 0;
    ActivityRecord scratch;
    int32_t uses[tasks + 1] = {};
    float last_use[tasks + 1] = {};
    bool evening = false;
    float t = stay_day_starts;
    while (t < stay_day_ends) {
        const int32_t activity =
            scratch.choose_activity(town, customer, static_cast<int32_t>(t / 60.0f));
        const int32_t task = activity_script_for_code(activity);
        // A task number outside 1..79 gets no row and therefore no limits, and its uses are not
        // recorded.
        const TaskRow* row = task >= 1 && task <= tasks ? task_res.row(task) : nullptr;
        if (row &&
            ((uses[task] >= row->max_uses) ||
             (uses[task] > 0 && t - last_use[task] < static_cast<float>(row->min_interval)))) {
            // An activity used too often or too soon costs one minute before the next draw. This
            // small step guarantees that the loop ends even when every draw is refused.
            t += 1.0f;
            continue;
        }
        if (activity == 45)
            evening = true;
        const int32_t done = run_stay_activity(*c, activity);
        // An activity without a length would hold the day still: it takes
        // the half hour of one that is not done.
        const float hours = activity_hours(activity);
        // A finished activity of 2 hours moves the clock by 120 minutes.
        t += done && hours > 0.0f ? hours * 60.0f : 30.0f;
        if (task >= 1 && task <= tasks) {
            // An attempt counts as a use even when it was not done. The time kept is the one after
            // the activity, so min_interval runs from its end, not its start.
            ++uses[task];
            last_use[task] = t;
        }
    }
    // If activity 45 was not drawn during the day, its round is made up here, so each simulated
    // day includes at least one call of it.
    if (!evening)
        guest_room_area_round(*c);
    lodging->check_in();
    return 1;
}

// The handlers' answers are ignored: the visitors count as guests and their stay is cleared
// however the visit went. An unknown customer also answers 1.
int32_t DuzavFirm::customer_visit_step(int32_t customer)
{
    Customer* c = town_customer(town, customer);
    if (!c)
        return 1;
    const int32_t l = c->booked_layout;
    switch (c->visit_purpose) {
    case 1:
        visit_room_kind5(*c, l);
        break;
    case 2:
        visit_room_kind2(*c, l);
        break;
    case 3:
        visit_room_kind9(*c, l);
        break;
    case 4:
        visit_room_kind4(*c, l);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        // Purposes 5 to 8 become service room kinds 11 to 14.
        visit_service_room(*c, l, c->visit_purpose + 6);
        break;
    case 9:
        visit_area_kind30(*c, l);
        break;
    case 10:
        visit_area_kind32(*c, l);
        break;
    case 11:
        visit_room_kind3(*c, l);
        break;
    case 14:
        visit_room_kind7(*c, l);
        break;
    case 15:
        visit_room_kind8(*c, l);
        break;
    default:
        break;
    }
    // The persons are counted before clear_stays() resets the party.
    const int32_t persons = c->person_count();
    guests_today_count += persons;
    guests_this_month = static_cast<uint16_t>(guests_this_month + persons);
    clear_stays(*c);
    return 1;
}

int32_t DuzavFirm::check_out_customer(int32_t customer)
{
    Customer* c = town_customer(town, customer);
    Layout* lodging = c ? layout_list.get(c->lodging_layout) : nullptr;
    if (!lodging)
        return 0;
    // If no room is recorded under this customer, another occupied room of the layout is taken and
    // freed instead.
    Room* room = occupied_room(*lodging, c->number);
    // Billing comes before clear_stays(), since bill_of() reads the stay. Without a desk of
    // definition 2 the party leaves unbilled, but its room is still freed.
    if (has_front_desk(2))
        // Without an occupied room the bill is booked without a room.
        receive_payment(bill_of(*c), 0, room ? room->number : 0);
    if (room)
        room->clear_occupancy();
    clear_stays(*c);
    return 1;
}
