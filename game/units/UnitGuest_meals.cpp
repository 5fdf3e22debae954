// The guest's meal period and ordered dishes, and the offer to move its
// party to a better guest room for an extra price: whether it may be made,
// whether a layout can take the party, the guest's answer and the move.
#include "units/UnitGuest.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/CustomerChoices.h"
#include "units/UnitArray.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <algorithm>

namespace {

constexpr int32_t kind_guest_room = 1;
constexpr float noon = 720.0f;

// The party's leading customer: the leader's, or the guest's own.
Customer* leading_customer(const UnitGuest& g)
{
    Customer* c = g.get_customer();
    if (!c)
        return nullptr;
    Customer* lead = c->lead_customer();
    return lead ? lead : c;
}

UnitGuest* guest_of(const Customer* c)
{
    return c ? dynamic_cast<UnitGuest*>(unit_array.get(c->unit)) : nullptr;
}

// The nights left of the stay from today.
int32_t nights_left(const Customer& c)
{
    return c.first_day + c.nights - game_clock.day;
}

} // namespace

int32_t UnitGuest::meal_period()
{
    const float m = game_clock.minute;
    if (m >= 360.0f && m <= 720.0f)
        return 0;
    if (m > 720.0f && m <= 840.0f)
        return 1;
    if (m > 840.0f && m <= 1080.0f)
        return 2;
    if (m > 1080.0f && m <= 1320.0f)
        return 3;
    return 4;
}

void UnitGuest::clear_dishes()
{
    for (int32_t i = 0; i < 6; ++i)
        block.dishes[i] = GuestDish{0, 0.0f};
}

float UnitGuest::dish_price_total() const
{
    float sum = 0.0f;
    for (int32_t i = 0; i < 6; ++i)
        sum += block.dishes[i].price;
    return sum;
}

int32_t UnitGuest::check_move_layout(int32_t layout) const
{
    const Customer* c = leading_customer(*this);
    const UnitGuest* g = guest_of(c);
    if (!g)
        return -6;
    const Layout* l = layout_list.get(layout);
    if (!l || l->room_count() == 0)
        return -1;
    const Layout* now = g->booked_layout();
    if (now && l->guest_room_score() <= now->guest_room_score())
        return -2;
    if (!customer_check_layout(*c, layout))
        return -3;
    bool free_room = false;
    for (int32_t n = 1; n <= l->room_count() && !free_room; ++n)
        if (const Room* r = l->get_room(n); r && !r->occupied)
            free_room = true;
    if (!free_room)
        return -4;
    const int32_t left = nights_left(*c);
    if (!l->can_book(0, static_cast<int8_t>(std::clamp(left, -128, 127)), 1))
        return -5;
    return 1;
}

int32_t UnitGuest::can_offer_room_change() const
{
    const Customer* c = leading_customer(*this);
    const UnitGuest* g = guest_of(c);
    if (!g)
        return 0;
    const Room* booked = room_list.get(g->block.room);
    const Layout* now = booked ? layout_list.get(booked->layout) : nullptr;
    if (!now || g->room_at_position() != booked->number || game_clock.minute <= 480.0f ||
        game_clock.day >= c->first_day + c->nights || g->has_action(18))
        return 0;
    for (int32_t n = 0; n < g->companion_count(); ++n)
        if (const UnitGuest* m = g->party_member(n); m && m->has_action(18))
            return 0;
    const Firm* f = home();
    if (!f)
        return 0;
    for (int32_t n = f->layout_count(); n >= 1; --n) {
        const Layout* l = f->get_layout(n);
        if (l && l != now && l->kind == kind_guest_room && l->room_count() > 0 &&
            check_move_layout(l->number) == 1)
            return 1;
    }
    return 0;
}

int32_t UnitGuest::accepts_room_change(int32_t room, float price) const
{
    const Room* r = room_list.get(room);
    const Layout* to = r ? layout_list.get(r->layout) : nullptr;
    if (!to || check_move_layout(to->number) != 1 || r->occupied)
        return 0;
    const UnitGuest* g = guest_of(leading_customer(*this));
    const Layout* now = g ? g->booked_layout() : nullptr;
    const float gain = to->rating - (now ? now->rating : 0.0f);
    if (gain > 0.0f)
        return block.satisfaction >= price * 100.0f / gain ? 1 : 0;
    return price < 1.0f && block.satisfaction >= 50.0f ? 1 : 0;
}

namespace {

// The guest's orders start again and its actions end; it belongs to the
// room from now on.
void take_room(UnitGuest& g, Customer& c, const Room& r)
{
    if (g.order_queue)
        g.order_queue->end_current(g);
    g.end_all_actions();
    c.booked_layout = r.layout;
    g.block.room = r.number;
}

} // namespace

int32_t UnitGuest::move_to_room(int32_t room, float price)
{
    Customer* c = leading_customer(*this);
    UnitGuest* g = guest_of(c);
    Room* r = room_list.get(room);
    if (!g || !r)
        return 0;
    Room* old_room = room_list.get(g->block.room);
    Layout* old_layout = old_room ? layout_list.get(old_room->layout) : nullptr;
    Layout* new_layout = layout_list.get(r->layout);
    const float old_rating = old_layout ? old_layout->rating : 0.0f;
    take_room(*g, *c, *r);
    const int32_t n = nights_left(*c);
    c->extra_charges += static_cast<int32_t>(price * static_cast<float>(n + 1));
    for (int32_t i = 0; i < g->companion_count(); ++i)
        if (Customer* mc = c->member(i))
            if (UnitGuest* m = guest_of(mc))
                take_room(*m, *mc, *r);
    const bool after_noon = game_clock.minute >= noon;
    if (old_layout) {
        if (after_noon)
            old_layout->cancel_booking(1, n - 1);
        else
            old_layout->cancel_booking(0, n);
    }
    if (new_layout) {
        new_layout->book(0, n);
        if (after_noon)
            new_layout->check_in();
    }
    if (old_room) {
        old_room->occupied = 0;
        old_room->guest_unit = 0;
        old_room->customer = 0;
    }
    r->occupied = 1;
    r->guest_unit = g->unit_number;
    r->customer = c->number;
    g->start_action(3, r->number, 0);
    for (int32_t i = 0; i < g->companion_count(); ++i)
        if (UnitGuest* m = g->party_member(i))
            m->start_action(3, r->number, 0);
    const float gain = (new_layout ? new_layout->rating : 0.0f) - old_rating;
    const int32_t extra = misc.random(5);
    const float mood = gain > 0.0f ? (100.0f - price * 100.0f / gain) / 5.0f + extra + 1
                                   : static_cast<float>(extra + 1);
    g->adjust_mood(17, mood, 1);
    for (int32_t i = 0; i < g->companion_count(); ++i)
        if (UnitGuest* m = g->party_member(i))
            m->adjust_mood(17, mood, 1);
    return 1;
}
