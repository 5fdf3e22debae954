// The guest's meal period and ordered dishes, and the offer to move its
// party to a better guest room for an extra price: whether it may be made,
// whether a layout can take the party, the guest's answer and the move.
#include "units/UnitGuest.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/Opinion.h"
#include "flow/Game.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "tables/FoodTables.h"
#include "units/CustomerChoices.h"
#include "units/UnitArray.h"

#include "en/GameClock.h"
#include "ilib/Dynarr.h"
#include "ilib/Misc.h"

#include <algorithm>

namespace {

constexpr int32_t kind_guest_room = 1;
constexpr int32_t no_menu = 5;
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
        g.order_queue->start_current(g);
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
    g->go_to_carry_item_spot();
    g->start_action(3, r->number, 0);
    for (int32_t i = 0; i < g->companion_count(); ++i)
        if (UnitGuest* m = g->party_member(i))
            m->start_action(3, r->number, 0);
    const float gain = (new_layout ? new_layout->rating : 0.0f) - old_rating;
    const int32_t extra = misc.random(5);
    const float mood = gain > 0.0f ? (100.0f - price * 100.0f / gain) / 5.0f + extra + 1
                                   : static_cast<float>(extra + 1);
    // A better room answers each guest's wish for one: its opinions name
    // the guest's unit.
    g->adjust_mood(17, mood, 1);
    OpinionList::guest_moved(g->unit_number);
    for (int32_t i = 0; i < g->companion_count(); ++i)
        if (UnitGuest* m = g->party_member(i)) {
            m->adjust_mood(17, mood, 1);
            OpinionList::guest_moved(m->unit_number);
        }
    ++game.guests_moved;
    return 1;
}

// ---- dishes

int32_t UnitGuest::choose_dishes(int32_t room, float budget)
{
    auto* r = dynamic_cast<RoomKind2*>(room_list.get(room));
    if (!(budget > 0.0f) || !r)
        return 0;
    if (r->cuisine == no_menu)
        return 1;
    if (r->menu_dish_count() == 0)
        return 0;
    clear_dishes();
    float total = 0.0f;
    bool any = false;
    for (int32_t i = 0; i < 6; ++i) {
        const Dynarr* list = r->menu_list(r->cuisine, i + 1);
        const int32_t e = list ? list->count() : 0;
        for (int32_t t = 0; t < 3 && e > 0; ++t) {
            const int32_t dish =
                *static_cast<const int32_t*>(list->element(misc.random_range(1, e)));
            const float p = r->dish_price(dish);
            if (total + p < budget) {
                block.dishes[i] = GuestDish{dish, p};
                total += p;
                any = true;
                break;
            }
        }
    }
    return any ? 1 : 0;
}

int32_t UnitGuest::random_ordered_dish() const
{
    int32_t ordered[6];
    int32_t n = 0;
    for (const GuestDish& d : block.dishes)
        if (d.food != 0)
            ordered[n++] = d.food;
    return n ? ordered[misc.random(n)] : 0;
}

namespace {

const FoodRow* food_row(int32_t food)
{
    return food >= 1 && food <= food_res.count ? food_res.row(food) : nullptr;
}

} // namespace

int32_t UnitGuest::random_ordered_dish_kind() const
{
    const FoodRow* f = food_row(random_ordered_dish());
    return f ? f->type : 0;
}

float UnitGuest::dish_value_total() const
{
    float sum = 0.0f;
    for (const GuestDish& d : block.dishes) {
        const FoodRow* f = food_row(d.food);
        const int32_t t = f ? f->type : 0;
        if (t >= 1 && t <= 6 && t <= food_type_res.count)
            sum += food_type_res.row(t)->value;
    }
    return sum;
}

int32_t UnitGuest::customer_hourly_target(int32_t) const
{
    // Customers keep no targets by the hour: no markup is asked of one.
    return 0;
}

// ---- item types for a room

namespace {

struct RoomTypeLists
{
    static constexpr int32_t max = 20;
    bool built = false;
    int32_t a[max] = {}, b[max] = {};
    int32_t na = 0, nb = 0;
};

RoomTypeLists& room_type_lists()
{
    static RoomTypeLists lists;
    return lists;
}

} // namespace

void UnitGuest::forget_room_item_types()
{
    room_type_lists() = RoomTypeLists{};
}

int32_t UnitGuest::choose_item_type_for_room(int32_t room)
{
    const Room* r = room_list.get(room);
    if (!r)
        return 0;
    block.chosen_item_type = 0;
    RoomTypeLists& l = room_type_lists();
    if (!l.built) {
        l.built = true;
        for (int32_t n = item_res.count; n >= 1 && (l.na < l.max || l.nb < l.max); --n) {
            const ItemDef* d = item_res.row(n);
            const int32_t t = d ? d->type_id : 0;
            if ((t == 412 || t == 414) && l.na < l.max)
                l.a[l.na++] = n;
            if ((t == 412 || t == 413) && l.nb < l.max)
                l.b[l.nb++] = n;
        }
    }
    const int32_t kind = r->type_code;
    const int32_t* list = kind == 4 ? l.a : kind == 3 ? l.b : nullptr;
    const int32_t count = kind == 4 ? l.na : kind == 3 ? l.nb : 0;
    if (!list || count == 0)
        return 0;
    block.chosen_item_type = list[misc.random(count)];
    return 1;
}

