// What the building and management code changed, checked against the
// opinions it may remedy. Each event visits the list from the last opinion
// to the first; a remedied one starts its expiry.
#include "firms/Opinion.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomTables.h"

namespace {

// Slots emptied by a removal give null from get() and are skipped, so f can rely on a live
// opinion.
template <class F> void each_opinion(F f)
{
    for (int32_t n = OpinionList::count(); n >= 1; --n)
        if (Opinion* o = OpinionList::get(n))
            f(*o);
}

constexpr int32_t tv_code = 63;   // '?': any television
constexpr int32_t pair_code = 49; // '1': the types 49 and 50
constexpr int32_t n_code = 110;   // 'n': the types 110 and 111
// An item class that is counted only inside the opinion's own area, whether it comes as the code
// of a type opinion or of a class opinion.
constexpr int32_t area_class = 17;

// The room kind the price, level and staff opinions of a type are about.
int32_t kind_of_type(int32_t type)
{
    // The layout events compare this kind with the opinion's code and with the layout's kind, so a
    // type added to one of their filters needs its case here too; otherwise it gets 0.
    switch (type) {
    case 19:
    case 20:
    case 21:
    case 22:
    case 25:
        return 2;
    case 27:
    case 28:
    case 29:
        return 4;
    case 31:
    case 32:
    case 33:
        return 3;
    default:
        return 0;
    }
}

// Does an item of this type answer an opinion about the code (types 1..4).
bool type_matches(int32_t code, int32_t type, const Opinion& o)
{
    // The three group codes are tested before the plain comparison, because each is also the
    // number of a real item type. A television does not answer an opinion about an area of kind
    // 15, whatever its type.
    if (code == tv_code) {
        const LayoutArea* a = layout_area_list.get(o.area);
        return ItemRes::is_tv_type(type) && !(a && a->kind == 15);
    }
    if (code == pair_code)
        return ItemRes::is_type_49_50(type);
    if (code == n_code)
        return ItemRes::is_type_110_111(type);
    return code == type;
}

// The count of an item type family in a layout area, placed items or set
// items.
int32_t family_in_area(const Layout& l, bool set, int32_t area, const int32_t* types, int32_t n)
{
    int32_t c = 0;
    for (int32_t i = 0; i < n; ++i)
        c += set ? l.count_set_items_of_type_in_area(types[i], area)
                 : l.count_items_of_type_in_area(types[i], area);
    return c;
}

// Group codes and class 17 are counted in the opinion's area, while a plain code counts the usable
// items of the whole layout. Code 49 therefore adds up types 49 and 50 in o.area, but code 50
// counts type 50 alone, everywhere in the layout.
int32_t type_count_in_layout(const Layout& l, bool set, const Opinion& o)
{
    static const int32_t tv[] = {63, 51, 61, 339};
    static const int32_t pair[] = {49, 50};
    static const int32_t en[] = {110, 111};
    if (o.code == area_class)
        return set ? l.count_set_items_of_class_in_area(area_class, o.area)
                   : l.count_items_of_class_in_area(area_class, o.area);
    if (o.code == tv_code)
        return family_in_area(l, set, o.area, tv, 4);
    if (o.code == pair_code)
        return family_in_area(l, set, o.area, pair, 2);
    if (o.code == n_code)
        return family_in_area(l, set, o.area, en, 2);
    return set ? l.count_set_items_of_type(o.code) : l.count_usable_items_of_type(o.code);
}

// The same split as for types: class 17 is counted by area, the other classes over the whole
// layout.
int32_t class_count_in_layout(const Layout& l, bool set, const Opinion& o)
{
    if (o.code == area_class)
        return set ? l.count_set_items_of_class_in_area(o.code, o.area)
                   : l.count_items_of_class_in_area(o.code, o.area);
    return set ? l.count_set_items_of_class(o.code) : l.count_usable_items_of_class(o.code);
}

Floor* first_floor(int32_t firm)
{
    const Firm* f = firm_list.get(firm);
    return f ? f->get_floor(1) : nullptr;
}

// Enough light for the layout, or, for a complaint about no layout, on the
// firm's first floor: a third of its free cells lit.
bool light_enough(const Opinion& o)
{
    // A layout needs at least one unit of light per cell, so 6 by 4 cells need 24.
    if (const Layout* l = layout_list.get(o.layout))
        return l->light_amount() >= l->width * l->height;
    // A layout number that finds nothing must not fall through to the floor test, which is meant
    // for opinions that name no layout.
    if (o.layout != 0)
        return false;
    const Floor* f = first_floor(o.firm);
    // The third is an integer division: with 100 free cells, 33 lit ones are enough.
    return f && f->lit_area() >= f->count_free_cells() / 3;
}

} // namespace

