/*
 * Handles a guest's stay in a room area from claiming a place to paying for it. Claiming stores
 * the current minute in the guest's action, and paying later sets that minute against the game
 * clock, so a claim has to come before the bill. Price levels also serve as ratings: set against
 * the bounds of the area's kind, they decide which services are asked for. Steps report their
 * result through the guest's action, while the helpers return null, 0 or a negative share when
 * something can't be found.
 */
#include "activities/AreaStays.h"

#include "activities/ActivityFrame.h"
#include "activities/RoomPastimes.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Service.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <cmath>

namespace {

constexpr int32_t table_service = 13;
constexpr int32_t desk_class = 40;
constexpr int32_t day_minutes = 1440;

} // namespace

RoomArea* area_stay_area(const UnitGuest& g, const Room& room)
{
    return room_area_list.get(g.area_at_position(room.number));
}

LayoutArea* area_stay_layout_area(const RoomArea* area)
{
    return area ? layout_area_list.get(area->layout_area) : nullptr;
}

// On false no walk has been ordered, so the caller has to decide what the guest does instead.
bool area_stay_walk_into(UnitGuest& g, const RoomArea& area)
{
    D3DVECTOR at{};
    if (!area.random_free_position(at))
        return false;
    pastime_walk_to(g, at.x, at.y);
    return true;
}

// Meant to run once per party and stay: a party of 4 adds 4 to both counters, and a second call
// would add 4 more and restart the billed time. A guest without a customer counts as one person.
void area_stay_claim(UnitGuest& g, const Room& room, const RoomArea& area)
{
    const Customer* c = g.get_customer();
    const int32_t persons = c ? c->person_count() : 1;
    if (Layout* l = layout_list.get(room.layout))
        l->daily_uses[0] += persons;
    if (LayoutArea* la = area_stay_layout_area(&area))
        la->daily_uses[0] += persons;
    g.opinion_room_small(area.layout_area);
    g.action.start_minute = area_stay_now_minute();
}

uint16_t area_stay_now_minute()
{
    return static_cast<uint16_t>(game_clock.minute);
}

// The range is cut to the positions the item really has, starting at 1. Where places overlap, the
// lowest matching number wins.
int32_t item_spot_at_cell(const Item& it, int32_t cx, int32_t cy, int32_t lo, int32_t hi,
                          int32_t kind)
{
    const int32_t last = hi < it.interact_count() ? hi : it.interact_count();
    for (int32_t n = lo < 1 ? 1 : lo; n <= last; ++n) {
        if (kind != 0 && !it.interaction_has_kind(n, kind))
            continue;
        // Starts as an empty rectangle, with x2 below x1, so no cell matches if the call leaves
        // the values alone.
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        it.interact_rect(n, it.floor, x1, y1, x2, y2);
        if (cx >= x1 && cx <= x2 && cy >= y1 && cy <= y2)
            return n;
    }
    return 0;
}

// On false nothing has been reported, and the caller still has to settle the step for a guest who
// doesn't lead. The light is judged for both.
bool area_stay_desk_step(UnitGuest& g, bool leads)
{
    Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return true;
    }
    g.opinion_room_light(room->layout);
    if (!leads)
        return false;
    const int32_t desk = room->choose_item_of_class(desk_class, 1);
    if (item_array.get(desk)) {
        g.go_use_item(desk, 1, 0);
        activity_report(g, 1);
    } else {
        g.opinion_item_class(desk_class, 0, room->layout);
        activity_report(g, 0);
    }
    return true;
}

// From 1430 to 20 gives -1410, plus 1440 is 30 minutes, which rounds up to 1 hour. 89 minutes give
// 1 and 90 give 2; equal minutes give 0, raised to 1.
int32_t area_stay_hours(int32_t start, int32_t now)
{
    int32_t minutes = now - start;
    if (minutes < 0)
        minutes += day_minutes;
    // A damaged start beyond the day still pays its first hour.
    const auto hours = static_cast<int32_t>(std::floor(static_cast<float>(minutes) / 60.0f + 0.5f));
    return hours < 1 ? 1 : hours;
}

