// A layout's ratings, impression, price levels, daily cost, month money,
// light, enclosure, and the counts and random choices of its items and
// areas.
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "rooms/RoomWork.h"

#include "en/GameClock.h"
#include "firms/Opinion.h"
#include "firms/Performance.h"
#include "grounds/Pool.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"

#include "ilib/Misc.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Kinds and classes are matched by plain number throughout. A layout area's kind is looked up in
// the same row table as a layout's kind, so the two share one numbering.
constexpr int32_t kind_two_users = 15;
constexpr int32_t kind_bath = 16;
constexpr int32_t stage_class = 97;
constexpr int32_t dining_class = 14;

// Marks of the distinct values met in one pass, without clearing a table
// between passes: a value counts once per pass number.
class Distinct
{
public:
    explicit Distinct(int32_t size) : stamps_(static_cast<size_t>(size), 0) {}
    void start()
    {
        // When the 32-bit pass number wraps to 0, old stamps could match new passes. The table is
        // wiped once and numbering restarts at 1, which keeps 0 free to mean never stamped.
        if (++pass_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            pass_ = 1;
        }
        count_ = 0;
    }
    // True when the value is new in this pass; values outside are never new.
    bool add(int32_t v)
    {
        // The sign test comes first, since a negative value cast to size_t would turn into a huge
        // index.
        if (v < 0 || static_cast<size_t>(v) >= stamps_.size() ||
            stamps_[static_cast<size_t>(v)] == pass_)
            return false;
        stamps_[static_cast<size_t>(v)] = pass_;
        ++count_;
        return true;
    }
    int32_t count() const { return count_; }

private:
    std::vector<uint32_t> stamps_;
    uint32_t pass_ = 0;
    int32_t count_ = 0;
};

// The result can be null for a kind without a row, and the callers here test it before they use
// it.
const RoomRow* row_of(int32_t kind)
{
    return room_res.row(kind);
}

// Walks the layout's items from the last.
template <class F> void for_items(const Layout& l, F f)
{
    room_work::for_each_number(l.items.get(), [&](int32_t n) {
        if (const Item* it = item_array.get(n))
            f(*it);
    });
}

} // namespace

// ---- ratings

