// Where a woken customer goes: the dates of its stay, the hotels and
// layouts that fit it, their scores and the firms' attraction, drawn by
// weight from one candidate table that every choice empties and fills.
// The order of the draws is part of the behaviour.
#include "firms/Customer.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "rooms/Layout.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Shared by all choices, so its entries last only until the next one starts. A choice has to copy
// out what it drew before it calls another, as choose_room does with firm, price and layout.
CustomerCandidates customer_candidates;

void CustomerCandidates::add(int32_t firm, int32_t layout, int32_t weight, int32_t price)
{
    // Candidates beyond the table's size are left out.
    if (count >= capacity)
        return;
    // The total grows only with an entry that was kept, so it stays the sum of the weights that
    // the draws subtract.
    entries[count++] = {firm, layout, weight, price};
    total += weight;
}

// Index of the drawn entry, or -1 for none. Entry 0 wins on v <= 0: with weights 30 and 50 a roll
// of 30 takes the first and 31 the second. A roll of 0 takes the first entry even if its weight is
// 0.
int32_t CustomerCandidates::draw() const
{
    if (count == 0)
        return -1;
    auto v = static_cast<float>(misc.random_range(0, total));
    for (int32_t i = 0; i < count; ++i) {
        v -= static_cast<float>(entries[i].weight);
        if (v <= 0.0f)
            return i;
    }
    return -1;
}

// Unlike draw, an entry of weight 0 can never win, because v has to fall below 0: with weights 30
// and 50 a roll of 29 takes the first and 30 the second. A total of 0 or less draws nothing.
int32_t CustomerCandidates::draw_integer() const
{
    if (count == 0 || total <= 0)
        return -1;
    int32_t v = misc.random_range(0, total - 1);
    for (int32_t i = 0; i < count; ++i) {
        v -= entries[i].weight;
        if (v < 0)
            return i;
    }
    return -1;
}

namespace {

constexpr int32_t stay_at_home_weight = 30;

bool is_hotel_kind(int32_t kind)
{
    return kind >= 1 && kind <= 6;
}

bool is_service_kind(int32_t room_kind)
{
    return room_kind >= 11 && room_kind <= 14;
}

// The room kind and the firm code of a visit purpose; 0 for none.
void purpose_destination(int32_t purpose, int32_t& room_kind, int32_t& code)
{
    // Indexed by purpose - 1. Purposes 12 and 13 have no room kind and are served by a firm code
    // alone; purpose 3 has both, and choose_destination tries the room first.
    static constexpr int8_t kinds[Customer::purposes] = {5, 2, 9, 4, 11, 12, 13, 14,
                                                         6, 6, 3, 0, 0,  7,  8};
    room_kind = purpose >= 1 && purpose <= Customer::purposes ? kinds[purpose - 1] : 0;
    code = purpose == 3 ? 38 : purpose == 12 ? 55 : purpose == 13 ? 56 : 0;
}

// The firm's awareness value of a room kind: entries 1..10, none above.
int32_t awareness_of_kind(const Firm& f, int32_t room_kind)
{
    return room_kind >= 1 && room_kind <= 10 ? f.awareness[room_kind] : 0;
}

// For the service kinds the ratio is mirrored, so 30 becomes 70. The scoring compares this
// mirrored value with income and quality.
float price_ratio_of(const Layout& l)
{
    const float p = l.average_price_ratio();
    return is_service_kind(l.kind) ? 100.0f - p : p;
}

// The first outdoor floor of the firm that owns the land of the firm's
// place; none without one.
const Floor* land_owner_outdoor_floor(const Firm& f)
{
    const Place* place = place_list.get(f.place);
    const Land* land = place ? place->get_land() : nullptr;
    const Firm* owner = land ? firm_list.get(land->owner_firm()) : nullptr;
    return owner ? owner->get_outdoor_floor(1) : nullptr;
}

} // namespace

// ---- dates

int32_t Customer::choose_start_day()
{
    // A day visit starts today without a draw.
    if (visiting == 1) {
        first_day = game_clock.day;
        return booking_today;
    }
    // Chance in 100 that the stay starts today; it is higher on the game's first day.
    const int32_t chance = game_clock.day == game_clock.first_day ? 65 : 15;
    if (misc.random(100) < chance) {
        first_day = game_clock.day;
        return booking_today;
    }
    if (misc.random(100) < 5)
        first_day = game_clock.day + 30 + misc.random(50);
    else
        first_day = game_clock.day + misc.random(30);
    return booking_later;
}

