// The guests' requirement check, the same for every firm kind: is a
// requirement met in a layout (area) or on the first floor. One that falls
// short records an opinion and costs ratings; an item better than expected
// gains them.
#include "firms/Firm.h"

#include "firms/FirmTables.h"
#include "firms/FirmType.h"
#include "firms/Opinion.h"
#include "firms/Service.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>

namespace {

// These family codes are item type ids from their own families, so family_of() can return them
// next to plain type ids without a clash.
constexpr int32_t tv_code = 63;
constexpr int32_t pair_code = 49;
constexpr int32_t n_code = 110;
// The rating category that takes changes when no layout is judged.
constexpr int32_t first_floor_kind = 15;

// The family an item type id is counted in.
int32_t family_of(int32_t type)
{
    if (ItemRes::is_tv_type(type))
        return tv_code;
    if (ItemRes::is_type_49_50(type))
        return pair_code;
    if (ItemRes::is_type_110_111(type))
        return n_code;
    return type;
}

// A day's use count; the records are packed, so it is taken by value.
int32_t uses_of(int32_t v)
{
    // Negative counts are taken as no use at all.
    return v > 0 ? v : 0;
}

bool is_set_type(int32_t type)
{
    return ItemRes::is_type_384_392_397(type);
}

bool is_set_class(int32_t item_class)
{
    return ItemRes::is_type_105_111(item_class);
}

// Area 0 means the whole layout. Set types have to go through the set counters, the rest through
// the item counters; class_count() splits the same way.
int32_t type_count(const Layout& l, int32_t type, int32_t area)
{
    if (is_set_type(type))
        return area ? l.count_set_items_of_type_in_area(type, area)
                    : l.count_set_items_of_type(type);
    return area ? l.count_items_of_type_in_area(type, area) : l.count_usable_items_of_type(type);
}

int32_t class_count(const Layout& l, int32_t item_class, int32_t area)
{
    if (is_set_class(item_class))
        return area ? l.count_set_items_of_class_in_area(item_class, area)
                    : l.count_set_items_of_class(item_class);
    return area ? l.count_items_of_class_in_area(item_class, area)
                : l.count_usable_items_of_class(item_class);
}

// The number of a type family's items in the layout (area).
int32_t family_count(const Layout& l, int32_t code, int32_t area, bool for_quantity)
{
    if (code == tv_code) {
        // Types of this family stand in for one another, so their counts are simply added.
        int32_t c = 0;
        for (int32_t t : {63, 51, 61, 339})
            c += type_count(l, t, area);
        return c;
    }
    if (code == pair_code) {
        const int32_t one = type_count(l, 49, area), two = type_count(l, 50, area);
        return for_quantity ? (one > 0 && two == 0 ? 1 : 0) : one + two;
    }
    // For the quantity test the two types only count together, and only once: 5 and 2 give 1, 5
    // and 0 give 0. The presence test adds them, so either one is enough there.
    if (code == n_code) {
        const int32_t n = type_count(l, 110, area), o = type_count(l, 111, area);
        return for_quantity ? (n > 0 && o > 0 ? 1 : 0) : n + o;
    }
    return type_count(l, code, area);
}

// Adds up the first daily use count of the layout's areas, for the kinds whose use is judged by
// area rather than by layout.
int32_t area_users(const Layout& l)
{
    int32_t sum = 0;
    for (int32_t i = 1; i <= l.area_count(); ++i)
        if (const LayoutArea* a = l.get_area(i))
            sum += uses_of(a->daily_uses[0]);
    return sum;
}

// Too few for the users of the place.
bool too_few(int32_t type, int32_t c, const Layout& l, const LayoutArea* a)
{
    // An item serves 6, 8 or 10 users depending on the place, and the area's kind is tried before
    // the layout's. In an area of kind 22, 3 items suffice for 18 uses but not for 19. Without
    // users nothing is too few, even with no items.
    const int32_t layout_users = uses_of(l.daily_uses[0]);
    if (a && a->kind >= 22 && a->kind <= 29)
        return c * 6 < uses_of(a->daily_uses[0]);
    if (a && a->kind >= 18 && a->kind <= 21)
        return c * 10 < area_users(l);
    if (l.kind == 5)
        return c * 6 < area_users(l);
    if (l.kind == 9)
        return c * 6 < (type == 4 ? layout_users : area_users(l));
    return c * 8 < layout_users;
}

// A random item of the family in the layout (area), tried in the family's
// order; 0 for none.
int32_t family_item(const Layout& l, int32_t code, int32_t area)
{
    std::initializer_list<int32_t> order = {code};
    // Assigning an initializer_list copies only a view of its array, so the arrays must live as
    // long as order is read; static ones do.
    static const std::initializer_list<int32_t> tv = {61, 339, 51, 63};
    static const std::initializer_list<int32_t> pair = {50, 49};
    static const std::initializer_list<int32_t> en = {110, 111};
    if (code == tv_code)
        order = tv;
    else if (code == pair_code)
        order = pair;
    else if (code == n_code)
        order = en;
    int32_t found = 0;
    bool first = true;
    for (int32_t t : order) {
        // The first type is always tried. A later one is tried if nothing was found yet, or else
        // on a draw of 0 from misc.random(4), and replaces the earlier find only if it yields an
        // item itself. The order thus sets how likely each type is to be judged.
        if (first || !found || misc.random(4) == 0)
            if (const int32_t item = l.random_item_of_type(t, area))
                found = item;
        first = false;
    }
    return found;
}

// The current scenario forbids the room or area kind.
bool scenario_forbids(int32_t kind)
{
    // Scenario 0 forbids nothing and skips the table.
    return game.scenario != 0 && !scenario_res.allows_room_type(game.scenario, kind);
}

// More tables than the staff serve at per tables a head, and a draw among the
// tables that comes past them: reported; short only below the list's limit.
// The opinion keeps the head count, which a hire is compared with.
void staffing_test(int32_t tables, int32_t staff, int32_t per, int32_t limit, bool& reported,
                   bool& short_of, int32_t& value)
{
    // With 12 tables and 2 staff at 5 a head, 10 are served, so only a draw above 10 counts. When
    // the staff are at the limit, reported is set without short_of: the caller learns of it, but
    // no opinion or rating cost follows. If the test doesn't trip, the outputs stay untouched.
    if (tables > staff * per && misc.random(tables) + 1 > staff * per) {
        reported = true;
        short_of = staff < limit;
        value = staff;
    }
}

// The room's service level; -1 for a kind without one.
int32_t service_level_of(const Room* room)
{
    // A dynamic_cast of a null room gives null, so no room also ends in -1.
    if (const auto* r = dynamic_cast<const RoomKind2*>(room))
        return r->service_level;
    if (const auto* r = dynamic_cast<const RoomStaffedKind*>(room))
        return r->service_level;
    return -1;
}

// A random member of the staff who serve the guests of the room (the
// restaurant's second list): its staff record; none without one.
const Staff* random_server(const Room* room)
{
    int32_t count = 0;
    const int32_t* staff = nullptr;
    if (const auto* r = dynamic_cast<const RoomKind2*>(room))
        count = r->staff_count_b, staff = r->staff_b;
    else if (const auto* r = dynamic_cast<const RoomStaffedKind*>(room))
        count = r->staff_count, staff = r->staff;
    // Clamped to bound the index drawn below; with no staff the draw is skipped altogether.
    count = std::clamp(count, 0, RoomStaffedKind::max_staff);
    if (count == 0)
        return nullptr;
    const Unit* u = unit_array.get(staff[misc.random(count)]);
    return u ? u->get_staff_record() : nullptr;
}

// Looks only at the current cuisine. A missing list counts as empty, and one entry under any food
// type is enough to make the menu non-empty.
bool menu_empty(const RoomKind2& r)
{
    for (int32_t t = 1; t <= RoomKind2::food_types; ++t)
        if (const Dynarr* list = r.menu_list(r.cuisine, t); list && list->count() > 0)
            return false;
    return true;
}

bool in_item_set(const Item& it)
{
    return item_set_array.get(it.item_set) != nullptr;
}

} // namespace

