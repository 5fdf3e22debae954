// A simulated party's meal in a hotel's restaurant, bar or dining room: the
// checks of what it meets there in turn, then each person's share of the
// bill. Persons are served from the last member to the lead customer.
#include "firms/DuzavFirm.h"

#include "firms/Customer.h"
#include "firms/DuzavFirmParty.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"

namespace {

using namespace duzav_party;

// The restaurant's cuisine that guests serve themselves from.
constexpr int32_t self_service_cuisine = 5;

// The party's bill: each person's price and cost at its own price modifier
// for the kind, the price by the lead customer's package share, summed.
template <class Room> void bill(DuzavFirm& firm, Customer& c, const Room& room, int32_t kind)
{
    // The sums stay fractional until the single payment at the end. Three persons at 10.5 each pay
    // 31, where cutting each share first would give 30.
    float income = 0.0f, cost = 0.0f;
    for (int32_t p = persons_of(c) - 1; p >= 0; --p) {
        const int32_t m = person_at(c, p).price_modifier(kind);
        income += static_cast<float>(room.guest_charge(m)) * c.price_factor(kind, 1);
        cost += static_cast<float>(room.service_cost(m));
    }
    firm.receive_payment(static_cast<int32_t>(income), static_cast<int32_t>(cost), room.number);
}

} // namespace

// The visit goes from the area to the fixture, then to code 148 and last to code 156. It answers
// nothing, so a bad washroom never stops the meal.
void DuzavFirm::washroom_visit(char sex, int32_t layout, int32_t male_kind, int32_t female_kind,
                               std::initializer_list<int32_t> basin_chain)
{
    const Layout* l = layout_list.get(layout);
    const int32_t kind = sex == 'M' ? male_kind : female_kind;
    // The type 11 check comes first so that an area of this kind is picked only when its absence
    // was not reported.
    if (!l || check_requirement(11, kind, layout, 0, 0))
        return;
    const int32_t a = l->pick_area_of_kind(kind);
    if (check_requirement(7, whole_area_class, layout, a, 0))
        return;
    // For sex 'M' a coin decides between code 172 and the basin chain on 171; others always take
    // the chain.
    const int32_t first = sex == 'M' && misc.random(2) != 0
                              ? check_chain({3, 1}, 172, layout, a)
                              : check_chain(basin_chain, 171, layout, a);
    // Only a report from the first check of the chain ends the visit. With {3, 2, 1} a result of 2
    // or 3 is noted and the person goes on.
    if (first == 1)
        return;
    if (check_chain({3, 1}, 148, layout, a) == 1)
        return;
    check_chain({3, 1}, 156, layout, a);
}

// Payment and the user count come last, so a visit that answers 0 charges nobody and adds no
// users. The reports made on the way still stand.
int32_t DuzavFirm::visit_room_kind2(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    // A room that is not null implies that l is set, so l is used below without its own check.
    const auto* room = room_to_visit<const RoomKind2>(*this, layout, l);
    if (!room || check_requirement(7, 39, layout, 0, 0))
        return 0;
    const bool self_service = room->cuisine == self_service_cuisine;
    // Self-service skips the type 26 check, but either form needs at least one usable station.
    if ((!self_service && check_requirement(26, l->kind, layout, 0, 0)) ||
        room->count_usable_items_of_type(RoomKind2::station_type) == 0)
        return 0;
    const int32_t persons = persons_of(c);
    // The day's limit is four users per seat, tested before this party is added. With 10 seats, 40
    // earlier users still let the party in and 41 do not.
    if (room->seat_total() * 4 < users_today(*l) || persons == 0)
        return 0;
    // A party of one or two always reports code 105. A larger one reports 105 or 106 with equal
    // chance.
    if (!room->choose_table(persons)) {
        const int32_t missing = persons > 2 && misc.random(2) != 0 ? 106 : 105;
        check_requirement(7, missing, layout, 0, 0);
        return 0;
    }
    // The table type is checked once or twice, and once more with self-service.
    for (int32_t i = misc.random_range(1, 2) + (self_service ? 1 : 0); i > 0; --i)
        check_requirement(1, RoomKind2::table_type, layout, 0, 0);
    check_requirement(23, 0, layout, 0, 0);
    check_requirement(10, l->kind, layout, 0, 0);
    check_requirement(24, 0, layout, 0, 0);
    // With self-service only a type 3 report on code 270 ends the meal. Otherwise a type 22 report
    // ends it, while type 21 is noted and the meal goes on.
    if (self_service) {
        if (check_chain({3, 1}, 270, layout, 0) == 1)
            return 0;
    } else {
        if (check_requirement(22, l->kind, layout, 0, 0))
            return 0;
        check_requirement(21, l->kind, layout, 0, 0);
    }
    if (check_requirement(25, l->kind, layout, 0, 0))
        return 0;
    check_requirement(20, l->kind, layout, 0, 0);
    // If no item of class 10 can be chosen, the meal ends here without a report or a bill.
    if (!room->choose_item_of_class(10, 0))
        return 0;
    check_requirement(19, l->kind, layout, 0, 0);
    // Each person has an even chance of a washroom visit; in the bar and the dining room everyone
    // makes one.
    for (int32_t p = persons - 1; p >= 0; --p)
        if (misc.random(2) == 0)
            washroom_visit(person_at(c, p).sex, layout, washroom_male, washroom_female, {3, 2, 1});
    check_requirement(16, l->kind, layout, 0, 0);
    bill(*this, c, *room, 2);
    add_users(*l, persons);
    return 1;
}