void OpinionList::item_or_set_added(bool set, int32_t row, int32_t firm, int32_t layout,
                                    int32_t area)
{
    // Quality stays 0 for a set; judge() leaves the quality opinions out in that case, so the 0 is
    // never compared.
    int32_t type = 0, item_class = 0, quality = 0;
    if (set) {
        const ItemSetRow* r =
            row >= 1 && row <= item_set_res.count ? item_set_res.row(row) : nullptr;
        if (!r)
            return;
        type = r->type_id, item_class = r->class_id;
    } else {
        const ItemDef* r = row >= 1 && row <= item_res.count ? item_res.row(row) : nullptr;
        if (!r)
            return;
        type = r->type_id, item_class = r->class_id, quality = r->quality;
    }
    // Null here means layout 0, the firm's floor, since item_added and set_added turn away numbers
    // without a layout.
    const Layout* l = layout_list.get(layout);
    // Opinion types from `first` on, four of them, judge an item type (1..4)
    // or class (5..8): the first two its quality, which a set lacks, the
    // other two its count in the layout, or on the firm's first floor when
    // the opinion names no layout.
    auto judge = [&](Opinion& o, int32_t first, bool matches, auto layout_count, auto floor_count) {
        // With first 1 the quality types are 1 and 2 and the count types 3 and 4; with first 5
        // they are 5 and 6, then 7 and 8.
        const bool by_quality = o.type <= first + 1;
        if ((set && by_quality) || !matches)
            return;
        if (by_quality) {
            // The new item must beat the recorded quality: a value of 3 is remedied by 4, not by
            // another 3.
            if (quality > o.value)
                mark(o);
            return;
        }
        // In a layout the count has to reach the value, on the first floor it has to exceed it:
        // for a value of 2, two items do in a layout and three are needed on the floor. The counts
        // are taken from the present state, so the item must already be in place when the event is
        // sent.
        if (l) {
            if (layout_count(*l) >= o.value)
                mark(o);
        } else if (layout == 0) {
            const Floor* fl = first_floor(firm);
            if (fl && floor_count(*fl) > o.value)
                mark(o);
        }
    };
    each_opinion([&](Opinion& o) {
        // An opinion with area 0 is about the whole layout and is judged wherever the item went;
        // one with an area only when the item went into that area.
        if (o.resolved() || o.firm != firm || o.layout != layout || (o.area && o.area != area))
            return;
        const int32_t t = o.type;
        if (t >= 1 && t <= 4) {
            judge(
                o, 1, type_matches(o.code, type, o),
                [&](const Layout& in) { return type_count_in_layout(in, set, o); },
                [&](const Floor& fl) {
                    return set ? fl.count_set_items_of_type(o.code)
                               : fl.count_items_of_type(o.code);
                });
        } else if (t >= 5 && t <= 8) {
            judge(
                o, 5, item_class == o.code,
                [&](const Layout& in) { return class_count_in_layout(in, set, o); },
                [&](const Floor& fl) {
                    return set ? fl.count_set_items_of_class(o.code)
                               : fl.count_items_of_class(o.code);
                });
        } else if (t == 16) {
            // Light is measured anew for whatever item or set was added, without asking whether it
            // is a lamp.
            if (light_enough(o))
                mark(o);
        }
    });
}

void OpinionList::item_added(int32_t item_row, int32_t firm, int32_t layout, int32_t area)
{
    if (layout != 0 && !layout_list.get(layout))
        return;
    item_or_set_added(false, item_row, firm, layout, area);
}