int32_t Layout::quality_rating() const
{
    const RoomRow* row = row_of(kind);
    const float a = static_cast<float>(width) * static_cast<float>(height);
    const int32_t m = row ? row->area_kind_count : 0;
    const bool guest = kind == guest_room;

    // The factor sets the area at which space is full: 625 cells for a guest room, 2500 for a kind
    // with area kinds in its row, 500 for the rest. Anything larger still gives 100.
    const float t = guest ? 0.16f : m != 0 ? 0.04f : 0.2f;
    const float space = std::min(a * t, 100.0f);

    // The tables are static to avoid a new allocation on each call, so calls share them. start()
    // must open each pass, and two calls must not run at the same time.
    static Distinct area_kinds(256);
    area_kinds.start();
    float options_sum = 0.0f;
    int32_t option_areas = 0;
    for (int32_t n = area_count(); n >= 1; --n) {
        const LayoutArea* la = get_area(n);
        if (!la)
            continue;
        area_kinds.add(la->kind);
        if (la->kind == kind_two_users) {
            ++option_areas;
            for (uint8_t o : la->options)
                options_sum += o;
        }
    }
    // Three distinct area kinds where the row lists four give 75. The test on m keeps the division
    // from meeting zero.
    const float variety = m != 0 ? static_cast<float>(area_kinds.count()) / m * 100.0f : 0.0f;

    static Distinct types(65536);
    static Distinct show_types(65536);
    types.start();
    show_types.start();
    float weighted = 0.0f;
    float weights = 0.0f;
    float shows = 0.0f;
    int32_t facilities = 0;
    for_items(*this, [&](const Item& it) {
        const ItemDef* d = it.def();
        if (!d)
            return;
        types.add(d->type_id);
        facilities += Pool::is_facility(it) ? 1 : 0;
        float w1 = 1.0f;
        float w2 = 1.0f;
        if (guest) {
            const ItemTypeRow* tr = item_res.type_row(d->type_id);
            const float lo = tr ? static_cast<float>(tr->lowest_quality) : 0.0f;
            const float hi = tr ? static_cast<float>(tr->highest_quality) : 0.0f;
            // Types whose quality can vary little weigh less in the mean: a span of 30 gives 0.6,
            // a span under 5 gives the floor of 0.1, and 50 or more gives 1.
            w1 = hi - lo < 50.0f ? std::max((hi - lo) * 0.02f, 0.1f) : 1.0f;
            // Lifts types with a low quality ceiling so that their best items can compete: a
            // highest quality of 40 gives a factor of 2, and 90 or more gives 1.
            w2 = std::max(100.0f / (hi + 10.0f), 1.0f);
        }
        // Only w1 goes into the divisor. The factor w2 therefore raises the score itself instead
        // of cancelling out in the mean.
        weighted += static_cast<float>(d->quality) * w2 * w1;
        weights += w1;
        // The class test must stand before add(), so that other items leave no mark in show_types.
        // Several stages of one type count once.
        if (d->class_id == stage_class && show_types.add(d->type_id)) {
            const auto* stage = dynamic_cast<const ItemStage*>(&it);
            const PerformanceG* p = stage ? stage->performance() : nullptr;
            if (p && shows < 100.0f)
                shows += (100.0f - shows) * static_cast<float>(p->grade()) / 100.0f;
        }
    });
    float item_variety = 0.0f;
    if (guest) {
        // Seventy distinct item types are full marks for a guest room. Other kinds are measured
        // against the number of types counted for their kind.
        item_variety = std::min(static_cast<float>(types.count()) / 70.0f * 100.0f, 100.0f);
    } else if (kind >= 1 && kind <= ItemRes::room_kinds &&
               item_res.room_kind_counts[kind - 1] != 0) {
        item_variety = static_cast<float>(types.count()) /
                       static_cast<float>(item_res.room_kind_counts[kind - 1]) * 100.0f;
    }
    const float quality = weights != 0.0f ? weighted / weights : 0.0f;
    // The option values are averaged over the areas and scaled by 33 / 7: one area whose options
    // add up to 21 scores 99.
    const float options = guest && option_areas
                              ? options_sum * 33.0f / static_cast<float>(option_areas) / 7.0f
                              : 0.0f;
    // A layout's own pool lists no facilities (only a floor's pool does):
    // its facility value is the number of the layout's items that its rooms'
    // pools take as facilities.
    float pool_score = 0.0f;
    // Eighteen facilities are full marks, so nine give 50.
    if (kind == 9 && pool_sys.get(pool))
        pool_score = std::min(static_cast<float>(facilities) / 18.0f * 100.0f, 100.0f);

    float r = 0.0f;
    if (guest)
        r = space * 0.35f + variety * 0.2f + item_variety * 0.25f + quality * 0.2f +
            options * 0.05f;
    else if (kind == 9)
        r = space * 0.25f + variety * 0.1f + item_variety * 0.3f + quality * 0.15f +
            pool_score * 0.2f;
    else if (m == 0)
        r = space * 0.25f + item_variety * 0.35f + quality * 0.35f;
    else if (kind >= 2 && kind <= 4)
        r = space * 0.25f + variety * 0.07f + item_variety * 0.31f + quality * 0.32f +
            shows * 0.05f;
    else
        r = space * 0.25f + variety * 0.15f + item_variety * 0.27f + quality * 0.28f +
            shows * 0.05f;
    if (kind == 5)
        r *= 1.1f;
    // The weights do not all add up to 1, and kind 5 gets a tenth on top, so the sum can pass 100
    // and is clamped. The cast drops the fraction: 79.9 becomes 79.
    return static_cast<int32_t>(std::clamp(r, 0.0f, 100.0f));
}

