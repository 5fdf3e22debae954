/*
 * Drives the game's own windows through the player to give a desk its role and to run the clock,
 * and reads the outcome from the game's lists of customers, units and items. The departure watch
 * compares each call with what it stored on the call before, so it has to run on every frame of a
 * wait, usually from inside the wait's condition. What it gathers adds up over several waits as
 * long as the same object is passed on.
 */
#include "CheckOut.h"

#include "Road.h"
#include "RoadRestaurant.h"
#include "activities/ActivityTypes.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "grounds/Town.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <set>

namespace play::checkout {

namespace {

// Compared with a desk's desk_mode, and the same number that desk_in_role takes as its role.
constexpr int32_t cashier = 2;

} // namespace

// Roles count from 1 and the list's rows from 0, so role 2 clicks row 1.
Script desk_in_role(Player& p, int32_t x, int32_t y, int32_t role)
{
    PLAY(road::front_desk(p, x, y));
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    const ItemFrontDesk* desk = road::desk_at(*f, x, y);
    PLAY_REQUIRE(desk, "the desk placed at " << x << ", " << y);
    // The build mode's menu put away: a double click opens what it hits.
    if (shown_control("ItemMenu"))
        PLAY(p.click("ItemButton"));
    int32_t sx = 0, sy = 0;
    // Half a cell is added to aim at the cell's middle rather than its corner.
    PLAY_REQUIRE(screen_of_cell(*f, float(x) + 0.5f, float(y) + 0.5f, sx, sy),
                 "the desk's cell on the screen");
    PLAY(p.hover_world(sx, sy));
    PLAY(p.click_world(sx, sy, 0, 2));
    PLAY(p.wait_for([] { return shown("ItemDetailFrontDeskTab"); }, 10, "the desk's window"));
    PLAY(p.click("ItemDetailFrontDeskFComboBoxB"));
    PLAY(p.wait_for([] { return !shown_named("ItemDetailFrontDeskFComboBoxR").empty(); }, 10,
                    "the desk's roles"));
    PLAY(p.click_nth("ItemDetailFrontDeskFComboBoxR", size_t(role - 1)));
    // Waits for the desk itself to change, not just the window, before closing it.
    PLAY(p.wait_for([desk, role] { return desk->desk_mode == role; }, 10,
                    "the desk in role " + std::to_string(role)));
    PLAY(p.click("ItemDetailCloseButton"));
    PLAY(p.wait_for([] { return !shown("ItemDetailFrontDeskTab"); }, 10,
                    "the desk's window closed"));
    p.note("the desk at " + std::to_string(x) + ", " + std::to_string(y) + " in role " +
           std::to_string(role));
}

Script run_fast_until(Player& p, std::function<bool()> done, int max_frames, std::string what)
{
    PLAY(p.click("TopMenuFast1SpeedButton"));
    PLAY(p.wait_for(done, max_frames, what));
    PLAY(p.click("TopMenuNormalSpeedButton"));
    PLAY(p.wait_for([] { return game_sys.speed == 1.0f; }, 10, "the normal speed back"));
}

// A party with first day 10 and 2 nights ends on day 12; on day 12 it still counts before minute
// 1080 (18:00) and is passed over afterwards.
int32_t next_stay_end()
{
    const Firm* inn = road::player_inn();
    const Town* t = town_array.current_town();
    int32_t first = 0;
    for (int32_t n = 1; inn && t && n <= t->customers.count(); ++n) {
        const Customer* c = t->customers.get(n);
        if (c && !c->leader && c->lodging_firm == inn->number && c->nights > 0) {
            const int32_t end = c->first_day + c->nights;
            const bool to_come =
                end > game_clock.day || (end == game_clock.day && game_clock.minute < 1080.0f);
            if (to_come)
                first = first == 0 ? end : std::min(first, end);
        }
    }
    return first;
}

void Departures::watch()
{
    const Firm* inn = road::player_inn();
    const Group* grp = group_list.get(group_list.player_group_number);
    if (!inn || !grp)
        return;
    // Taken before cash is overwritten; the first call has nothing to compare with and reports no
    // rise.
    const float cash_rise = started_ ? grp->cash - cash : 0.0f;
    cash = grp->cash;
    started_ = true;
    if (const Town* t = town_array.current_town())
        for (int32_t n = 1; n <= t->customers.count(); ++n) {
            const Customer* c = t->customers.get(n);
            if (!c || c->leader)
                continue;
            // Keyed by customer number, so a customer seen on many frames counts once.
            if (c->booked_firm == inn->number)
                booked_[n] = true;
            if (c->lodging_firm == inn->number)
                lodged_[n] = true;
        }
    bookings = int32_t(booked_.size());
    arrivals = int32_t(lodged_.size());
    std::set<int32_t> here;
    checking_out_now = 0;
    int32_t paid_in_frame = 0;
    std::vector<int> paid_now;
    for (int32_t n = 1; n <= unit_array.count(); ++n) {
        const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(n));
        // A guest already tracked is followed even after its home firm changes, so its payment and
        // leaving are still seen.
        if (!g || (g->home_firm != inn->number && !guests_.count(n)))
            continue;
        here.insert(n);
        Seen& s = guests_[n];
        // Refreshed only while the customer is lodged here; afterwards the last bill stands. Three
        // nights at 40 with 10 extra make 130.
        if (const Customer* c = g->get_customer(); c && c->lodging_firm == inn->number) {
            s.lead = !c->leader;
            s.bill = c->nights * c->night_price + c->extra_charges;
        }
        const bool now = g->action.kind == ACT_CHECK_OUT;
        // Tested before the flag is set below, which then stays set, so each tracked guest counts
        // once.
        if (now && !s.checking_out)
            ++checking_out;
        checking_out_now += now;
        s.checking_out = s.checking_out || now;
        if (now)
            if (const auto* d = dynamic_cast<const ItemFrontDesk*>(item_array.get(g->desk_item)))
                s.at_cashier = s.at_cashier || d->desk_mode == cashier;
        // Growth in the guest's money figure is taken as a payment: from 0 to 130 is 130 paid.
        // Only a lead's first payment during check-out gets an entry, kept by index because the
        // vector may move as it grows.
        if (g->money > s.money) {
            paid_in_frame += g->money - s.money;
            if (s.checking_out && s.lead && s.paid < 0) {
                s.paid = int(paid.size());
                paid.push_back({n, g->money - s.money, s.bill, 0.0f, 0, s.at_cashier, false});
                paid_now.push_back(s.paid);
            }
        }
        s.money = g->money;
    }
    // Filled in after the loop, when the frame's total is complete: payments of 130 and 70 give
    // both entries 200.
    for (int k : paid_now) {
        paid[size_t(k)].cash_rise = cash_rise;
        paid[size_t(k)].paid_in_frame = paid_in_frame;
    }
    // Tracked guests not met in this pass have left. Erasing them lets a reused unit number start
    // afresh.
    for (auto it = guests_.begin(); it != guests_.end();) {
        if (here.count(it->first)) {
            ++it;
            continue;
        }
        const Seen& s = it->second;
        if (s.paid >= 0) {
            Paid& d = paid[size_t(s.paid)];
            d.at_cashier = s.at_cashier;
            d.gone = true;
            gone_after_paying += s.at_cashier;
        }
        if (closely && s.lead && !s.checking_out)
            ++gone_without;
        it = guests_.erase(it);
    }
}

// Totals come first, then a clause for each payment; the casts drop fractions of cash.
std::string Departures::figures() const
{
    std::string s = "bookings " + std::to_string(bookings) + ", arrivals " +
                    std::to_string(arrivals) + ", check-outs begun " +
                    std::to_string(checking_out) + ", parties gone after paying at the cashier " +
                    std::to_string(gone_after_paying) +
                    ", lodged leads gone without checking out " + std::to_string(gone_without) +
                    ", cash " + std::to_string(int64_t(cash));
    for (const Paid& d : paid)
        s += "; guest " + std::to_string(d.unit) + " paid " + std::to_string(d.amount) +
             " (its bill " + std::to_string(d.bill) + ")" +
             (d.at_cashier ? " at the cashier's desk" : " away from the desk") +
             ", the cash rose " + std::to_string(int64_t(d.cash_rise)) + (d.gone ? ", gone" : "");
    return s;
}

} // namespace play::checkout
