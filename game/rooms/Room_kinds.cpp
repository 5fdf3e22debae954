// What the room kinds without staff answer a visiting guest and the firms'
// customer handlers: charges, costs and order codes drawn by weight, the
// pool room's charges and guest action, and the meeting operations of
// plain rooms. Nothing changes but RoomKind11's price.
#include "rooms/RoomKinds.h"

#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "tables/TaskRes.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <algorithm>

namespace {

constexpr int32_t meeting = 30;
constexpr int32_t meeting_b = 31;
constexpr int32_t meeting_c = 32;

float random_factor()
{
    return misc.random_frange(0.95f, 1.05f);
}

const Layout* layout_of_number(int32_t n)
{
    return n ? layout_list.get(n) : nullptr;
}

int32_t price_of(const Room& r)
{
    const Layout* l = r.layout_of();
    return l ? l->price : 0;
}

// The layout area, when it belongs to that layout.
const LayoutArea* area_of_layout(int32_t area, int32_t layout)
{
    const LayoutArea* a = area ? layout_area_list.get(area) : nullptr;
    return a && a->layout == layout ? a : nullptr;
}

template <class F> void scan_items_back(const Room& r, F f)
{
    for (int32_t n = r.item_count(); n >= 1; --n)
        if (Item* it = r.get_item(n))
            if (!f(*it))
                return;
}

template <class F> void scan_areas_back(const Room& r, F f)
{
    for (int32_t n = r.area_count(); n >= 1; --n)
        if (RoomArea* a = r.get_area(n))
            if (!f(*a))
                return;
}

bool has_area_kind(const Room& r, int32_t kind)
{
    return r.find_area_of_kind(kind) != nullptr;
}

bool not_full(const Item& it)
{
    const ItemDef* d = it.def();
    return !d || it.occupied_groups != d->group_mask;
}

struct Weighted
{
    int32_t code;
    int32_t weight;
};

template <size_t N> int32_t draw_weighted(const Weighted (&table)[N], int32_t total)
{
    const int32_t k = misc.random_range(1, total);
    int32_t upto = 0;
    for (const Weighted& w : table) {
        upto += w.weight;
        if (k <= upto)
            return w.code;
    }
    return table[N - 1].code;
}

} // namespace

// ---- the guest room

int32_t RoomKind1::choose_class7_item(int32_t use_kind, int32_t) const
{
    if (use_kind != 1 && use_kind != 2)
        return 0;
    int32_t low[4], high[4];
    int32_t nl = 0, nh = 0;
    scan_items_back(*this, [&](const Item& it) {
        if (it.class_id() != 7 || !not_full(it))
            return true;
        const int32_t t = it.type_id();
        if (t >= 21 && t <= 23)
            low[nl++] = it.number;
        else if (t == 24)
            high[nh++] = it.number;
        return nl < 4 && nh < 4;
    });
    const bool take_high = use_kind == 1 ? nh > 0 : nl == 0;
    const int32_t* list = take_high ? high : low;
    const int32_t n = take_high ? nh : nl;
    return n ? list[misc.random_range(0, n - 1)] : 0;
}

int32_t RoomKind1::random_item_of_class29() const
{
    int32_t found[5];
    int32_t n = 0;
    scan_items_back(*this, [&](const Item& it) {
        if (it.class_id() == 29 && it.has_free_pickable_place())
            found[n++] = it.number;
        return n < 5;
    });
    return n ? found[misc.random(n)] : 0;
}

// ---- kind 5

int32_t RoomKind5::area_charge(int32_t count, int32_t layout_area) const
{
    if (layout_area == 0)
        return count * 20;
    const LayoutArea* a = area_of_layout(layout_area, layout);
    if (!a)
        return 0;
    return static_cast<int32_t>(static_cast<float>(a->price) * 0.5f * static_cast<float>(count) *
                                random_factor());
}

bool RoomKind5::has_all_area_kinds() const
{
    for (int32_t kind = 18; kind <= 29; ++kind)
        if (!has_area_kind(*this, kind))
            return false;
    return true;
}

int32_t Room::layout_value(int32_t layout_number, int32_t layout_area, int32_t count) const
{
    const int32_t l = static_cast<int16_t>(layout_number);
    const int32_t a = static_cast<int16_t>(layout_area);
    const Layout* lay = l > 0 ? layout_of_number(l) : nullptr;
    if (!lay)
        return 0;
    if (a == 0)
        return count * lay->price;
    const LayoutArea* area = a > 0 ? area_of_layout(a, l) : nullptr;
    return area ? count * area->price : 0;
}

// ---- kinds 7 and 8

int32_t RoomKind7::random_cost(int32_t) const
{
    return static_cast<int32_t>(static_cast<float>(price_of(*this)) * 0.5f * random_factor());
}

int32_t RoomKind7::layout_price(int16_t layout_number, int32_t) const
{
    const Layout* l = layout_number > 0 ? layout_of_number(layout_number) : nullptr;
    return l ? l->price : 0;
}

int32_t RoomKind7::pick_order(int32_t& order, int32_t& activity, int32_t& count) const
{
    order = activity = count = 0;
    static constexpr Weighted codes[] = {{11, 1}, {12, 3}, {91, 1}, {34, 5},
                                         {43, 1}, {52, 2}, {53, 6}};
    const int32_t code = draw_weighted(codes, 19);
    count = code == 11 || code == 43 ? 2 : 1;
    switch (code) {
    case 12:
        activity = 35;
        break;
    case 91:
        activity = 351;
        break;
    case 34:
        activity = 118;
        break;
    default:
        order = code;
        break;
    }
    return 1;
}