namespace {

// The first threshold the area reaches gives its class, else 1.
int32_t ladder(float area, std::initializer_list<std::array<int32_t, 2>> steps)
{
    for (const auto& s : steps)
        if (area >= static_cast<float>(s[0]))
            return s[1];
    return 1;
}

} // namespace

// Sorts a guest room by its beds, its baths, its quality and its area, in that order. 0 means that
// it is not a guest room or has none of the item types looked for; a furnished one gets at least
// 1. For example, one item of type 21, quality 75 and area 600 give 4 without a bath and 5 with
// one.
int32_t Layout::guest_room_score() const
{
    if (kind != guest_room)
        return 0;
    int32_t doubles = 0, beds = 0, singles = 0, t24 = 0, baths = 0;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* it = get_item(n);
        const int32_t type = it ? it->type_id() : 0;
        doubles += type == 21 || type == 22;
        // Types 21 and 22 are counted in both doubles and beds, and type 23 in both beds and
        // singles. The test below for two beds thus also accepts two of type 23.
        beds += type == 21 || type == 22 || type == 23;
        singles += type == 23;
        t24 += type == 24;
    }
    for (int32_t n = area_count(); n >= 1; --n)
        if (const LayoutArea* a = get_area(n); a && a->kind == kind_bath)
            ++baths;
    const int32_t q = quality_rating();
    const float a = static_cast<float>(width) * static_cast<float>(height);
    // Quality decides how many steps of the area ladder are open, so a large room of low quality
    // cannot climb: area 600 gives 2 at quality 49, 3 at 69 and top from 70 on.
    const auto three_bands = [&](int32_t top) {
        if (q < 50)
            return ladder(a, {{250, 2}});
        if (q < 70)
            return ladder(a, {{400, 3}, {250, 2}});
        return ladder(a, {{550, top}, {400, 3}, {250, 2}});
    };
    if (beds >= 2 || doubles >= 1) {
        if (q < 30)
            return 1;
        if (baths >= 1) {
            if (q <= 50)
                return ladder(a, {{250, 2}});
            if (q < 90)
                return ladder(a, {{550, 5}, {400, 3}, {250, 2}});
            return ladder(a, {{1000, 6}, {550, 5}, {400, 3}, {250, 2}});
        }
        return three_bands(4);
    }
    // Reached with exactly one item of type 23 and none of types 21 or 22, since the branch above
    // takes the other cases.
    if (singles >= 1) {
        if (q < 30)
            return 1;
        if (baths >= 1)
            return q < 50 ? ladder(a, {{250, 2}}) : ladder(a, {{550, 5}, {400, 3}, {250, 2}});
        return three_bands(4);
    }
    // Type 24 matters only when no bed was found, and baths play no part in these two cases.
    if (t24 >= 2)
        return q < 30 ? 1 : three_bands(4);
    if (t24 == 1)
        return q < 30 ? 1 : ladder(a, {{250, 2}});
    return 0;
}

// Room::layout_rating() leads back to quality_rating() of this layout. Without a room the stored
// rating stays as it was.
void Layout::update_rating()
{
    if (const Room* r = room_count() > 0 ? get_room(1) : nullptr)
        rating = std::clamp(r->layout_rating(), 0.0f, 100.0f);
}

void Layout::refresh_ratings()
{
    // A rating above zero is kept, so a layout that has changed needs update_rating() itself. The
    // total is worked out anew in either case, as the impression may have moved.
    if (!(rating > 0.0f))
        update_rating();
    update_total_rating();
}

void Layout::update_total_rating()
{
    // An impression runs from -100 to 100 and so shifts the total by at most 30 points. Rating 60
    // with impression -50 gives 45.
    total_rating = std::clamp(impression * 0.3f + rating, 0.0f, 100.0f);
}

// The change is spread over the layout's rooms, so one event counts for less in a layout with many
// rooms. In a guest room layout with four rooms, a change of 12 is divided by 6 and adds 2. With
// no rooms the divisor would be zero, hence the early return.
void Layout::add_impression(float change)
{
    const int32_t n = room_count();
    if (n == 0)
        return;
    const float divisor = static_cast<float>(n) * (kind == guest_room ? 1.5f : 10.0f);
    impression = std::clamp(impression + change / divisor, -100.0f, 100.0f);
}