void OpinionList::set_added(int32_t set_type, int32_t firm, int32_t layout, int32_t area)
{
    if (layout != 0 && !layout_list.get(layout))
        return;
    item_or_set_added(true, set_type, firm, layout, area);
}

void OpinionList::room_added(int32_t room_type, int32_t firm)
{
    each_opinion([&](Opinion& o) {
        if (o.resolved() || o.firm != firm)
            return;
        // A new room answers the wish for its type at once, while a light opinion is measured
        // again and marked only if the light now suffices.
        if ((o.type == 9 && o.code == room_type) || (o.type == 16 && light_enough(o)))
            mark(o);
    });
}

void OpinionList::layout_resized(int32_t layout, int32_t firm)
{
    const Layout* l = layout_list.get(layout);
    if (!l)
        return;
    each_opinion([&](Opinion& o) {
        if (o.resolved() || o.firm != firm || o.layout != layout)
            return;
        // Type 10 asks for more cells than value_index(): a 5 by 4 layout passes with an index of
        // 19 but not with 20. on_price_changed makes the same test, so the two have to be changed
        // together.
        if ((o.type == 10 && l->width * l->height > l->value_index()) ||
            (o.type == 16 && light_enough(o)))
            mark(o);
    });
}

void OpinionList::area_added(int32_t area_kind, int32_t firm, int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    if (!l)
        return;
    // The areas are counted once before the walk, since the figure is the same for each opinion.
    // The new area has to be in the layout already: with a value of 1, the second area of the kind
    // is the one that remedies.
    int32_t have = 0;
    for (int32_t i = 1; i <= l->area_count(); ++i)
        if (const LayoutArea* a = l->get_area(i); a && a->kind == area_kind)
            ++have;
    each_opinion([&](Opinion& o) {
        if (!o.resolved() && o.firm == firm && o.layout == layout &&
            (o.type == 11 || o.type == 13) && o.code == area_kind && have > o.value)
            mark(o);
    });
}

void OpinionList::area_moved(int32_t area, int32_t firm)
{
    const LayoutArea* a = layout_area_list.get(area);
    if (!a)
        return;
    const RoomRow* r = a->kind >= 1 && a->kind <= room_res.count ? room_res.row(a->kind) : nullptr;
    const int32_t m = r ? r->min_size : 0;
    // Both corners belong to the area, hence the added 1: x from 2 to 5 and y from 1 to 3 make 4
    // by 3, or 12 cells.
    const auto cells = static_cast<int16_t>((a->x2 - a->x1 + 1) * (a->y2 - a->y1 + 1));
    each_opinion([&](Opinion& o) {
        // The area must be larger than a square of the minimum size: with a minimum of 3, 9 cells
        // are too few and 12 are enough.
        if (!o.resolved() && o.firm == firm && o.area == area && o.type == 12 && cells > m * m)
            mark(o);
    });
}

void OpinionList::service_opened(int32_t service)
{
    // Services 9 to 12 form a ladder in which a higher one also answers the wish for a lower one:
    // opening 11 remedies codes 9, 10 and 11 but leaves 12 standing. Firm and layout are not
    // compared.
    const bool ranged = service >= 9 && service <= 12;
    each_opinion([&](Opinion& o) {
        if (o.resolved() || o.type != 15)
            return;
        if (o.code == service || (ranged && o.code >= 9 && o.code <= 12 && service > o.code))
            mark(o);
    });
}

void OpinionList::on_service_level(int32_t layout, int32_t room_kind, int32_t level)
{
    const Layout* l = layout_list.get(layout);
    if (!l)
        return;
    each_opinion([&](Opinion& o) {
        if (o.resolved() || o.layout != layout || (o.type != 20 && o.type != 28 && o.type != 32))
            return;
        const int32_t k = kind_of_type(o.type);
        // The opinion's code, the kind in the event and the layout's present kind must all be the
        // type's kind, so an event or opinion for another kind of room has no effect. For type 28
        // that kind is 4.
        if (o.code == k && room_kind == k && l->kind == k && level > o.value)
            mark(o);
    });
}

