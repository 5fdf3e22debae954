#include "Month.h"

#include "CheckOut.h"
#include "Road.h"
#include "RoadRestaurant.h"

#include "activities/ActivityTypes.h"
#include "en/GameClock.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Town.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace play::month {

namespace {

const road::Cells restaurant_cells{2, 5, 15, 14};
const int32_t desk_x = 18, desk_y = 8, cashier_x = 18, cashier_y = 13;

// The kinds of deed the watch counts, in the order of a stay.
const char* const deeds[] = {"booked",       "arrived",     "checked in",    "at the desk",
                             "in bed",       "at a meal",   "paid a meal",   "an opinion",
                             "checking out", "checked out", "paid the bill", "left"};

std::string stay_of(const Customer& c)
{
    return std::to_string(c.number) + "/" + std::to_string(c.first_day);
}

} // namespace

Script build_inn(Player& p)
{
    PLAY(road::new_inn(p, "The Long Stay"));
    PLAY(road::furnish_hotel(p));
    // The clerk is hired once the cashier's desk stands beside the front
    // desk: the window counts its own desk's clerks.
    PLAY(checkout::desk_in_role(p, cashier_x, cashier_y, 2));
    PLAY(road::hire_clerk(p, desk_x, desk_y));
    PLAY(road::restaurant(p, restaurant_cells));
    const RoomKind2* r = road::inn_restaurant();
    PLAY_REQUIRE(r, "the restaurant stands");
    PLAY(road::fill_menu_card(p, *r));
    PLAY(road::hire_server(p, *r));
    Floor* f = viewed_floor();
    const Room* guest_room = f ? road::room_at(*f, 6, 23) : nullptr;
    PLAY_REQUIRE(guest_room && guest_room->layout_of(), "the first guest room");
    const int32_t rate = guest_room->layout_of()->price;
    PLAY(road::raise_rate(p, *guest_room, 1));
    PLAY_REQUIRE(guest_room->layout_of()->price > rate, "the rate raised from " << rate);
    p.note("the first guest room's rate " + std::to_string(guest_room->layout_of()->price));
    PLAY(road::open_hotel(p));
}

size_t Ledger::count(const std::string& what) const
{
    const auto it = seen.find(what);
    return it == seen.end() ? 0 : it->second.size();
}

std::string Ledger::figures() const
{
    std::string s = std::to_string(days) + " days:";
    for (const char* d : deeds)
        s += std::string(" ") + d + " " + std::to_string(count(d)) + ",";
    return s + " paid " + std::to_string(paid) + ", the company's income since the opening " +
           std::to_string(int64_t(company_income() - income_at_start));
}

Ledger Ledger::read(const std::string& file)
{
    Ledger l;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string key = line.substr(0, tab), value = line.substr(tab + 1);
        if (key == "paid")
            l.paid = std::stoll(value);
        else if (key == "income")
            l.income_at_start = std::stof(value), l.started = true;
        else if (key == "days")
            l.days = std::stoi(value);
        else
            l.seen[key].insert(value);
    }
    return l;
}

bool Ledger::write(const std::string& file) const
{
    std::ofstream out(file, std::ios::trunc);
    out << "paid\t" << paid << "\nincome\t" << income_at_start << "\ndays\t" << days << "\n";
    for (const auto& [what, keys] : seen)
        for (const std::string& k : keys)
            out << what << "\t" << k << "\n";
    return bool(out);
}

float company_income()
{
    const Group* g = group_list.get(group_list.player_group_number);
    return g ? g->this_year[0] : 0.0f;
}