void Layout::decay_impression()
{
    // Moves the impression a fixed share of the way to 0 from either side, without crossing it: 40
    // becomes 34 in a guest room and 36 elsewhere.
    impression += (0.0f - impression) * (kind == guest_room ? 0.15f : 0.1f);
}

int32_t Layout::average_daily_uses() const
{
    return room_work::average_daily_uses(*this);
}

void Layout::reset_daily_uses()
{
    daily_uses[0] = 0;
    // -1 keeps a day without a record apart from a day counted with no uses.
    for (int i = 1; i < day_count; ++i)
        daily_uses[i] = -1;
    for (int32_t n = area_count(); n >= 1; --n)
        if (LayoutArea* a = get_area(n))
            a->reset_daily_uses();
}

// ---- prices and figures

void Layout::set_price(int32_t p)
{
    price = p;
    OpinionList::on_price_changed(number, kind, p);
}

// Gives the price as a percentage of the row's highest price, held to 0..95. Products are taken in
// 64 bits so that a large price times 100 does not overflow. A kind whose row has no highest price
// gives 0 before anything else is looked at.
int32_t Layout::price_level() const
{
    const RoomRow* row = row_of(kind);
    if (!row || row->max_price == 0)
        return 0;
    int32_t level = 0;
    // These kinds take the mean over their priced areas, and the layout's own price is not used.
    // Each term is cut to a whole percent before it is added.
    if (kind == 5 || kind == 6) {
        int64_t sum = 0;
        int32_t terms = 0;
        for (int32_t n = area_count(); n >= 1; --n) {
            const LayoutArea* a = get_area(n);
            const RoomRow* ar = a ? row_of(a->kind) : nullptr;
            if (ar && ar->max_price != 0)
                sum += int64_t(a->price) * 100 / ar->max_price, ++terms;
        }
        level = terms ? static_cast<int32_t>(sum / terms) : 0;
    } else if (kind >= 11 && kind <= 14) {
        // The scale runs backwards here: a price of 30 out of 40 gives 25, and the highest price
        // gives 0.
        level = static_cast<int32_t>(100 - int64_t(price) * 100 / row->max_price);
    } else if (kind >= 15 && kind <= 17) {
        level = 0;
    } else {
        level = static_cast<int32_t>(int64_t(price) * 100 / row->max_price);
    }
    return std::clamp(level, 0, 95);
}

int32_t Layout::price_level_for_item(int32_t item) const
{
    const Item* it = item_array.get(item);
    const LayoutArea* a = it ? layout_area_list.get(it->room_area) : nullptr;
    const RoomRow* ar = a ? row_of(a->kind) : nullptr;
    // An area that can carry a price of its own answers for its items; the layout's level is the
    // answer for the others, and also for an item number that is not found.
    if (ar && ar->max_price != 0)
        return a->price_level();
    return price_level();
}

float Layout::average_price_ratio() const
{
    int64_t sum = 0;
    int32_t terms = 0;
    for (int32_t n = area_count(); n >= 1; --n) {
        const LayoutArea* a = get_area(n);
        const RoomRow* ar = a ? row_of(a->kind) : nullptr;
        if (ar && ar->max_price != 0)
            sum += int64_t(a->price) * 100 / ar->max_price, ++terms;
    }
    // The layout's own price joins as one more term with the same weight as an area. Areas at 50
    // and 70 with a layout at 61 give 181 / 3, cut to 60. Unlike price_level(), the result is not
    // clamped.
    if (const RoomRow* row = row_of(kind); row && row->max_price != 0)
        sum += int64_t(price) * 100 / row->max_price, ++terms;
    return terms ? static_cast<float>(sum / terms) : 0.0f;
}