// Needs first_day already set, since the party members get the same day and nights as the customer
// and so stay together.
void Customer::choose_nights()
{
    nights = static_cast<int16_t>(misc.random(10) + 1);
    for (int32_t m = 0; m < party_size(); ++m)
        if (Customer* c = member(m)) {
            c->first_day = first_day;
            c->nights = nights;
        }
}

// ---- the room and the firm

int32_t Customer::choose_destination()
{
    // The refusal flags describe one choice, so they are cleared before any hotel is looked at.
    std::fill(std::begin(refusals), std::end(refusals), int8_t{0});
    // The order matters: choose_nights hands first_day on to the party, and choose_room asks for
    // beds by day and nights.
    const int32_t mode = choose_start_day();
    choose_nights();
    int32_t k = 1, code = 0;
    if (visiting == 1) {
        purpose_destination(visit_purpose, k, code);
        // A pass with is_kind7_firm true answers only purpose 1, any other pass only purpose 0. A
        // match gives the pass's owner at once, with no room drawn.
        if (pass && visit_purpose == (pass->is_kind7_firm() ? 1 : 0))
            return pass->owner;
    }
    int32_t firm = 0;
    if (k != 0) {
        // firm goes in as 0, which lets every hotel of the town compete. A layout of 0 means that
        // the customer stays at home or that nothing suited.
        booked_layout = choose_room(k, 0, mode, firm, night_price, 1);
        if (booked_layout == 0)
            firm = 0;
    }
    // Reached at once by purposes without a room kind, and by purpose 3 when no room was found.
    // choose_firm returns a floor number, so the firm is looked up through the floor.
    if (firm == 0 && code != 0) {
        int32_t value = 0;
        const Floor* floor = floor_list.get(choose_firm(7, 0, value, code));
        if (floor)
            firm = floor->firm;
    }
    return firm;
}

// Draws a layout of room kind k and returns its number, or 0. firm_kind 0 allows all hotel kinds;
// a nonzero firm on entry limits the search to that firm. With c set the customer may decline.
// firm and price_out are written only when an entry is drawn.
int32_t Customer::choose_room(int32_t k, int32_t firm_kind, int32_t mode, int32_t& firm,
                              int32_t& price_out, int32_t c)
{
    const PackageLooks looks(*this);
    CustomerCandidates& t = customer_candidates;
    t.clear();
    // Entry 0 stands for staying at home. With a single layout scoring 60 the total is 90, and
    // rolls up to 30 keep the customer at home.
    if (c)
        t.add(0, 0, stay_at_home_weight, 0);
    const Town* town_of = town_array.get(town);
    const int32_t wanted_firm = firm;
    const bool guest_rooms = k == Layout::guest_room;
    for (int32_t h = town_of ? town_of->hotel_count() : 0; h >= 1; --h) {
        Firm* f = firm_list.get(town_of->hotel_at(h));
        if (!f || !f->is_open())
            continue;
        const int32_t kind = f->type_id();
        if ((firm_kind != 0 && firm_kind != kind) || !is_hotel_kind(kind) ||
            (wanted_firm != 0 && wanted_firm != f->number))
            continue;
        // Worked out once per hotel and passed to the score of each of its guest rooms. It draws
        // random numbers itself, so moving or skipping the call shifts the later draws.
        const int32_t a = guest_rooms ? facility_score(*f) : 0;
        if (k == 0)
            continue;
        bool none_fits = guest_rooms;
        bool no_beds = false;
        const int32_t layouts = f->layout_count();
        for (int32_t n = layouts; n >= 1; --n) {
            const Layout* l = f->get_layout(n);
            if (!l || (l->kind != k && !l->has_area_kind(k)) || l->room_count() == 0)
                continue;
            const LayoutFigures fig = LayoutFigures::of(*l);
            if (check_fit(fig) == 0)
                continue;
            // Cleared as soon as one layout fits the party, even if price, beds or score then rule
            // it out; refusals[2] is about fit alone.
            none_fits = false;
            const float p = fig.price_ratio;
            // Without c a price above the income level is not refused here; score_figures returns
            // 0 for it and the floor of 21 below lets it in.
            if (c && p > static_cast<float>(income_level())) {
                if (guest_rooms)
                    refusals[0] = 1;
                continue;
            }
            if (guest_rooms && !l->can_book(first_day - game_clock.day, static_cast<int8_t>(nights),
                                            static_cast<uint8_t>(mode))) {
                no_beds = true;
                continue;
            }
            // Without c a score below 20 becomes 21, which passes the next test without a roll.
            int32_t s = score_figures(fig, a);
            if (s < 20 && !c)
                s = 21;
            // Low scores have to survive a roll: a score of 10 stays only on a roll of 10 or less.
            // Scores above 20 make no draw.
            if (s <= 20 && misc.random(100) > s) {
                if (guest_rooms)
                    refusals[5] = 1;
                continue;
            }
            t.add(f->number, l->number, s, l->price);
        }
        // The flags add up over all hotels, so a set flag means that some hotel failed that way,
        // not that the choice found nothing.
        if (guest_rooms) {
            if (layouts == 0)
                refusals[1] = 1;
            else {
                if (none_fits)
                    refusals[2] = 1;
                if (no_beds)
                    refusals[3] = 1;
            }
        }
    }
    const int32_t i = t.draw();
    if (i < 0)
        return 0;
    const CustomerCandidates::Entry& e = t.entries[i];
    firm = e.firm;
    price_out = e.price;
    return e.layout;
}