// Judges one requirement and returns 1 if it fell short or was reported, else 0. The type picks
// the test, and the test decides what code means: an item type or class, a room or area kind, or a
// service number. An unknown layout means the first floor is judged. The cases only fill short_of,
// reported, value and gain; ratings and opinions change after the switch, so a new case needs no
// more than those four.
int32_t Firm::check_requirement(int32_t type, int32_t code, int32_t layout, int32_t area,
                                int32_t expectation)
{
    // Comes before all else, so for other firm rows no rating moves and no opinion is recorded.
    if (!FirmType::is_duzav_kind(firm_row))
        return 0;
    const OpinionRecord* row =
        type >= 1 && type <= opinion_res.count ? opinion_res.row(type) : nullptr;
    if (!row)
        return 0;
    Layout* l = layout_list.get(layout);
    // An area counts only along with a layout; without a valid one, kind falls back to the
    // layout's.
    const LayoutArea* a = l ? layout_area_list.get(area) : nullptr;
    const Floor* floor = get_floor(1);
    const int32_t kind = a ? a->kind : l ? l->kind : 0;
    // The layout's first room stands for the layout in the tests of staff, kitchen and menu.
    const Room* room = l ? l->get_room(1) : nullptr;
    bool short_of = false, reported = false;
    int32_t value = 0;
    float gain = 0.0f;

    switch (type) {
    case 1:
    case 2:
    case 5:
    case 6: {
        // Types 5 to 8 repeat the tests of 1 to 4 by item class instead of item type.
        const bool by_class = type >= 5;
        int32_t item = 0;
        if (!l)
            item = !floor     ? 0
                   : by_class ? floor->random_item_number_of_class(code)
                              : floor->random_item_number_of_type(family_of(code));
        else
            item = by_class ? l->random_item_of_class(code, area) : family_item(*l, code, area);
        const Item* it = item_array.get(item);
        const ItemDef* def = it && it->def_number >= 1 && it->def_number <= item_res.count
                                 ? item_res.row(it->def_number)
                                 : nullptr;
        // Finding no item isn't a shortfall here; types 3 and 7 judge absence.
        if (!def)
            break;
        const int32_t level = by_class ? item_res.class_requirement(def->class_id, l ? kind : 0)
                                       : item_res.type_requirement(def->type_id, l ? kind : 0);
        // Types 1 and 5 judge items with a requirement level of 1 or more, types 2 and 6 only
        // those from 7 up.
        const int32_t minimum = type == 1 || type == 5 ? 1 : 7;
        // On the first floor a chair of a set is always judged.
        const bool set_chair =
            !l && (type == 1 || type == 5) && def->class_id == 11 && in_item_set(*it);
        if (level < minimum && !set_chair)
            break;
        const int32_t q = def->quality;
        // The item's reference value caps the standard, so an item isn't measured against more
        // than that value.
        const int32_t r = opinion_reference_value(type, it->def_number);
        // The table's tolerance applies only above 10; smaller values are raised to 10.
        const int32_t t = static_cast<int32_t>(row->tolerance > 10.0f ? row->tolerance : 10.0f);
        // In a layout its price sets the standard, that of the item's area
        // where the area is priced.
        const int32_t e = l ? l->price_level_for_item(item) : std::clamp(expectation, 0, 100);
        // e1 is the capped standard, e2 the same after a random swing of a fifth either way,
        // capped again. With a standard of 60 and a reference of 50, e1 is 50 and e2 lies between
        // 40 and 50.
        const int32_t e1 = std::min(e, r);
        const int32_t e2 = std::min(
            static_cast<int32_t>(misc.random_frange(0.8f, 1.2f) * static_cast<float>(e1)), r);
        value = q;
        // Reaching e2 gains in proportion to the surplus, while a shortfall is measured from e1
        // less the tolerance. In between nothing happens: with e1 50, e2 48 and a tolerance of 10,
        // quality 42 neither gains nor costs.
        if (q >= e2) {
            // A zero divisor in the table gives no gain instead of a division by zero.
            if (row->divisor != 0.0f)
                gain = static_cast<float>(q - e2) * row->gain / row->divisor;
        } else if (q < e1 - t) {
            // Tables and chairs of a set in a layout are judged with the set.
            short_of = !(l && (def->class_id == 8 || def->class_id == 11) && in_item_set(*it));
        }
        break;
    }
    case 3:
    case 7: {
        const bool by_class = type == 7;
        const int32_t level = by_class ? item_res.class_requirement(code, kind)
                                       : item_res.type_requirement(family_of(code), kind);
        // Presence is judged only from requirement level 2 up, quantity (types 4 and 8) only from
        // level 4.
        if (level < 2)
            break;
        // A firm without a first floor is not short of anything on it.
        if (!l)
            short_of = floor && (by_class ? floor->count_items_of_class(code)
                                          : floor->count_items_of_type(code)) == 0;
        else
            short_of = (by_class ? class_count(*l, code, area)
                                 : family_count(*l, family_of(code), area, false)) == 0;
        break;
    }
    case 4:
    case 8: {
        const bool by_class = type == 8;
        const int32_t level = by_class ? item_res.class_requirement(code, kind)
                                       : item_res.type_requirement(family_of(code), kind);
        if (level < 4)
            break;
        if (!l) {
            // The first floor has no user count here, so only a complete lack of the item type is
            // short; classes aren't judged.
            short_of = !by_class && floor && floor->count_items_of_type(code) == 0;
            break;
        }
        const int32_t c =
            by_class ? class_count(*l, code, area) : family_count(*l, family_of(code), area, true);
        // The value keeps the number present, and stays 0 when there were enough.
        if (too_few(type, c, *l, a)) {
            short_of = true;
            value = c;
        }
        break;
    }
    case 9:
        // A forbidden kind is reported but not short, so the firm pays no rating for a room the
        // scenario doesn't let it have.
        if (scenario_forbids(code))
            reported = true;
        else
            short_of = count_rooms_of_kind(code) == 0;
        break;
    case 10:
        short_of = l && l->width * l->height < l->value_index();
        break;
    case 11:
        if (scenario_forbids(code)) {
            reported = true;
        } else if (l) {
            bool have = false;
            for (int32_t i = 1; i <= l->area_count() && !have; ++i)
                if (const LayoutArea* x = l->get_area(i); x && x->kind == code)
                    have = true;
            short_of = !have;
        }
        break;
    case 12:
        if (a) {
            const RoomRow* r =
                a->kind >= 1 && a->kind <= room_res.count ? room_res.row(a->kind) : nullptr;
            const int32_t m = r ? r->min_size : 0;
            // Both corners belong to the area, hence the + 1: x1 = 2 and x2 = 5 make 4 cells. A
            // minimum size of 4 asks for 16 cells in total, whatever the shape. A kind outside the
            // table has minimum 0 and is never short.
            const auto cells = (a->x2 - a->x1 + 1) * (a->y2 - a->y1 + 1);
            short_of = cells < static_cast<int16_t>(m * m);
        }
        break;
    case 15:
        // Services count from 1; a number out of range or an empty entry leaves the requirement
        // met.
        if (code > 0 && code <= service_count())
            if (const Service* s = get_service(code))
                short_of = !s->is_open();
        break;
    case 16:
        // The floors keep no light amount yet: only a layout is judged.
        short_of = l && l->light_amount() < l->width * l->height;
        break;
    case 19:
    case 27:
    case 31:
        // The opinion keeps the price, which a lower one remedies.
        short_of = l && l->price > 1 && l->price > misc.random_range(8, 10);
        // Set whether or not the price was too high. The limit is drawn anew each time: a price of
        // 8 is never short, 11 always is, and 9 or 10 depend on the draw.
        value = l ? l->price : 0;
        break;
    case 20:
    case 23:
        // The restaurant's kitchen (20) or its other equipment (23), scored
        // against a tenth of the standard.
        if (const auto* r = room ? dynamic_cast<const RoomKind2*>(room) : nullptr) {
            value = static_cast<int32_t>(type == 20 ? r->kitchen_score() : r->score_class54());
            // A score of 6 against a price level of 70 is short, as 60 < 70; a score of 10 never
            // is. l can't be null here, since room was taken from it.
            short_of = value < 10 && value * 10 < l->price_level();
        }
        break;
    case 21:
        if (const auto* r = room ? dynamic_cast<const RoomKind2*>(room) : nullptr) {
            const int32_t tables = r->count_usable_items_of_type(RoomKind2::table_type);
            const int32_t b = r->staff_count_b;
            // Stricter than type 22, at 4 tables a head instead of 5, and with the second staff
            // list full it reports nothing.
            short_of =
                tables > b * 4 && b < RoomKind2::max_staff_b && misc.random(tables) + 1 > b * 4;
            value = b;
        }
        break;
    case 22:
    case 25:
        if (const auto* r = room ? dynamic_cast<const RoomKind2*>(room) : nullptr) {
            const int32_t tables = r->count_usable_items_of_type(RoomKind2::table_type);
            // The second staff list is measured at 5 tables a head, the first at 9.
            if (type == 22)
                staffing_test(tables, r->staff_count_b, 5, RoomKind2::max_staff_b, reported,
                              short_of, value);
            else
                staffing_test(tables, r->staff_count_a, 9, RoomKind2::max_staff_a, reported,
                              short_of, value);
        }
        break;
    case 24:
    case 30:
    case 34:
        // The serving staff's skill against the standard; the opinion is
        // about the room and keeps the skill, which training remedies.
        if (const Staff* s = random_server(room)) {
            const int32_t q = static_cast<int32_t>(s->skill);
            // A server was found only through a room, and the room came from l, so l is set.
            const int32_t standard = l->price_level();
            const int32_t x =
                static_cast<int32_t>(misc.random_frange(0.8f, 1.2f) * static_cast<float>(standard));
            // Replaces the caller's code; the relevance test and the opinion below both see the
            // room number.
            code = room->number;
            value = q;
            // The gain is measured from the random standard, the shortfall from the fixed one less
            // 10. At a standard of 70, skill 75 against a draw of 65 gains 3, skill 55 is short,
            // and skill 62 against a draw of 68 does neither.
            if (q >= x)
                gain = static_cast<float>(q - x) * 0.3f;
            else
                short_of = q < standard - 10 && s->skill < 100.0f;
        }
        break;
    case 28:
    case 32:
        // A negative level means no such room or a kind without service, which isn't judged.
        if (const int32_t level = service_level_of(room); level >= 0) {
            value = level;
            short_of = level < 10 && level * 10 < l->price_level();
        }
        break;
    case 26:
        // Cuisine 5 is exempt from needing a menu.
        if (const auto* r = room ? dynamic_cast<const RoomKind2*>(room) : nullptr)
            short_of = r->cuisine != 5 && menu_empty(*r);
        break;
    case 29:
        if (const auto* r = room ? dynamic_cast<const RoomKind4*>(room) : nullptr)
            staffing_test(r->count_usable_items_of_type(RoomKind4::table_type), r->staff_count, 6,
                          RoomStaffedKind::max_staff, reported, short_of, value);
        break;
    case 33:
        if (const auto* r = room ? dynamic_cast<const RoomKind3*>(room) : nullptr)
            staffing_test(r->count_usable_items_of_type(RoomKind3::table_type), r->staff_count, 5,
                          RoomStaffedKind::max_staff, reported, short_of, value);
        break;
    default:
        break;
    }

    // The layout takes the change in full, the firm's category a share by number of rooms: -8 on a
    // layout of kind 2 with 4 such rooms in the firm gives the layout -8 and category 2 -0.2.
    auto apply = [&](float change) {
        if (!l) {
            adjust_rating(first_floor_kind, change);
        } else {
            l->add_impression(change);
            adjust_rating(l->kind, scale_rating_change(l->kind, change));
        }
    };
    // Applied before the relevance test, so a gain counts even when the opinion is then dropped.
    if (gain != 0.0f)
        apply(gain);
    // An irrelevant opinion costs nothing and the caller gets 0, even if the test fell short.
    if (!OpinionList::is_relevant(type, static_cast<int16_t>(code), static_cast<int16_t>(value),
                                  area, layout))
        return 0;
    if (short_of) {
        auto o = std::make_unique<Opinion>();
        o->set(type, number, layout, area, code, value);
        // Hands the opinion over, so o is empty afterwards. The rating cost follows for each
        // shortfall, apart from what merge() does with the opinion.
        OpinionList::merge(std::move(o));
        apply(-row->weight);
    }
    return short_of || reported ? 1 : 0;
}
