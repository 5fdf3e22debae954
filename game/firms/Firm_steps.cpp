// A firm's periodic work: the daily step (statistics, layouts, units,
// costs, wages, services, awareness, ratings, training), the per-frame step
// (layouts, leaving guests, waiting customers, ratings, inbox), the month
// end; the customers waiting to be let in; the booking ring and the guest
// counters; opening, closing and sending the guests away.
#include "firms/Firm.h"

#include "firms/Customer.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Service.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "flow/MessageInbox.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "items/UsageRecord.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "ilib/Dynarr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t job_guest = 1;

// Accepts null and units without a type row, and answers false for both. Callers rely on this and
// use the unit without a further null test once it returns true.
bool is_guest(const Unit* u)
{
    const UnitRow* r = u ? u->type_row() : nullptr;
    return r && r->unit_type == job_guest;
}

// The unit's front-desk billing: the first floor holds a desk (class 20)
// that bills (grid definition 2).
bool bills_at_departure(const Firm& f)
{
    // Without a first floor the count is 0 and the answer is false.
    const Floor* first = f.get_floor(1);
    for (int32_t n = first ? first->item_count() : 0; n >= 1; --n) {
        const auto* desk = dynamic_cast<const ItemFrontDesk*>(first->get_item(n));
        if (desk && desk->class_id() == 20 && desk->is_state2())
            return true;
    }
    return false;
}

void roll_upkeep(Floor& f)
{
    for (int32_t n = f.item_count(); n >= 1; --n) {
        Item* it = f.get_item(n);
        // Empty slots and items of class 66 are passed over; the others roll over only when they
        // have a usage record.
        if (!it || it->class_id() == 66)
            continue;
        if (UsageRecord* u = it->linked_object())
            u->new_month();
    }
}

} // namespace

// ---- the daily step

void Firm::daily_step()
{
    // Taken before the layouts run their own daily step, so the counts are of the bookings as they
    // stood until then.
    record_daily_stats();
    for (int32_t n = layout_count(); n >= 1; --n)
        if (Layout* l = get_layout(n))
            l->daily_step();
    {
        // Lives exactly as long as the unit loop; the enclosing block ends it before the floors
        // book their costs.
        const GuestDailyPass pass;
        for (int32_t n = unit_count(); n >= 1; --n)
            if (Unit* u = get_unit(n))
                u->daily_update();
    }
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            f->daily_costs();
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (Floor* f = get_outdoor_floor(n))
            f->daily_costs();
    // A firm that is not open has no fixed daily expense. The same amount leaves the group's money
    // and is booked in the firm's own expenses, the latter even when no group is found.
    if (is_open()) {
        const FirmDefRow* r = row_record();
        const float cost = r ? r->daily_expense : 0.0f;
        if (Group* g = group_list.get(group))
            g->remove_money(2, cost);
        add_expense(2, cost);
    }
    // Wages are paid whether or not the firm is open, unlike the daily expense and the services'
    // settlement.
    pay_wages();
    if (is_open())
        for (int32_t n = service_count(); n >= 1; --n)
            if (Service* s = get_service(n))
                s->daily_settle();
    awareness_daily_step();
    recompute_rating(0);
    update_base_average();
    relax_adjustments();
    update_overall();
    spend_training();
}

void Firm::pay_wages()
{
    if (staff_roster)
        staff_roster->pay_wages();
}

void Firm::spend_training()
{
    // One thirtieth of the set amount goes into training each day: an amount of 3000 spends 100
    // per daily step.
    if (staff_roster)
        staff_roster->train(1, staff_roster->training_amount / 30, 0);
}

// ---- the frame step