// Gathers the figures once, so that check_fit and score_figures can share them. Beds are counted
// only for guest rooms, from items of class 7: types 21 to 23 as doubles, 24 as a single.
LayoutFigures LayoutFigures::of(const Layout& l)
{
    LayoutFigures f;
    f.number = l.number;
    f.firm = l.firm;
    f.kind = l.kind;
    f.price_ratio = price_ratio_of(l);
    f.quality = l.quality_rating();
    f.total_rating = l.total_rating;
    f.impression = l.impression;
    if (l.kind == Layout::guest_room) {
        f.guest_score = l.guest_room_score();
        for (int32_t n = l.item_count(); n >= 1; --n) {
            const Item* it = l.get_item(n);
            if (!it || it->class_id() != 7)
                continue;
            const int32_t type = it->type_id();
            f.doubles += type >= 21 && type <= 23;
            f.singles += type == 24;
        }
    }
    return f;
}

int32_t Customer::check_layout(const Layout& l) const
{
    return l.kind == Layout::guest_room ? check_fit(LayoutFigures::of(l)) : 1;
}

// 0 when the layout does not suit, 1 when it does, 5 when the beds match the party exactly.
// choose_room tests only for 0.
int32_t Customer::check_fit(const LayoutFigures& l) const
{
    if (l.kind != Layout::guest_room)
        return 1;
    const int32_t g = l.guest_score;
    switch (room_class) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
        if (g < room_class)
            return 0;
        break;
    // Class 4 takes a score of 4 or more, but a 5 only with quality above 70.
    case 4:
        if (g <= 3 || (g == 5 && l.quality <= 70))
            return 0;
        break;
    default:
        break;
    }
    // party_size leaves out the customer, so n + 1 people need a bed.
    const int32_t D = l.doubles, S = l.singles;
    const int32_t n = party_size();
    if (n == 0)
        return S == 1 ? 5 : (D == 0 && S == 0 ? 0 : 1);
    // Here a double sleeps one person: three people fit one double and two singles with 1, and
    // three singles with 5.
    if (first_reason() == 1)
        return S == n + 1 ? 5 : (D + S >= n + 1 ? 1 : 0);
    const CustomerParty::Member* first = n == 1 ? &party->members[0] : nullptr;
    // A lone companion of kind 7 shares a double, or takes two singles when there is none; kind 6
    // below needs two beds, best two singles.
    if (first && first->kind == 7) {
        if (D > 0)
            return D == 1 ? 5 : 1;
        return S == 2 ? 5 : S > 2 ? 1 : 0;
    }
    if (first && first->kind == 6)
        return S == 2 ? 5 : (D + S >= 2 ? 1 : 0);
    // Otherwise a double counts two places. Four people get 5 from one double and two singles, 1
    // from five places and 0 from three.
    const int32_t places = S + 2 * D;
    return places == n + 1 ? 5 : (places >= n + 1 ? 1 : 0);
}

int32_t Customer::layout_score(const Layout& l, int32_t extra)
{
    return score_figures(LayoutFigures::of(l), extra);
}