void OpinionList::on_price_changed(int32_t layout, int32_t room_kind, int32_t price)
{
    const Layout* l = layout_list.get(layout);
    if (!l)
        return;
    each_opinion([&](Opinion& o) {
        if (o.resolved() || o.layout != layout)
            return;
        // Type 10 is settled by the layout's size against value_index() and ignores the new price
        // and the room kind, so it is handled before the price types.
        if (o.type == 10) {
            if (l->width * l->height > l->value_index())
                mark(o);
            return;
        }
        if (o.type != 19 && o.type != 27 && o.type != 31)
            return;
        const int32_t k = kind_of_type(o.type);
        // Only a real drop counts: an opinion with the value 80 is remedied at 79 and stands at
        // 80.
        if (o.code == k && room_kind == k && l->kind == k && price < o.value)
            mark(o);
    });
}

void OpinionList::on_staff_added(int32_t layout, int32_t count)
{
    const Layout* l = layout_list.get(layout);
    if (!l)
        return;
    each_opinion([&](Opinion& o) {
        if (o.resolved() || o.layout != layout)
            return;
        if (o.type != 21 && o.type != 22 && o.type != 29 && o.type != 33)
            return;
        // The new count must exceed the one recorded, so an opinion made with 2 staff needs a
        // third.
        if (o.code == kind_of_type(o.type) && o.code == l->kind && o.value < count)
            mark(o);
    });
}

void OpinionList::on_staff_added_b(int32_t layout, int32_t count)
{
    const Layout* l = layout_list.get(layout);
    if (!l)
        return;
    each_opinion([&](Opinion& o) {
        // Type 25 has its own event because its count is a separate figure; on_staff_added leaves
        // this type out.
        if (!o.resolved() && o.layout == layout && o.type == 25 && o.code == 2 && l->kind == 2 &&
            o.value < count)
            mark(o);
    });
}

void OpinionList::on_training(int32_t job_kind, float skill)
{
    if (job_kind != 4)
        return;
    each_opinion([&](Opinion& o) {
        // The skill is not tied to a firm or layout here: one training of job kind 4 may remedy
        // such opinions everywhere, provided they name a layout.
        if (!o.resolved() && (o.type == 24 || o.type == 30 || o.type == 34) && o.layout != 0 &&
            skill > static_cast<float>(o.value))
            mark(o);
    });
}

void OpinionList::light_changed(int32_t firm, int32_t layout, int32_t item)
{
    // The item only has to exist; what decides is the light measured now, so its state must be
    // changed before this is called.
    if (!item_array.get(item))
        return;
    each_opinion([&](Opinion& o) {
        if (!o.resolved() && o.firm == firm && o.layout == layout && o.type == 16 &&
            light_enough(o))
            mark(o);
    });
}

void OpinionList::guest_moved(int32_t customer)
{
    each_opinion([&](Opinion& o) {
        // The guest is identified by code alone, so firm and layout do not matter.
        if (!o.resolved() && o.type == 17 && o.code == customer)
            mark(o);
    });
}

void OpinionList::wish_granted(int32_t wish, int32_t guest)
{
    each_opinion([&](Opinion& o) {
        // The guest's number is kept in value, so the same wish of another guest stands.
        if (!o.resolved() && o.type == 18 && o.code == wish && o.value == guest)
            mark(o);
    });
}

void OpinionList::on_menu_changed(int32_t layout, int32_t food)
{
    // Without this, an event for layout 0 would match opinions that name no layout.
    if (layout == 0)
        return;
    each_opinion([&](Opinion& o) {
        if (!o.resolved() && o.type == 26 && o.code == food && o.layout == layout)
            mark(o);
    });
}

void OpinionList::on_layout_removed(int32_t layout)
{
    each_opinion([&](Opinion& o) {
        // Type and firm are not asked: an opinion about a layout that is gone has lost its
        // subject.
        if (o.layout == layout)
            mark(o);
    });
}

void OpinionList::on_layout_area_removed(int32_t layout, int32_t area)
{
    each_opinion([&](Opinion& o) {
        // Opinions about the layout as a whole carry area 0 and outlive the removal of one of its
        // areas.
        if (o.layout == layout && o.area == area)
            mark(o);
    });
}