int32_t Layout::value_index() const
{
    // Kept in 32 bits: a value base above 181 would wrap in 16.
    const RoomRow* row = row_of(kind);
    if (!row)
        return 0;
    const int32_t square = int32_t(row->value_base) * row->value_base;
    // A guest room's value follows its price: base 10, default price 100 and price 150 give 150. A
    // default price of 0 gives 0 instead of a division by zero.
    if (kind == guest_room)
        return row->default_price
                   ? static_cast<int32_t>(int64_t(square) * price / row->default_price)
                   : 0;
    return square;
}

// Adds up monthly amounts and divides by 30 at the end. A layout of 20 by 15 with 60 of
// maintenance costs (240 + 60) / 30 = 10 a day.
float Layout::daily_cost() const
{
    const float area = static_cast<float>(width) * static_cast<float>(height);
    float maintenance = 0.0f;
    float dining = 0.0f;
    const Room* first = room_count() > 0 ? get_room(1) : nullptr;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* it = get_item(n);
        const ItemDef* d = it ? it->def() : nullptr;
        if (!d)
            continue;
        maintenance += static_cast<float>(d->maintenance);
        if (d->class_id != dining_class || !first)
            continue;
        // The pickable items hang on the copy in a room, not on the layout's item, so the first
        // room stands in for the rest. With no room there is no dining part.
        if (const Item* copy = first->copy_of(it->number))
            for (int32_t i = 1; i <= copy->pickable_count; ++i)
                if (const Item* p = item_array.get(copy->itempick_item_of(i)))
                    if (const ItemDef* pd = p->def())
                        dining += static_cast<float>(pd->maintenance);
    }
    float options = 0.0f;
    if (kind == guest_room)
        for (int32_t n = area_count(); n >= 1; --n)
            if (const LayoutArea* a = get_area(n); a && a->kind == kind_two_users)
                for (uint8_t o : a->options)
                    options += o == 1 ? 1.0f : o == 2 ? 2.0f : o == 3 ? 4.0f : 0.0f;
    float pool_cost = 0.0f;
    if (const Pool* p = pool ? pool_sys.get(pool) : nullptr)
        pool_cost = static_cast<float>(p->upkeep);
    return (area * 0.8f + maintenance + dining + options + pool_cost) / 30.0f;
}

namespace {

// In the first 30 days of the game there is no full month behind, so the running figure stands
// alone. Later the missing days are filled from last month: on month day 10 two thirds of last
// month's figure are added.
float month_figure(float this_month, float last_month)
{
    if (game_clock.day - game_clock.first_day < 30)
        return this_month;
    // Capped at 30 so that day 31 does not give last month a negative share.
    const int32_t d = std::min(game_clock.month_day, 30);
    return this_month + last_month * static_cast<float>(30 - d) / 30.0f;
}

} // namespace

float Layout::month_revenue() const
{
    return month_figure(revenue_month, revenue_last_month);
}

float Layout::month_costs() const
{
    return month_figure(costs_month, costs_last_month);
}

int32_t Layout::count_opinions(int32_t key) const
{
    return OpinionList::count_about(number, key);
}

int32_t Layout::light_amount() const
{
    int32_t a = 0;
    for (int32_t n = item_count(); n >= 1; --n) {
        // dynamic_cast of a null pointer gives null, so this one test covers both a missing item
        // and one that is no lamp.
        const auto* lamp = dynamic_cast<const ItemLight*>(get_item(n));
        if (!lamp || !item_res.is_light_type(lamp->type_id()))
            continue;
        // The diameter in whole steps of 32, squared below as the lit surface. Radius 80 gives 5,
        // and with brightness 0.5 the lamp adds 12.5. The running sum is cut to a whole number
        // after each lamp.
        const int32_t c = static_cast<int32_t>(lamp->radius * 2.0f / 32.0f);
        a = static_cast<int32_t>(static_cast<float>(c * c) * lamp->brightness +
                                 static_cast<float>(a));
    }
    return kind == 7 ? a * 2 : a;
}

// ---- counts and choices