void Firm::frame_step()
{
    for (int32_t n = layout_count(); n >= 1; --n)
        if (Layout* l = get_layout(n))
            l->refresh_ratings();
    for (int32_t n = unit_count(); n >= 1; --n) {
        // Null for an empty slot or a unit of another type; is_guest(u) below then rejects it
        // before its fields are read.
        auto* u = dynamic_cast<UnitGuest*>(get_unit(n));
        // The leave request an activity sets when the party gave up or
        // checked out and walked out; a stay's end goes once its check-out
        // is no longer waited for nor running; a companion goes with its lead.
        const bool done_leaving = u && u->block.leaving && !u->is_companion() &&
                                  u->block.wait_for_group == 0 && u->action.kind == 0 &&
                                  u->suspended_count == 0;
        // A nonzero hold sends the guest away by itself, even when the conditions for done_leaving
        // are not met.
        if (!is_guest(u) || (!done_leaving && u->block.hold == 0))
            continue;
        // A fading guest goes once its fade has crossed all 255 steps.
        if (const Actor* a = u->actor; a && a->fade_speed != 0.0f) {
            // The speed is in steps per 1000 units of real time and may be negative. A speed of
            // 510 needs 500 units to cross the 255 steps; until then the guest is left for a later
            // frame.
            const double needed = 255.0 * 1000.0 / std::fabs(static_cast<double>(a->fade_speed));
            if (static_cast<double>(game_sys.total_real_time - a->fade_start) < needed)
                continue;
        }
        // Copied before the party goes, since sending units away deletes them. From here on only
        // the number is used, and send_guest_away returns 0 for a unit that is gone.
        const int32_t unit = u->unit_number;
        if (const Customer* c = u->get_customer())
            for (int32_t m = 0; m < c->party_size(); ++m)
                if (const Customer* member = c->member(m))
                    send_guest_away(member->unit, 0);
        send_guest_away(unit, 0);
        // A whole party may have left the list at once. If n was 5 and 3 units remain, n becomes 4
        // and the loop goes on at 3, so no index past the end is read.
        n = std::min(n, unit_count() + 1);
    }
    // Runs after the departures, so customers are admitted to a firm that leaving guests have
    // already left.
    serve_waiting();
    update_ratings();
    if (inbox)
        inbox->deliver_next();
}

// ---- waiting customers

void Firm::serve_waiting()
{
    if (waiting_count() == 0)
        return;
    const float minute = game_clock.minute;
    // Both limits count as open. Outside them the whole queue is dropped, and customers without a
    // unit lose their stay; those that already have a unit keep it.
    if (minute < day_opens || minute > day_closes) {
        for (int32_t n = waiting_count(); n >= 1; --n) {
            Customer* c = get_waiting_customer(n);
            if (c && !unit_array.get(c->unit))
                c->reset_stay();
            waiting->remove(n);
        }
        last_admission = game_sys.total_game_time;
        return;
    }
    // The last admission is stamped only when the gate was open: a stamp on
    // every frame with a queue would keep the gate shut for good.
    if (game_sys.total_game_time - last_admission <= admission_interval)
        return;
    // Admits at most one customer per interval. Empty entries, customers who already have a unit
    // and those booked at another firm are dropped, and the next in line is tried at once.
    while (waiting_count() > 0) {
        Customer* c = get_waiting_customer(1);
        waiting->remove(1);
        if (!c || unit_array.get(c->unit))
            continue;
        if (c->booked_firm != number)
            continue;
        if (c->enter_firm(number)) {
            // The whole party is counted, not just the customer who led it in.
            const int32_t persons = c->person_count();
            guests_today_count += persons;
            guests_this_month = static_cast<uint16_t>(guests_this_month + persons);
            break;
        }
        // Refused entry ends the stay; the customer has already left the queue and is not tried
        // again.
        c->reset_stay();
    }
    // Stamped even when nobody got in, so the next attempt also waits out the interval.
    last_admission = game_sys.total_game_time;
}

// ---- statistics and counters