// Weighs rating, cheapness, quality, awareness, the extra score and the best package. Two calls
// with the same layout can differ, since it draws random numbers, and it may set refusals[4].
int32_t Customer::score_figures(const LayoutFigures& l, int32_t extra)
{
    const bool poor = wealth() < 50;
    // Below a wealth of 50 cheapness counts 0.4 and rating and quality 0.15 each.
    const float k1 = poor ? 0.15f : 0.2f, k2 = poor ? 0.4f : 0.2f, k3 = poor ? 0.15f : 0.3f;
    const float p = l.price_ratio;
    const auto level = static_cast<float>(income_level());
    const bool service = is_service_kind(l.kind);
    // Services may go beyond the income level: at level 50 a ratio of 71 still passes, as 0.7 * 71
    // is 49.7.
    if (service ? 0.7f * p > level : p > level)
        return 0;
    const Firm* f = firm_list.get(l.firm);
    const auto q = static_cast<float>(l.quality);
    int32_t unused = 0;
    const auto P = static_cast<float>(best_package(l.firm, l.number, unused));
    const auto d = f ? awareness_of_kind(*f, l.kind) : 0;
    const float average = f ? f->awareness_average() : 0.0f;
    auto s = static_cast<int32_t>(k1 * l.total_rating + k2 * (100.0f - p) + k3 * q +
                                  0.1f * average + 0.1f * static_cast<float>(d) +
                                  0.1f * static_cast<float>(extra) + 0.1f * P);
    // A whole-number division: 50 to 99 leave s unchanged, 100 doubles it.
    if (d >= 50)
        s *= d / 50;
    // A gap of 15 or more between price and quality scales the score: quality 100 at price 50
    // gives 300 / 250 = 1.2.
    if (std::fabs(p - q) >= 15.0f && p != 0.0f)
        s = static_cast<int32_t>(static_cast<float>(s) *
                                 std::clamp((q + 200.0f) / (p + 200.0f), 0.7f, 1.5f));
    if (misc.random(100) == 0)
        s += misc.random(30);
    // This refusal and the next follow the bonus draw above; testing them earlier would change the
    // sequence of draws.
    if (!service && p - q > 30.0f)
        return 0;
    if (l.kind == Layout::guest_room && std::fabs(level - q) > 40.0f)
        return 0;
    // A poor impression turns into a chance of refusal: -100 gives t = 100 and always refuses, -45
    // gives 50.
    if (l.impression < 10.0f) {
        const auto t = static_cast<int32_t>((l.impression + 100.0f) * -100.0f / 110.0f + 100.0f);
        if (misc.random(100) <= t) {
            if (l.kind == Layout::guest_room)
                refusals[4] = 1;
            return 0;
        }
    }
    return s;
}

// Averages the scores within each room kind other than guest rooms, adds the averages and divides
// by 13 however many kinds exist. Averages of 60 and 70 in two kinds give 130 / 13 = 10, so
// variety pays.
int32_t Customer::facility_score(const Firm& f)
{
    int32_t sums[15] = {}, counts[15] = {};
    for (int32_t n = f.layout_count(); n >= 1; --n) {
        const Layout* l = f.get_layout(n);
        // The bounds on kind also keep it inside the two arrays.
        if (!l || l->kind == Layout::guest_room || l->room_count() == 0 || l->kind < 1 ||
            l->kind > 14)
            continue;
        int32_t x = std::max(0, layout_score(*l, 0));
        if (has_hobby_for(*l) && misc.random(awareness_of_kind(f, l->kind)) >= 10)
            x = static_cast<int32_t>(1.5f * static_cast<float>(x));
        sums[l->kind] += x;
        ++counts[l->kind];
    }
    int32_t total = 0;
    for (int32_t k = 1; k <= 14; ++k)
        if (counts[k] > 0)
            total += sums[k] / counts[k];
    return total / 13;
}