// The steps follow the restaurant's, except that a single guest needs no table and the checks in
// the middle are partly drawn by chance.
int32_t DuzavFirm::visit_room_kind4(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    const auto* room = room_to_visit<const RoomKind4>(*this, layout, l);
    if (!room || check_requirement(7, 39, layout, 0, 0))
        return 0;
    const int32_t persons = persons_of(c);
    // A usable item of type 2 is required of every party, including one that will sit at a table.
    if (room->seat_total() * 4 < users_today(*l) || room->count_usable_items_of_type(2) == 0 ||
        persons == 0)
        return 0;
    if (persons == 1) {
        // A single guest takes the counter.
        if (!room->choose_item_of_class(1, 0)) {
            check_requirement(7, 1, layout, 0, 0);
            return 0;
        }
        check_requirement(1, 2, layout, 0, 0);
    } else {
        if (!room->choose_table(persons)) {
            // A party of two reports 109; a larger one reports 109 or 110 with equal chance.
            const int32_t missing = persons > 2 && misc.random(2) != 0 ? 110 : 109;
            check_requirement(7, missing, layout, 0, 0);
            return 0;
        }
        for (int32_t i = misc.random_range(1, 2); i > 0; --i)
            check_requirement(1, RoomKind4::table_type, layout, 0, 0);
    }
    check_requirement(10, l->kind, layout, 0, 0);
    check_requirement(30, 0, layout, 0, 0);
    if (check_requirement(29, l->kind, layout, 0, 0))
        return 0;
    check_requirement(28, l->kind, layout, 0, 0);
    check_requirement(27, l->kind, layout, 0, 0);
    // Out of 100 rolls, 5 ask about 122 and 121, 5 about 123 and 121, 30 about 35 and 30 about 91.
    // The last 30 ask nothing.
    const int32_t d = misc.random_range(1, 100);
    if (d <= 5) {
        check_chain({3, 1}, 122, layout, 0);
        check_chain({3, 1}, 121, layout, 0);
    } else if (d <= 10) {
        check_chain({3, 1}, 123, layout, 0);
        check_chain({3, 1}, 121, layout, 0);
    } else if (d <= 40) {
        check_chain({3, 1}, 35, layout, 0);
    } else if (d <= 70) {
        check_chain({7, 5}, 91, layout, 0);
    }
    for (int32_t p = persons - 1; p >= 0; --p)
        washroom_visit(person_at(c, p).sex, layout, washroom_male, washroom_female, {3, 2, 1});
    check_requirement(16, l->kind, layout, 0, 0);
    bill(*this, c, *room, 4);
    add_users(*l, persons);
    return 1;
}

// Unlike the other two eating rooms, this one makes no check on code 39 before the party goes in.
int32_t DuzavFirm::visit_room_kind3(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    const auto* room = room_to_visit<const RoomKind3>(*this, layout, l);
    if (!room)
        return 0;
    const int32_t persons = persons_of(c);
    // Four out of five single guests report a missing item of type 58 under code 399. This happens
    // before the seat and station tests, so it stands even when the guest is then turned away.
    if (persons == 1 && misc.random(5) < 4 && room->count_usable_items_of_type(58) == 0)
        check_requirement(3, 399, layout, 0, 0);
    if (persons == 0 || room->seat_total() * 4 < users_today(*l) ||
        room->count_usable_items_of_type(RoomKind3::station_type) == 0)
        return 0;
    if (!room->choose_table(persons)) {
        // The code depends on the party's size alone: up to two persons report 107, more report
        // 108.
        check_requirement(7, persons > 2 ? 108 : 107, layout, 0, 0);
        return 0;
    }
    for (int32_t i = misc.random_range(1, 2); i > 0; --i)
        check_requirement(1, RoomKind3::table_type, layout, 0, 0);
    check_requirement(10, l->kind, layout, 0, 0);
    check_requirement(34, 0, layout, 0, 0);
    if (check_requirement(33, l->kind, layout, 0, 0))
        return 0;
    // This is a new draw, independent of the one made at the start of the visit.
    if (persons == 1 && misc.random(5) < 4)
        check_requirement(3, 58, layout, 0, 0);
    check_requirement(32, l->kind, layout, 0, 0);
    check_requirement(31, l->kind, layout, 0, 0);
    for (int32_t p = persons - 1; p >= 0; --p)
        washroom_visit(person_at(c, p).sex, layout, washroom_male, washroom_female, {3, 2, 1});
    check_requirement(16, l->kind, layout, 0, 0);
    // Nothing after the type 33 check can end the visit, so a party that gets this far is always
    // billed and counted.
    bill(*this, c, *room, 3);
    add_users(*l, persons);
    return 1;
}