void Watch::look()
{
    const Firm* inn = road::player_inn();
    const Town* t = town_array.current_town();
    if (!inn || !t)
        return;
    if (!ledger_.started) {
        ledger_.income_at_start = company_income();
        ledger_.started = true;
    }
    auto& seen = ledger_.seen;
    for (int32_t n = 1; n <= t->customers.count(); ++n) {
        const Customer* c = t->customers.get(n);
        if (!c || c->leader)
            continue;
        if (c->booked_firm == inn->number)
            seen["booked"].insert(stay_of(*c));
        // The firm lodges a party that checks in at the desk, or one it
        // takes in while nobody looks (out of the view, as a figure only).
        if (c->lodging_firm == inn->number)
            seen["checked in"].insert(stay_of(*c));
    }
    std::set<int32_t> here;
    for (int32_t n = 1; n <= unit_array.count(); ++n) {
        const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(n));
        // The inn's own guests, and those who came from outside to eat.
        if (!g || (g->home_firm != inn->number && g->firm != inn->number && !guests_.count(n)))
            continue;
        here.insert(n);
        const bool first_look = !guests_.count(n);
        Guest& was = guests_[n];
        if (first_look)
            was.money = g->money; // paid before the watch began
        const Customer* c = g->get_customer();
        if (c && was.stay.empty())
            was.stay = std::to_string(n) + "@" + stay_of(*c);
        const std::string& who = was.stay;
        if (who.empty())
            continue;
        if (c && c->booked_firm == inn->number && g->firm == inn->number)
            seen["arrived"].insert(stay_of(*c));
        if (g->action.kind == ACT_GO_TO_BED && g->block.room != 0 &&
            g->room_at_position() == g->block.room)
            seen["in bed"].insert(who);
        const bool eating = g->has_action(ACT_RESTAURANT_MEAL);
        if (eating)
            seen["at a meal"].insert(who);
        if (g->opinions && g->opinions->count() > 0)
            seen["an opinion"].insert(who);
        if (g->action.kind == ACT_CHECK_OUT)
            seen["checking out"].insert(who);
        was.rise = g->money - was.money;
        if (was.rise > 0) {
            ledger_.paid += was.rise;
            if (eating || was.eating)
                seen["paid a meal"].insert(who);
        }
        was.money = g->money;
        was.eating = eating;
    }
    // A party no longer lodged has checked out; it paid its bill when the
    // rooms took a night's price at least as its stay ended.
    // What the inn's rooms but the restaurant took since the last look:
    // the bills paid at check-out.
    float rooms_income = 0.0f;
    const RoomKind2* restaurant = road::inn_restaurant();
    for (int32_t n = 1; n <= room_list.count(); ++n) {
        const Room* r = room_list.get(n);
        const Floor* f = r ? floor_list.get(r->floor) : nullptr;
        if (f && f->firm == inn->number && r != restaurant)
            rooms_income += r->month_stats[Room::stat_income];
    }
    const float bills = looked_ ? rooms_income - rooms_income_ : 0.0f;
    rooms_income_ = rooms_income;
    for (auto it = lodged_.begin(); it != lodged_.end();) {
        const Customer* c = t->customers.get(it->first);
        if (c && c->lodging_firm == inn->number && stay_of(*c) == it->second.stay) {
            ++it;
            continue;
        }
        seen["checked out"].insert(it->second.stay);
        if (bills > 0.0f && bills >= float(it->second.night_price))
            seen["paid the bill"].insert(it->second.stay);
        leaving_[it->second.unit] = it->second.stay;
        it = lodged_.erase(it);
    }
    // A party that walks in is lodged once its lead has been served at a
    // reception desk; one that the firm takes in out of the view has no
    // figures in the inn.
    for (int32_t n = 1; n <= t->customers.count(); ++n) {
        const Customer* c = t->customers.get(n);
        if (!c || c->leader || c->lodging_firm != inn->number || lodged_.count(n))
            continue;
        lodged_[n] = {stay_of(*c), c->unit, c->night_price};
        const auto* lead = dynamic_cast<const UnitGuest*>(unit_array.get(c->unit));
        if (looked_ && lead && lead->firm == inn->number)
            seen["at the desk"].insert(stay_of(*c));
    }
    looked_ = true;
    for (auto it = guests_.begin(); it != guests_.end();)
        it = here.count(it->first) ? std::next(it) : guests_.erase(it);
    for (auto it = leaving_.begin(); it != leaving_.end();) {
        if (here.count(it->first)) {
            ++it;
            continue;
        }
        seen["left"].insert(it->second);
        it = leaving_.erase(it);
    }
}

Script run_days(Player& p, int days, Watch& w)
{
    const int32_t end = game_clock.day + days;
    const auto start = std::chrono::steady_clock::now();
    const int first_frame = p.frame;
    w.look();
    PLAY(road::run_until(
        p,
        [&] {
            w.look();
            return game_clock.day >= end;
        },
        days, std::to_string(days) + " days at the fastest speed"));
    PLAY(road::stop_time(p));
    // What the machine took, for whoever keeps the suite within its time.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    char line[120];
    std::snprintf(line, sizeof line, "%.1f s of the machine a game day, %d frames a day",
                  took.count() / days, (p.frame - first_frame) / days);
    p.note(line);
}

} // namespace play::month