// A firm's weight for this customer, 0 meaning not wanted. C is cheapness, h quality and G the
// chance in 100 that the result is dropped at the end; code selects what C, h and G are taken
// from.
int32_t Customer::firm_attraction(const Firm& f, int32_t code) const
{
    const bool poor = wealth() < 50;
    const float kR = poor ? 0.15f : 0.2f, kC = poor ? 0.4f : 0.2f, kQ = poor ? 0.15f : 0.2f;
    const FirmTypeRow* type = f.type_record();
    const int64_t reference = type ? static_cast<int64_t>(type->reference) : 0;
    // A price of 30 against a reference of 40 gives C = 25; a price above the reference makes C
    // negative. The product is taken in 64 bits so that it cannot overflow.
    int32_t C =
        reference != 0
            ? 100 - static_cast<int32_t>(static_cast<int64_t>(f.entry_price) * 100 / reference)
            : 0;
    // A sum of -100 gives G = 100, 0 gives 50 and 100 gives 0.
    int32_t G = static_cast<int32_t>((f.adjustment_sum + 100.0f) * -100.0f / 200.0f + 100.0f);
    int32_t h = 0, n = 0;
    const bool has_place = place_list.get(f.place) != nullptr;
    if (code == 55)
        return has_place ? 100 : 0;
    if (code == 56) {
        const Floor* o = has_place ? land_owner_outdoor_floor(f) : nullptr;
        int64_t sum = 0;
        for (int32_t i = o ? o->item_count() : 0; i >= 1; --i) {
            const Item* it = o->get_item(i);
            if (!it || it->type_id() != 314)
                continue;
            const int32_t u = it->class_value_1();
            // Each item adds 90 to 100, so the average h is high and price decides most.
            h += std::clamp(u / 10, 0, 10) + 90;
            sum += u;
            ++n;
        }
        if (n == 0)
            return 0;
        const auto o_value = static_cast<int32_t>(sum / n);
        // A mean of -1 would divide by 0: such a firm draws nobody.
        if (o_value + 1 == 0)
            return 0;
        C = std::clamp(100 - o_value * 50 / 50, 0, 100);
        // A mean of 49 gives a customer with wealth below 50 G = 100 - 90 * 50 / 50 = 10, a mean
        // of 99 gives 55.
        G = 100 - (100 - static_cast<int32_t>(kC * 25.0f)) * 50 / (o_value + 1);
    } else if (code == 38) {
        const Floor* o = has_place ? land_owner_outdoor_floor(f) : nullptr;
        const Pool* pool = o ? pool_sys.get(o->pool) : nullptr;
        if (!pool)
            return 0;
        // Price per tile; a pool without tiles counts as 10000, which brings C down to 0. h stays
        // 0 for this code, so the P - h > 30 test below drops any price per tile above 37.
        const int32_t r = pool->tile_count > 0 ? pool->price / pool->tile_count : 10000;
        if (r + 1 == 0)
            return 0;
        C = std::clamp(100 - r * 50 / 60, 0, 100);
        G = 100 - (100 - static_cast<int32_t>(kC * 100.0f)) * 60 / (r + 1);
    } else {
        // A firm kind without a reference price cannot be compared.
        if (reference == 0)
            return 0;
        for (int32_t i = f.layout_count(); i >= 1; --i) {
            const Layout* l = f.get_layout(i);
            if (l && l->room_count() > 0) {
                h += l->quality_rating();
                ++n;
            }
        }
    }
    if (n > 0)
        h /= n;
    const float R = f.awareness_average();
    auto s = static_cast<int32_t>(kR * f.overall_rating + kC * static_cast<float>(C) +
                                  kQ * static_cast<float>(h) + 0.1f * R);
    if (R >= 50.0f)
        s = static_cast<int32_t>(R / 50.0f * static_cast<float>(s));
    // P turns cheapness back into a price level to set against quality: h = 80 with P = 20 scales
    // s by 180 / 120 = 1.5.
    const int32_t P = 100 - C;
    if (std::abs(P - h) >= 15 && P != 0)
        s = static_cast<int32_t>(
            static_cast<float>(s) *
            std::clamp(static_cast<float>(h + 100) / static_cast<float>(P + 100), 0.5f, 2.0f));
    if (misc.random(100) == 0)
        s += misc.random(30);
    if (P - h > 30)
        s = 0;
    if (misc.random(100) <= G)
        s = 0;
    return s;
}