int32_t RoomKind8::random_cost(int32_t) const
{
    return static_cast<int32_t>(static_cast<float>(price_of(*this)) * 0.6f * random_factor());
}

int32_t RoomKind8::layout_price(int16_t layout_number, int32_t) const
{
    const Layout* l = layout_number > 0 ? layout_of_number(layout_number) : nullptr;
    return l ? l->price : 0;
}

int32_t RoomKind8::pick_order(int32_t& count) const
{
    static constexpr Weighted codes[] = {{11, 1}, {91, 1}, {36, 10}, {43, 1}, {52, 2}};
    const int32_t code = draw_weighted(codes, 15);
    count = code == 11 || code == 43 ? 2 : 1;
    return code;
}

// ---- the pool rooms

float RoomKind10::random_charge() const
{
    return static_cast<float>(price_of(*this)) * 0.4f * random_factor();
}

int32_t RoomKind10::layout_price(int16_t layout_number) const
{
    return RoomKindC::layout_price(layout_number);
}

int32_t RoomKind10::start_unit_action(int32_t unit, bool report_only)
{
    const int32_t kind = misc.random_range(1, 100) <= 30 ? 32 : 69;
    if (report_only)
        return kind;
    Unit* u = unit_array.get(unit);
    if (!u || !u->customer)
        return 0;
    // The current action is suspended under the visit; without room for
    // it the visit does not start.
    if (u->action.kind != 0 && !u->push_action())
        return 0;
    const TaskRow* row = task_res.row(kind);
    u->start_action(kind, number, row ? random_between_row_bounds(*row) : 0);
    return kind;
}

float RoomKindC::random_charge(const Room& room)
{
    return static_cast<float>(price_of(room)) * 0.5f * random_factor();
}

int32_t RoomKindC::layout_price(int16_t layout_number)
{
    const Layout* l = layout_number > 0 ? layout_of_number(layout_number) : nullptr;
    return l ? l->price : 0;
}

// ---- kind 11

bool RoomKind11::price_in_range(int32_t price) const
{
    const RoomRow* row = room_res.row(type_code);
    const int32_t p = static_cast<uint8_t>(price);
    return row && row->min_price <= p && p <= row->max_price;
}

void RoomKind11::set_price(int32_t price)
{
    if (Layout* l = layout_of())
        l->set_price(static_cast<uint8_t>(price));
}

int32_t RoomKind11::base_charge() const
{
    switch (type_code) {
    case 11:
        return misc.random_range(50, 100);
    case 12:
    case 13:
    case 14:
        return misc.random_range(60, 120);
    default:
        return 0;
    }
}

int32_t RoomKind11::charge(int32_t count) const
{
    if (count <= 0)
        return 0;
    // A discount beyond the whole would charge the guest a negative sum.
    const int32_t discount = std::clamp(price_of(*this), 0, 100);
    return static_cast<int32_t>(static_cast<float>(100 - discount) / 100.0f *
                                static_cast<float>(count * base_charge()));
}

int32_t RoomKind11::layout_price(int16_t layout_number, int32_t) const
{
    const Layout* l = layout_number > 0 ? layout_of_number(layout_number) : nullptr;
    return l ? l->price : 0;
}

// ---- meeting rooms

int32_t Room::meeting_area_price(int16_t layout_area, int32_t count) const
{
    const Layout* l = layout_of();
    if (!l || layout_area <= 0)
        return 0;
    const LayoutArea* a = area_of_layout(layout_area, l->number);
    if (!a)
        return 0;
    return a->kind == meeting || a->kind == meeting_c ? a->price : count * a->price;
}

int32_t Room::meeting_area_cost(int32_t layout_area, int32_t count) const
{
    const float price =
        static_cast<float>(meeting_area_price(static_cast<int16_t>(layout_area), count));
    return static_cast<int32_t>(price * 0.5f * random_factor());
}

int32_t Room::pick_free_meeting_area() const
{
    int32_t found[20];
    int32_t n = 0;
    scan_areas_back(*this, [&](const RoomArea& a) {
        if (a.kind == meeting && a.holder_gone())
            found[n++] = a.number;
        return n < 20;
    });
    return n ? found[misc.random(n)] : 0;
}

int32_t Room::count_meeting_areas() const
{
    return count_areas_of_kind(meeting);
}

int32_t Room::meeting_area_use_sum() const
{
    int32_t sum = 0;
    scan_areas_back(*this, [&](const RoomArea& a) {
        if (a.kind == meeting)
            if (const LayoutArea* la = layout_area_list.get(a.layout_area))
                sum += la->daily_uses[0];
        return true;
    });
    return sum;
}

int32_t Room::meeting_area_of_unit(int32_t unit) const
{
    int32_t found = 0;
    scan_areas_back(*this, [&](const RoomArea& a) {
        if (a.kind == meeting && unit != 0 && a.is_held_by(unit))
            found = a.number;
        return found == 0;
    });
    return found;
}

bool Room::has_meeting_areas() const
{
    return has_area_kind(*this, meeting) && has_area_kind(*this, meeting_b) &&
           has_area_kind(*this, meeting_c);
}

int32_t Room::choose_free_type105_item() const
{
    int32_t found[15];
    int32_t n = 0;
    scan_items_back(*this, [&](const Item& it) {
        const auto* bound = dynamic_cast<const ItemClass28*>(&it);
        if (it.type_id() == 105 && !(bound && unit_array.get(bound->bound_unit)))
            found[n++] = it.number;
        return n < 15;
    });
    return n ? found[misc.random(n)] : 0;
}