void Firm::record_daily_stats()
{
    // The index is clamped so that a bad value cannot write outside the ring.
    const int32_t i = std::clamp<int32_t>(ring_index, 0, ring_days - 1);
    int16_t* e = daily_stats[i];
    // The slot still holds the counts of a full round ago, and the loop below adds to it, so it
    // must start at zero.
    std::fill(e, e + 4, int16_t{0});
    for (int32_t n = layout_count(); n >= 1; --n) {
        const Layout* l = get_layout(n);
        if (!l || l->kind != Layout::guest_room)
            continue;
        int32_t c[4] = {};
        l->booking_counts(0, c[0], c[1], c[2], c[3]);
        for (int k = 0; k < 4; ++k)
            e[k] = static_cast<int16_t>(e[k] + c[k]);
    }
    // The index now names the slot to be written next; the newest record lies one before it.
    ring_index = static_cast<int16_t>((i + 1) % ring_days);
}

// A negative offset reads the recorded past, zero or more asks the layouts for their bookings now.
// For a firm outside the player's group all four counts stay 0.
void Firm::get_daily_stats(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t offset) const
{
    a = b = c = d = 0;
    const Group* g = group_list.get(group);
    if (!g || g->number != group_list.player_group_number)
        return;
    if (offset < 0) {
        // The remainder of a negative number can be negative in C++, hence the second addition.
        // With ring_index 0 and offset -1 this gives ring_days - 1, the newest record.
        const int32_t i = ((ring_index + offset) % ring_days + ring_days) % ring_days;
        a = daily_stats[i][0], b = daily_stats[i][1], c = daily_stats[i][2], d = daily_stats[i][3];
        return;
    }
    for (int32_t n = layout_count(); n >= 1; --n) {
        const Layout* l = get_layout(n);
        if (!l || l->kind != Layout::guest_room)
            continue;
        int32_t e[4] = {};
        l->booking_counts(offset, e[0], e[1], e[2], e[3]);
        a += e[0], b += e[1], c += e[2], d += e[3];
    }
}

int32_t Firm::guests_30_days() const
{
    // In the first 30 days of the game this month's count is used alone.
    if (game_clock.day - game_clock.first_day < 30)
        return guests_this_month;
    const int32_t d = std::min(game_clock.month_day, 30);
    // Last month counts in proportion to the days still missing from 30. On day 10, with 60 guests
    // last month and 25 this month, it is 60 * 20 / 30 + 25 = 65. From day 30 on last month adds
    // nothing.
    return guests_last_month * (30 - d) / 30 + guests_this_month;
}

// Counts parties rather than persons: members with a lead are left out, and so are guests whose
// home is another firm.
int32_t Firm::count_staying_guests() const
{
    int32_t n = 0;
    for (int32_t i = 1; i <= unit_count(); ++i) {
        const Unit* u = get_unit(i);
        const Customer* c = is_guest(u) ? u->get_customer() : nullptr;
        if (c && !c->lead_customer() && u->home_firm == number)
            ++n;
    }
    return n;
}

// The counterpart for members who follow a lead. Unlike count_staying_guests it does not ask which
// firm is their home.
int32_t Firm::count_member_guests() const
{
    int32_t n = 0;
    for (int32_t i = 1; i <= unit_count(); ++i) {
        const Unit* u = get_unit(i);
        const Customer* c = is_guest(u) ? u->get_customer() : nullptr;
        if (c && c->lead_customer())
            ++n;
    }
    return n;
}

// ---- the month end

void Firm::month_end()
{
    // Copied before the clearing below, or last month would be lost; the same order holds for the
    // layouts' figures and the guest counts.
    std::memcpy(last_month, this_month, sizeof this_month);
    std::fill(std::begin(this_month), std::end(this_month), 0.0f);
    for (int32_t n = layout_count(); n >= 1; --n) {
        Layout* l = get_layout(n);
        if (!l)
            continue;
        l->revenue_last_month = l->revenue_month;
        l->costs_last_month = l->costs_month;
        l->revenue_month = l->costs_month = 0.0f;
        for (int32_t k = l->room_count(); k >= 1; --k)
            if (Room* r = l->get_room(k))
                r->roll_statistics();
    }
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            roll_upkeep(*f);
    for (int32_t n = outdoor_floor_count(); n >= 1; --n) {
        Floor* f = get_outdoor_floor(n);
        if (!f)
            continue;
        roll_upkeep(*f);
        if (Pool* p = pool_sys.get(f->pool); p && p->usage)
            p->usage->new_month();
    }
    // The slot of the clock's current month starts again at zero, dropping what it held before.
    const int32_t s = std::clamp(game_clock.month_mod12, 0, months - 1);
    net_by_month[s] = income_by_month[s] = expense_by_month[s] = 0.0f;
    guests_last_month = guests_this_month;
    guests_this_month = 0;
}