// Draws an open hotel and returns the number of its first floor, or 0 with both outputs untouched
// when nothing is drawn.
int32_t Customer::choose_duzav(int32_t firm_kind, int32_t& firm_out, int32_t& value_out)
{
    CustomerCandidates& t = customer_candidates;
    t.clear();
    const Unit* u = unit_array.get(unit);
    // The place of the firm the unit is in, else of its home firm, limits the choice; 0 leaves the
    // whole town open.
    int32_t place = 0;
    if (u) {
        if (const Firm* f = firm_list.get(u->firm))
            place = f->place;
        else if (const Firm* home = firm_list.get(u->home_firm))
            place = home->place;
    }
    const Town* town_of = town_array.get(town);
    for (int32_t h = town_of ? town_of->hotel_count() : 0; h >= 1; --h) {
        const Firm* f = firm_list.get(town_of->hotel_at(h));
        if (!f || !f->is_open())
            continue;
        const int32_t kind = f->type_id();
        if ((firm_kind != 0 && firm_kind != kind) || !is_hotel_kind(kind) ||
            (place != 0 && place != f->place))
            continue;
        int32_t w = firm_attraction(*f, 0);
        if (u) {
            const D3DVECTOR at = u->get_position();
            w += static_cast<int32_t>(
                (std::fabs(at.x - f->position.x) + std::fabs(at.y - f->position.y)) / 10.0f);
        }
        t.add(f->number, 0, w, 0);
    }
    const int32_t i = t.draw();
    if (i < 0)
        return 0;
    const Firm* chosen = firm_list.get(t.entries[i].firm);
    firm_out = t.entries[i].firm;
    value_out = 0;
    return chosen ? chosen->floor_number(1) : 0;
}

// Fills the shared table with the town's open firms of kinds 7 and 8 that have a cell for another
// unit, and returns their count. A nonzero firm narrows this to that firm and the owner of the
// land at its place. Weights stay 0 for choose_firm to set.
int32_t customer_candidate_firms(int32_t town, int32_t firm_kind, int32_t firm)
{
    CustomerCandidates& t = customer_candidates;
    t.clear();
    const Town* town_of = town_array.get(town);
    int32_t land_firm = 0;
    if (const Firm* given = firm != 0 ? firm_list.get(firm) : nullptr) {
        const Place* place = place_list.get(given->place);
        if (const Land* land = place ? place->get_land() : nullptr)
            land_firm = land->owner_firm();
    }
    for (int32_t h = town_of ? town_of->hotel_count() : 0; h >= 1; --h) {
        const Firm* f = firm_list.get(town_of->hotel_at(h));
        if (!f || !f->is_open())
            continue;
        const int32_t kind = f->type_id();
        if ((firm_kind != 0 && firm_kind != kind) || (kind != 7 && kind != 8))
            continue;
        if (firm != 0 && f->number != firm && f->number != land_firm)
            continue;
        int32_t fl = 0, x = 0, y = 0;
        if (f->find_add_unit_cell(fl, x, y, 1))
            t.add(f->number, 0, 0, 0);
    }
    return t.count;
}

int32_t Customer::choose_firm(int32_t firm_kind, int32_t firm, int32_t& value_out, int32_t code)
{
    customer_candidate_firms(town, firm_kind, firm);
    CustomerCandidates& t = customer_candidates;
    // The weights are replaced in place, so the total has to be rebuilt with them.
    t.total = 0;
    for (int32_t i = 0; i < t.count; ++i) {
        const Firm* f = firm_list.get(t.entries[i].firm);
        t.entries[i].weight = f && f->is_open() ? firm_attraction(*f, code) : 0;
        t.total += t.entries[i].weight;
    }
    value_out = 0;
    // draw_integer is needed here because an attraction of 0 is a refusal, which draw could still
    // pick.
    const int32_t i = t.draw_integer();
    if (i < 0)
        return 0;
    const Firm* chosen = firm_list.get(t.entries[i].firm);
    // An outdoor floor number, not a firm number; 0 for none.
    return chosen ? chosen->outdoor_floor_number(1) : 0;
}

// ---- booking

int32_t Customer::book_walk_in(int32_t firm)
{
    // Set before can_book sees the customer, and kept even if the firm turns it away.
    first_day = game_clock.day;
    Firm* f = firm_list.get(firm);
    if (f && f->can_book(this, booking_walk_in)) {
        f->book(this, booking_walk_in);
        booked_firm = firm;
        return 1;
    }
    booked_firm = 0;
    return 0;
}

int32_t Customer::book(int32_t firm)
{
    // The mode comes from first_day again, not from the one choose_start_day returned.
    const uint8_t mode = first_day == game_clock.day ? booking_today : booking_later;
    Firm* f = firm_list.get(firm);
    if (f && f->can_book(this, mode)) {
        f->book(this, mode);
        booked_firm = firm;
        return 1;
    }
    booked_firm = 0;
    return 0;
}

// Does nothing when the booked layout is not in the list; booked_layout and booked_firm keep their
// values.
void Customer::cancel_booking()
{
    if (Layout* l = layout_list.get(booked_layout))
        l->cancel_booking(0, nights);
}