bool Layout::item_is_usable(int32_t item) const
{
    const Item* it = item_array.get(item);
    if (!it || it->class_id() != 11)
        return true;
    const ItemSet* s = item_set_array.get(it->item_set);
    const ItemSetRow* row = s ? item_set_res.row(s->def_number) : nullptr;
    return !(row && (row->class_id == 109 || row->class_id == 167));
}

namespace {

// The area rule of the area-restricted counts: with an area, the item's
// corner lies in it; with 0, the item stands in no area or, in a guest room,
// in a bath.
bool in_area(const Layout& l, const Item& it, int32_t area)
{
    // With an area the test goes by position and not by the item's room_area link. A number that
    // names no area matches nothing.
    if (area != 0) {
        const LayoutArea* a = layout_area_list.get(area);
        return a && a->contains(it.rect_x1, it.rect_y1);
    }
    const LayoutArea* own = layout_area_list.get(it.room_area);
    return !own || (l.kind == Layout::guest_room && own->kind == kind_bath);
}

const ItemSetRow* set_row_of(const Item& it)
{
    const ItemSet* s = item_set_array.get(it.item_set);
    return s ? item_set_res.row(s->def_number) : nullptr;
}

} // namespace

int32_t Layout::count_usable_items_of_type(int32_t type) const
{
    int32_t n = 0;
    for_items(*this,
              [&](const Item& it) { n += it.type_id() == type && item_is_usable(it.number); });
    return n;
}

int32_t Layout::count_usable_items_of_class(int32_t item_class) const
{
    int32_t n = 0;
    for_items(*this, [&](const Item& it) {
        n += it.class_id() == item_class && item_is_usable(it.number);
    });
    return n;
}

// Stricter than the count with area 0: an item in a guest room's bath has an area of its own and
// is left out here, while in_area() lets it in.
int32_t Layout::count_items_of_class_outside_areas(int32_t item_class) const
{
    int32_t n = 0;
    for_items(*this, [&](const Item& it) {
        n += it.class_id() == item_class && item_is_usable(it.number) &&
             !layout_area_list.get(it.room_area);
    });
    return n;
}

int32_t Layout::count_items_of_type_in_area(int32_t type, int32_t area) const
{
    int32_t n = 0;
    for_items(*this, [&](const Item& it) {
        n += it.type_id() == type && item_is_usable(it.number) && in_area(*this, it, area);
    });
    return n;
}

int32_t Layout::count_items_of_class_in_area(int32_t item_class, int32_t area) const
{
    int32_t n = 0;
    for_items(*this, [&](const Item& it) {
        n += it.class_id() == item_class && item_is_usable(it.number) && in_area(*this, it, area);
    });
    return n;
}

// Counts the items that belong to such sets, not the sets: one set with three items in this layout
// adds three. Usability is not asked, unlike in the counts above.
int32_t Layout::count_set_items_of_class(int32_t value) const
{
    int32_t n = 0;
    for_items(*this, [&](const Item& it) {
        const ItemSetRow* r = set_row_of(it);
        n += r && r->class_id == value;
    });
    return n;
}

int32_t Layout::count_set_items_of_type(int32_t value) const
{
    int32_t n = 0;
    for_items(*this, [&](const Item& it) {
        const ItemSetRow* r = set_row_of(it);
        n += r && r->type_id == value;
    });
    return n;
}

int32_t Layout::count_set_items_of_class_in_area(int32_t value, int32_t area) const
{
    int32_t n = 0;
    for_items(*this, [&](const Item& it) {
        const ItemSetRow* r = set_row_of(it);
        n += r && r->class_id == value && in_area(*this, it, area);
    });
    return n;
}

int32_t Layout::count_set_items_of_type_in_area(int32_t value, int32_t area) const
{
    int32_t n = 0;
    for_items(*this, [&](const Item& it) {
        const ItemSetRow* r = set_row_of(it);
        n += r && r->type_id == value && in_area(*this, it, area);
    });
    return n;
}

// Goes by the room_area link alone, so area 0 finds just the items whose link is 0.
// has_item_of_class_at() widens that case by the rule of in_area().
bool Layout::has_item_of_class_in_area(int32_t item_class, int32_t area) const
{
    bool found = false;
    for_items(*this, [&](const Item& it) {
        found = found || (it.class_id() == item_class && it.room_area == area);
    });
    return found;
}