// ---- the bag it carries in

namespace {

constexpr int32_t bag_type = 131;
constexpr int32_t rack_type = 106;

// A random item row of the bag type among the first 20; 0 when none.
int32_t random_bag_row()
{
    int32_t rows[20];
    int32_t n = 0;
    for (int32_t i = 1; i <= item_res.count && n < 20; ++i)
        if (const ItemDef* d = item_res.row(i); d && d->type_id == bag_type)
            rows[n++] = i;
    return n ? rows[misc.random(n)] : 0;
}

bool carries(const UnitGuest& g)
{
    return !g.is_companion();
}

// The booked room of the guest when it is a guest room.
Room* own_guest_room(const UnitGuest& g)
{
    Room* r = room_list.get(g.block.room);
    return r && r->type_code == kind_guest_room ? r : nullptr;
}

bool stands_in_guest_room(const UnitGuest& g)
{
    const Room* r = room_list.get(g.room_at_position());
    return r && r->type_code == kind_guest_room;
}

} // namespace

void UnitGuest::choose_carry_item()
{
    if (!carries(*this))
        return;
    guest_flag = 0;
    block.carry_item_type = random_bag_row();
    if (block.carry_item_type)
        take_carry_item(block.carry_item_type);
}

void UnitGuest::choose_carry_item_spot()
{
    if (!carries(*this))
        return;
    guest_flag = 0;
    block.carry_item_type = random_bag_row();
    Room* r = block.carry_item_type ? own_guest_room(*this) : nullptr;
    if (!r)
        return;
    int32_t racks[10];
    int32_t n = 0;
    for (int32_t i = r->item_count(); i >= 1 && n < 10; --i) {
        const Item* it = item_array.get(r->item_number(i));
        if (it && it->type_id() == rack_type)
            racks[n++] = it->number;
    }
    if (!n)
        return;
    block.carry_spot_item = racks[misc.random(n)];
    const int32_t pick = misc.random(2);
    block.carry_spot_place = pick ? 3 : 1;
    block.carry_spot_place_next = block.carry_spot_place + 1;
    if (Item* it = item_array.get(block.carry_spot_item))
        it->itempick_set(pick + 1, block.carry_item_type);
}

void UnitGuest::take_carry_item(int32_t type)
{
    if (!carries(*this))
        return;
    set_carried_type(1, type);
    hold_pickable(1, 1, 0, 0);
    guest_flag = 1;
}

void UnitGuest::drop_carry_item()
{
    if (!carries(*this))
        return;
    if (block.carry_item_type) {
        set_carried_type(1, 0);
        hold_pickable(1, 0, 0, 0);
    }
    guest_flag = 0;
}

void UnitGuest::go_to_carry_item_spot()
{
    if (!carries(*this) || !block.carry_item_type)
        return;
    if (stands_in_guest_room(*this) && item_array.get(block.carry_spot_item) &&
        block.carry_spot_place != 0) {
        go_use_item(block.carry_spot_item, block.carry_spot_place_next, 0);
        guest_flag = 1;
        return;
    }
    take_carry_item(block.carry_item_type);
}

int32_t UnitGuest::put_away_carry_item()
{
    if (!carries(*this))
        return 1;
    const ItemDef* shown = item_res.row(carried_type[1]);
    if (!shown || shown->type_id != bag_type) {
        guest_flag = 0;
        return 1;
    }
    if (!guest_flag)
        return 0;
    if (stands_in_guest_room(*this)) {
        auto* r = dynamic_cast<RoomKind1*>(room_list.get(room_at_position()));
        const int32_t rack = r ? r->random_item_of_class29() : 0;
        if (item_array.get(rack) && action.tries <= 10) {
            block.carry_spot_item = rack;
            block.carry_spot_place = misc.random(2) ? 3 : 1;
            block.carry_spot_place_next = block.carry_spot_place + 1;
            go_use_item(rack, block.carry_spot_place, 0);
            return 0;
        }
        const Room* here = room_list.get(room_at_position());
        opinion_item_class(29, 0, here ? here->layout : 0);
    }
    drop_carry_item();
    block.carry_spot_item = block.carry_spot_place = block.carry_spot_place_next = 0;
    return 1;
}

void UnitGuest::clear_put_down_pickables()
{
    if (!carries(*this) || !block.carry_item_type)
        return;
    if (Item* it = item_array.get(block.carry_spot_item)) {
        it->itempick_set(1, 0);
        it->itempick_set(2, 0);
    }
}