// ---- opening and closing

int32_t Firm::activate()
{
    if (is_open())
        return 0;
    // Set before the layouts and floors are told, so whatever they do in on_firm_opened already
    // sees the new state.
    state = state_open;
    for (int32_t n = layout_count(); n >= 1; --n)
        if (Layout* l = get_layout(n))
            l->on_firm_opened();
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            f->on_firm_opened();
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (Floor* f = get_outdoor_floor(n))
            f->on_firm_opened();
    if (Item* door = item_array.get(lobby_door))
        door->refresh_attachments();
    return 1;
}

int32_t Firm::close_down()
{
    if (!is_open())
        return 0;
    // The guests leave before the layouts and floors hear of the closing. Passing 0 ends their
    // stays instead of keeping them.
    const int32_t r = send_guests_away(0);
    if (r == 1)
        state = state_closed;
    for (int32_t n = layout_count(); n >= 1; --n)
        if (Layout* l = get_layout(n))
            l->on_firm_closed();
    for (int32_t n = floor_count(); n >= 1; --n) {
        if (Floor* f = get_floor(n)) {
            f->on_firm_closed();
            f->daily_process();
        }
    }
    for (int32_t n = outdoor_floor_count(); n >= 1; --n) {
        if (Floor* f = get_outdoor_floor(n)) {
            f->on_firm_closed();
            f->daily_process();
        }
    }
    if (Item* door = item_array.get(lobby_door))
        door->refresh_attachments();
    return r;
}

// Acts on guests, not staff: with warp set, each guest lodging in this firm who holds an existing
// room is put into it. With 0 nothing happens.
void Firm::check_staff(int32_t warp)
{
    if (!warp)
        return;
    for (int32_t n = unit_count(); n >= 1; --n) {
        Unit* u = get_unit(n);
        auto* g = is_guest(u) ? dynamic_cast<UnitGuest*>(u) : nullptr;
        if (g && g->home_firm == number && room_list.get(g->block.room))
            g->warp_to_room();
    }
}

// Returns 1 when every guest handled was sent away and the firm was then tidied, 0 when one could
// not be. A nonzero keep is passed on, so the guests' stays are left standing.
int32_t Firm::send_guests_away(int32_t keep)
{
    bool all = true;
    for (int32_t n = unit_count(); n >= 1; --n) {
        Unit* u = get_unit(n);
        if (!is_guest(u))
            continue;
        Firm* handler = this;
        // A visitor who lodges elsewhere is first warped to its own room; a result above 1 leaves
        // it at that. Otherwise its own firm sends it away, so the bill names that firm. If no
        // such firm exists, this one does it.
        if (u->home_firm != number) {
            if (Firm* lodging = firm_list.get(u->home_firm)) {
                auto* g = dynamic_cast<UnitGuest*>(u);
                if (g && g->warp_to_room() > 1)
                    continue;
                handler = lodging;
            }
        }
        if (handler->send_guest_away(u->unit_number, keep) != 1)
            all = false;
        // The unit list can shrink by more than the unit just sent, so the index is pulled back to
        // the new count.
        n = std::min(n, unit_count() + 1);
    }
    if (!all)
        return 0;
    // Reached only when all guests were sent: the lights go on in built rooms and the served areas
    // are reset.
    for (int32_t n = layout_count(); n >= 1; --n) {
        Layout* l = get_layout(n);
        for (int32_t k = l ? l->room_count() : 0; k >= 1; --k) {
            Room* r = l->get_room(k);
            if (!r)
                continue;
            if (r->built == 1)
                r->set_lights(true);
            for (int32_t a = r->area_count(); a >= 1; --a)
                if (RoomArea* ra = r->get_area(a); ra && ra->kind == RoomArea::kind_served)
                    ra->reset_items();
        }
    }
    // Staff are found through the global list by their firm, so members are reached even where
    // they are not among the units of this firm.
    for (int32_t n = staff_list.count(); n >= 1; --n) {
        const Staff* s = staff_list.get(n);
        Unit* u = s && s->firm == number ? unit_array.get(s->unit) : nullptr;
        if (!u)
            continue;
        // Their hands are emptied, then reservations, orders and actions ended and both needs set
        // to 0, so no member goes on serving a guest who has left.
        for (int32_t h = 0; h < 3; ++h)
            if (UnitHand::is_busy(*u, h))
                UnitHand::drop(*u, h);
        if (u->reserved_spot_check())
            u->release_reserved_item();
        if (u->order_queue && u->order_queue->can_interrupt(*u))
            u->order_queue->end_current(*u);
        u->end_all_actions();
        u->set_need(0, 0);
        u->set_need(1, 0);
    }
    return 1;
}