bool Layout::has_item_of_class_at(int32_t item_class, int32_t area) const
{
    bool found = false;
    for_items(*this, [&](const Item& it) {
        found = found || (it.class_id() == item_class &&
                          (area == 0 ? in_area(*this, it, 0) : it.room_area == area));
    });
    return found;
}

bool Layout::has_item_of_type_at(int32_t type, int32_t area) const
{
    bool found = false;
    for_items(*this, [&](const Item& it) {
        found = found || (it.type_id() == type &&
                          (area == 0 ? in_area(*this, it, 0) : it.room_area == area));
    });
    return found;
}

namespace {

// A random one of the candidates, met walking from the last: r := random
// (count), then the candidate after skipping r others.
template <class P>
int32_t random_candidate(int32_t total, P is_candidate,
                         int32_t (*number_at)(const Layout&, int32_t), const Layout& l)
{
    int32_t n = 0;
    for (int32_t i = total; i >= 1; --i)
        n += is_candidate(i);
    if (n == 0)
        return 0;
    int32_t skip = misc.random(n);
    for (int32_t i = total; i >= 1; --i)
        if (is_candidate(i) && skip-- == 0)
            return number_at(l, i);
    return 0;
}

int32_t item_at(const Layout& l, int32_t i)
{
    return l.item_number(i);
}

int32_t area_at(const Layout& l, int32_t i)
{
    return l.area_number(i);
}

} // namespace

// Area 0 means anywhere in the layout here, areas included.
int32_t Layout::random_item_of_class(int32_t item_class, int32_t area) const
{
    return random_candidate(
        item_count(),
        [&](int32_t i) {
            const Item* it = get_item(i);
            return it && it->class_id() == item_class && (area == 0 || it->room_area == area);
        },
        item_at, *this);
}

int32_t Layout::random_item_of_type(int32_t type, int32_t area) const
{
    return random_candidate(
        item_count(),
        [&](int32_t i) {
            const Item* it = get_item(i);
            if (!it || it->type_id() != type)
                return false;
            if (area != 0)
                return it->room_area == area;
            // With area 0 a guest room leaves out the items standing in areas of kind_two_users;
            // items in its other areas stay in the draw.
            const LayoutArea* own = layout_area_list.get(it->room_area);
            return !(kind == guest_room && own && own->kind == kind_two_users);
        },
        item_at, *this);
}

int32_t Layout::pick_area_of_kind(int32_t area_kind) const
{
    return random_candidate(
        area_count(),
        [&](int32_t i) {
            const LayoutArea* a = get_area(i);
            return a && a->kind == area_kind;
        },
        area_at, *this);
}

// ---- walls on or off

void Layout::set_enclosure(int32_t mode)
{
    const RoomRow* row = row_of(kind);
    // mode is tested as a bit of the row's mask of permitted enclosures. Asking for the present
    // mode or one not permitted changes nothing.
    if (mode == enclosure || !row || (row->enclosures & mode) == 0)
        return;
    enclosure = static_cast<uint8_t>(mode);
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->set_open(mode);
    if (mode != open)
        return;
    drop_loose_wall_items_once();
    std::vector<std::unique_ptr<Item>> lifted;
    // Walking from the last place keeps the places still ahead in order while remove_item() takes
    // entries out.
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        if (!it)
            continue;
        const char l = room_work::letter_of(*it);
        // Wall items go when they stand in no area, since the walls of an area remain. Letter 'D'
        // goes wherever it stands.
        const bool wall =
            (l == 'W' || l == 'I' || l == 'D' || l == 'S') && !layout_area_list.get(it->room_area);
        if (wall || l == 'D')
            remove_item(*it);
    }
    for (int32_t n = area_count(); n >= 1; --n)
        if (const LayoutArea* a = get_area(n))
            lift_items_at_area(*a, *a, lifted);
}