// Bills the area under the guest's cell, so it has to run before the guest walks away. Outside any
// area the price is asked for layout area 0.
void area_stay_pay(UnitGuest& g, Room& room, int32_t factor_kind)
{
    const RoomArea* area = area_stay_area(g, room);
    const int32_t layout_area = area ? area->layout_area : 0;
    const int32_t hours =
        area_stay_hours(g.action.start_minute, static_cast<int32_t>(game_clock.minute));
    const int32_t price = room.meeting_area_price(static_cast<int16_t>(layout_area), hours);
    float factor = 1.0f;
    if (Customer* c = factor_kind != 0 ? g.get_customer() : nullptr)
        factor = c->price_factor(factor_kind, hours);
    // Fractions are cut off, not rounded: a price of 25 at factor 1.5 charges 37. The factor
    // doesn't touch the cost passed on below.
    const auto amount = static_cast<int32_t>(factor * static_cast<float>(price));
    g.add_money(amount, g.firm, room.number, room.meeting_area_cost(layout_area, hours));
}

// Without a room nothing is charged, yet the step still reports 1 so that the stay can end.
void area_stay_pay_step(UnitGuest& g)
{
    if (Room* room = room_list.get(g.room_at_position()))
        area_stay_pay(g, *room, 0);
    activity_report(g, 1);
}

// The -1 keeps a kind without a high bound below every threshold a caller compares with, and
// avoids dividing by 0.
float area_rating_share(const LayoutArea& la)
{
    float low = 0.0f, high = 0.0f;
    area_kind_rating_bounds(la.kind, low, high);
    return high != 0.0f ? layout_area_rating(la) / high : -1.0f;
}

// With bounds 10 and 60, a rating of 45 gives 35 / 50 * 5 = 3.5; the highest k below that is 3, so
// the level is 11. A ratio of exactly 1 or less gives 0, and more than 4 gives 12.
int32_t area_service_level(float rating, float low, float high)
{
    if (!(high > low))
        return 0;
    const float ratio = (rating - low) / (high - low) * 5.0f;
    for (int32_t k = 4; k >= 1; --k)
        if (ratio > static_cast<float>(k))
            return 8 + k;
    return 0;
}

int32_t area_service_level(const LayoutArea& la)
{
    float low = 0.0f, high = 0.0f;
    area_kind_rating_bounds(la.kind, low, high);
    return area_service_level(layout_area_rating(la), low, high);
}

// An unknown firm, a missing record and a closed service all end in the same opinion; only an open
// service is charged.
void area_ask_service(UnitGuest& g, int32_t firm, int32_t n, int32_t layout_area, int32_t layout)
{
    const Firm* f = firm_list.get(firm);
    Service* s = f ? f->get_service(n) : nullptr;
    if (s && s->is_open())
        s->charge_use();
    else
        g.add_opinion15(n, layout_area, layout);
}

void area_ask_table_service(UnitGuest& g, const Room& room, int32_t layout_area)
{
    const LayoutArea* la = layout_area_list.get(layout_area);
    const float share = la ? area_rating_share(*la) : -1.0f;
    // A share of 0.7 or more asks without a draw, and 0.5 asks on one draw in two. An unknown
    // layout area has share -1 and asks for nothing.
    if (share >= 0.7f || (share >= 0.3f && misc.random(2) == 1))
        area_ask_service(g, g.firm, table_service, layout_area, room.layout);
}

float layout_area_rating(const LayoutArea& la)
{
    return static_cast<float>(la.price);
}

// Both outputs are always written, so callers can rely on them. Bounds of 0 then lead to level 0
// and share -1.
void area_kind_rating_bounds(int32_t kind, float& low, float& high)
{
    const RoomRow* row = room_res.row(kind);
    low = row ? static_cast<float>(row->min_price) : 0.0f;
    high = row ? static_cast<float>(row->max_price) : 0.0f;
}