// Removes one guest's unit and settles its stay. Returns 0 without touching anything when the unit
// or its customer does not exist. With keep set, the stay, its room and its booking remain and
// only the unit goes.
int32_t Firm::send_guest_away(int32_t unit, int32_t keep)
{
    Unit* u = unit_array.get(unit);
    Customer* c = u ? u->get_customer() : nullptr;
    if (!c)
        return 0;
    auto* g = dynamic_cast<UnitGuest*>(u);
    Layout* booked = layout_list.get(c->booked_layout);
    if (c->lead_customer()) {
        // A member goes with its lead; its stay is the lead's.
    } else if (!booked) {
        // Without a booked layout there is neither a room to bill nor nights to cancel.
        c->reset_stay();
    } else {
        Room* room = g ? room_list.get(g->block.room) : nullptr;
        if (!keep && room) {
            // The price factor is cut to a whole number before it is added to the nights, and a
            // sum below 1 counts as no nights; extra charges are still billed then.
            int32_t nights = c->nights_stayed() + static_cast<int32_t>(c->price_factor(1, 0));
            if (nights < 1)
                nights = 0;
            if (bills_at_departure(*this)) {
                // Three nights at 80 with 25 of extra charges come to 265; a fraction would be cut
                // off.
                const auto bill = static_cast<int32_t>(static_cast<float>(
                    static_cast<int64_t>(nights) * c->night_price + c->extra_charges));
                // The guest pays the firm for its room; its money counts what it paid.
                u->add_money(bill, number, room->number, 0);
            }
        }
        if (keep) {
            if (Item* target = item_array.get(u->target_item))
                target->itempick_clear_first_two();
        } else {
            if (room) {
                // A room is only ever looked up through g, so g is not null here. Billing comes
                // first, because it needs the room's number and the guest's place in it.
                room->clear_occupancy();
                g->block.admitted = 0;
                g->block.room = 0;
                u->home_firm = 0;
            }
            if (c->nights > 0 && c->first_day > 0) {
                const int32_t o = game_clock.minute > 720.0f && g && g->block.admitted ? 1 : 0;
                // Leaving after noon of the last night's day would cancel
                // minus one night (as a byte, 255): only nights left are.
                const int32_t left = c->nights - (game_clock.day - c->first_day + o);
                // A guest who goes before the first day would have more nights left than were
                // booked: 3 nights from day 10, left on day 8, gives 5. The cap keeps it at 3.
                if (left > 0)
                    booked->cancel_booking(o, std::min<int32_t>(left, c->nights));
            }
            c->reset_stay();
        }
    }
    // The customer outlives its unit. With the link cleared, serve_waiting does not take it for a
    // customer who is already inside.
    c->unit = 0;
    u->finish_action(0);
    // Comes last, as u and g must not be used afterwards.
    delete_unit(unit);
    return 1;
}
