// What guests, staff and the build tools ask a firm of its contents: its
// layouts and rooms by kind, what stands at its site, whether an activity
// can be done there, where a new unit may stand and which way units walk in
// and out, which lift serves a cell; and the firm's making and removing of
// units and hiring and dismissing of staff.
#include "firms/Firm.h"

#include "activities/ActivityTables.h"
#include "firms/Customer.h"
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "floors/Lift.h"
#include "grounds/Land.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include "ilib/Angle8.h"
#include "ilib/Misc.h"

#include <cstdio>
#include <cstring>

namespace {

// A quarter turn in radians. It is taken off an exit angle before that is matched to a side, and
// added to a firm's own direction where no cell is found.
constexpr float half_pi = 1.5707964f;

// A layout matches a kind when it is of that room kind or holds an area of
// it; kind 0 matches every layout.
bool matches_kind(const Layout& l, int32_t kind)
{
    return kind == 0 || l.kind == kind || l.has_area_kind(kind);
}

// Whether the counts below would be above 0: the first room found will do,
// for the activity draw asks this of every code.
bool has_rooms_of_kind(const Firm& f, int32_t kind)
{
    const int32_t n = f.layout_count();
    // A matching layout without rooms does not end the search, as a later one may have some. Empty
    // slots are passed over.
    for (int32_t i = 1; i <= n; ++i)
        if (const Layout* l = f.get_layout(i); l && matches_kind(*l, kind) && l->room_count() > 0)
            return true;
    return false;
}

// Folds the two tests, no first floor and no record for it, into one null that callers check once.
const FloorRow* first_floor_row(const Firm& f)
{
    const Floor* first = f.get_floor(1);
    return first ? first->row_record() : nullptr;
}

Pathway* first_outdoor_pathway(const Firm& f)
{
    const Floor* o = f.get_outdoor_floor(1);
    return o ? pathways.get(o->pathway) : nullptr;
}

// Counts by class id or by type id, as by_class says. A null floor starts the loop at 0, so the
// count is 0 and callers need no test of their own.
int32_t count_items(const Floor* f, bool by_class, int32_t id)
{
    int32_t n = 0;
    for (int32_t i = f ? f->item_count() : 0; i >= 1; --i) {
        const Item* it = f->get_item(i);
        if (it && (by_class ? it->class_id() : it->type_id()) == id)
            ++n;
    }
    return n;
}

int64_t squared_distance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    // Widened before the subtraction, since a square soon outgrows 32 bits: cells 50000 apart give
    // 2500000000, above the 2147483647 an int32_t can hold.
    const int64_t dx = int64_t{ax} - bx;
    const int64_t dy = int64_t{ay} - by;
    return dx * dx + dy * dy;
}

// Tests the rectangle reaching one cell to each side, not the cell alone, so a unit put there does
// not start right against something.
bool free_square(const Floor& f, int32_t x, int32_t y)
{
    return f.rect_is_free(x - 1, y - 1, x + 1, y + 1);
}

} // namespace

// ---- layouts

int32_t Firm::count_layouts_of_kind(int32_t kind) const
{
    // Layouts without rooms count too, and one that merely holds an area of the kind counts like
    // one of the kind itself. new_layout numbers its names by this.
    int32_t n = 0;
    for (int32_t i = 1; i <= layout_count(); ++i)
        if (const Layout* l = get_layout(i); l && matches_kind(*l, kind))
            ++n;
    return n;
}

// A matching layout adds all its rooms, once, even if it matches both by its own kind and by an
// area.
int32_t Firm::count_rooms_of_kind(int32_t kind) const
{
    int32_t n = 0;
    for (int32_t i = 1; i <= layout_count(); ++i)
        if (const Layout* l = get_layout(i); l && matches_kind(*l, kind))
            n += l->room_count();
    return n;
}

// Draws a layout first and then a room in it, so rooms are not equally likely: with one layout of
// 1 room and another of 9, the single room comes up half the time. Kind 0 is no wildcard here,
// unlike in matches_kind.
int32_t Firm::random_room_of_kind(int32_t kind) const
{
    constexpr int32_t max_candidates = 10;
    const Layout* candidates[max_candidates] = {};
    int32_t found = 0;
    // Goes from the last layout down and stops at ten candidates, so with more than ten matches
    // those in the lowest slots are not drawn.
    for (int32_t i = layout_count(); i >= 1 && found < max_candidates; --i) {
        const Layout* l = get_layout(i);
        if (l && (l->kind == kind || l->has_area_kind(kind)) && l->room_count() >= 1)
            candidates[found++] = l;
    }
    // Must come before the draws, which need at least one candidate; the room test above likewise
    // ensures that the chosen layout has a room.
    if (found == 0)
        return 0;
    const Layout* l = candidates[misc.random(found)];
    return l->room_number(misc.random(l->room_count()) + 1);
}

// Gives the number of the first layout that passes every test, or 0. Only the layout's own kind
// counts here, not its areas; kind 0 and a null name each switch their test off. Names are
// compared without regard to case.
int32_t Firm::find_layout(int32_t kind, const char* name_text, int32_t min_rooms) const
{
    for (int32_t i = 1; i <= layout_count(); ++i) {
        const Layout* l = get_layout(i);
        if (!l || (kind != 0 && l->kind != kind) || l->room_count() < min_rooms)
            continue;
        if (name_text && Misc::compare_nocase(l->name_text().c_str(), name_text) != 0)
            continue;
        return l->number;
    }
    return 0;
}

// The layout after (step 1) or before (step -1) the current one among those
// of the kind with enough rooms, wrapping round; a lone match is no step.
int32_t Firm::step_layout_of_kind(int32_t kind, int32_t current, int32_t min_rooms,
                                  int32_t step) const
{
    // Gives the layout's number, or 0 for no match, so that one value is both the test and the
    // result.
    auto match = [&](int32_t i) {
        const Layout* l = get_layout(i);
        return l && (kind == 0 || l->kind == kind) && l->room_count() >= min_rooms ? l->number : 0;
    };
    const int32_t first = step > 0 ? 1 : layout_count();
    const int32_t end = step > 0 ? layout_count() + 1 : 0;
    // With no current layout there is nothing to get past, and the first match in the direction of
    // travel is returned.
    bool passed = current == 0;
    for (int32_t i = first; i != end; i += step) {
        const int32_t m = match(i);
        if (m && passed)
            return m;
        // Tested after the match above, so the current layout never returns itself. It counts as
        // passed even if it no longer fits the kind or the room count.
        if (layout_number(i) == current)
            passed = true;
    }
    // Without a current layout the first pass has already tried every slot, so there is nothing to
    // wrap to.
    if (current == 0)
        return 0;
    // Wraps round. With matches numbered 4, 9 and 12, stepping forward from 12 ends the first pass
    // empty-handed and gives 4 here. If 4 is the only match and also the current one, the result
    // is 0.
    for (int32_t i = first; i != end; i += step)
        if (const int32_t m = match(i))
            return m == current ? 0 : m;
    return 0;
}

int32_t Firm::next_layout_of_kind(int32_t kind, int32_t current, int32_t min_rooms) const
{
    return step_layout_of_kind(kind, current, min_rooms, 1);
}

int32_t Firm::prev_layout_of_kind(int32_t kind, int32_t current, int32_t min_rooms) const
{
    return step_layout_of_kind(kind, current, min_rooms, -1);
}

// Tries the base with 1, 2 and so on up to 100 and keeps the first that no layout of this firm
// bears, ignoring case: with Suite1 and suite2 taken, the base Suite gives Suite3. The text is
// compared as it fits into out. If all hundred are taken, the bare base is written without a
// check.
void Firm::unique_layout_name(const char* base, char* out, int32_t size) const
{
    if (!out || size <= 0)
        return;
    const char* b = base ? base : "";
    for (int32_t k = 1; k <= 100; ++k) {
        std::snprintf(out, static_cast<size_t>(size), "%s%d", b, k);
        bool taken = false;
        for (int32_t i = 1; i <= layout_count() && !taken; ++i)
            if (const Layout* l = get_layout(i))
                taken = Misc::compare_nocase(l->name_text().c_str(), out) == 0;
        if (!taken)
            return;
    }
    std::snprintf(out, static_cast<size_t>(size), "%s", b);
}

int32_t Firm::new_layout(int32_t room_kind)
{
    const int32_t n = layout_list.add_new(room_kind, number);
    Layout* l = layout_list.get(n);
    if (!l)
        return 0;
    // Must precede the naming below: the count then includes the new layout, so the first of a
    // kind ends in 1 and not 0.
    add_layout(n);
    const RoomRow* r = room_res.row(room_kind);
    char text[80];
    std::snprintf(text, sizeof text, "%s %d", r ? r->name : "", count_layouts_of_kind(room_kind));
    l->set_name(text);
    return n;
}

int32_t Firm::remove_layout(int32_t layout)
{
    // The layout leaves the global list first, then the firm's own. The result is 1 whatever was
    // passed in.
    layout_list.remove(layout);
    drop_layout(layout);
    return 1;
}

// ---- the site

Floor* Firm::site_floor() const
{
    // The site floor is outdoor floor 1 of the firm that owns the land, reached from this firm's
    // place through its land, so it may belong to another firm. A gap anywhere along the way gives
    // null.
    const Place* p = place_list.get(place);
    const Land* land = p ? p->get_land() : nullptr;
    const Firm* owner = land ? firm_list.get(land->owner_firm()) : nullptr;
    return owner ? owner->get_outdoor_floor(1) : nullptr;
}

int32_t Firm::count_site_items_of_type(int32_t type) const
{
    return count_items(site_floor(), false, type);
}

int32_t Firm::count_site_items_of_class(int32_t item_class) const
{
    return count_items(site_floor(), true, item_class);
}

// A pool record alone is not enough; it must have at least one tile.
bool Firm::site_pool_has_parts() const
{
    const Floor* f = site_floor();
    const Pool* p = f ? pool_sys.get(f->pool) : nullptr;
    return p && p->tile_count >= 1;
}

namespace {

// The rooms of the kind on the site's firms; with first_only a count of 1
// says that there is one.
int32_t rooms_on_site(const Firm& site, int32_t kind, bool first_only)
{
    if (!place_list.get(site.place))
        return 0;
    int32_t n = 0;
    for (int32_t i = 1; i <= firm_list.count(); ++i) {
        const Firm* f = firm_list.get(i);
        // Firms share a site when town, group and place all agree. The asking firm meets this
        // itself, so its own rooms are included when it is in the list.
        if (!f || f->town != site.town || f->group != site.group || f->place != site.place)
            continue;
        if (!first_only)
            n += f->count_rooms_of_kind(kind);
        else if (has_rooms_of_kind(*f, kind))
            return 1;
    }
    // Kind 9 can also be met without a room: one more is counted if a unit can be placed and an
    // item of type 344 or 345 stands at the site. Mode 1 stops at the first free cell, as only its
    // existence matters and the cell is dropped.
    if (kind == 9) {
        int32_t fl = 0, x = 0, y = 0;
        if (site.find_add_unit_cell(fl, x, y, 1) &&
            (site.count_site_items_of_type(344) > 0 || site.count_site_items_of_type(345) > 0))
            ++n;
    }
    return n;
}

} // namespace

int32_t Firm::count_room_kind_on_site(int32_t kind) const
{
    return rooms_on_site(*this, kind, false);
}

bool Firm::activity_available(int32_t activity, int32_t) const
{
    // The answer depends on the code: some need a room in this firm, some a room anywhere on the
    // site, some candidate customers, and codes without a case of their own are available. The
    // second argument is not used.
    const int32_t k = activity_room_kind(activity);
    // Kept as a lambda so that the search through the firms runs only for the codes that need it.
    auto candidates = [&] { return customer_candidate_firms(town, 7, number) > 0; };
    switch (activity) {
    case 26:
        return count_site_type343_items() > 0 && count_site_items_of_type(306) > 0;
    case 30:
    case 37:
    case 41:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
        // The test for 0 is needed because kind 0 matches every layout, and an activity without a
        // room kind would then be offered wherever there is any room.
        return k != 0 && has_rooms_of_kind(*this, k);
    case 35:
        return true;
    case 36:
        return false;
    case 38:
        // Either a room on the site or a pool will do. The rooms are tried first, so the customer
        // search is skipped when one is found.
        return (k != 0 && rooms_on_site(*this, k, true) > 0) ||
               (candidates() && site_pool_has_parts());
    case 42:
    case 43:
    case 44:
    case 57:
    case 58:
        return k != 0 && rooms_on_site(*this, k, true) > 0;
    case 55:
        return candidates();
    case 56:
        return candidates() && count_site_items_of_type(314) > 0;
    default:
        return true;
    }
}

// ---- units and staff

int32_t Firm::create_unit(int32_t unit_row)
{
    // The row's name links two tables: the row of the same name is looked up in sql_unit_res, and
    // add_unit gets both. A row without a name creates nothing.
    const char* row_name = unit_res.record_name(unit_row);
    if (!row_name)
        return 0;
    const int32_t n = unit_array.add_unit(unit_row, sql_unit_res.find(row_name));
    Unit* u = unit_array.get(n);
    if (!u)
        return 0;
    // The unit now stands in the global array and in the firm's own list; delete_unit has to take
    // it out of both.
    add_unit(n);
    u->town = town;
    return n;
}

void Firm::delete_unit(int32_t unit)
{
    unit_array.remove_unit(unit);
    remove_unit(unit);
}

int32_t Firm::hire_staff(int32_t unit_row)
{
    const UnitRow* r = unit_res.row(unit_row);
    return r ? hire_staff_of_gender(unit_row, r->gender) : 0;
}

// Makes the unit, then asks the roster for a staff record, and ties the two together. Returns the
// staff number, or 0 if any part is lacking, in which case no unit is left behind.
int32_t Firm::hire_staff_of_gender(int32_t unit_row, char gender)
{
    const UnitRow* r = unit_res.row(unit_row);
    if (!r || !staff_roster)
        return 0;
    const int32_t job = r->unit_type;
    const UnitTypeRow* t = unit_res.unit_type ? unit_res.unit_type->row(job) : nullptr;
    // A job without a row in the unit type table is hired at a salary of 0.
    const int32_t job_salary = t ? t->value : 0;
    const int32_t u = create_unit(unit_row);
    if (u == 0)
        return 0;
    const int32_t s = staff_roster->hire(job, gender);
    Staff* staff = staff_list.get(s);
    if (!staff) {
        // No record for this job: the unit made for it goes again.
        delete_unit(u);
        return 0;
    }
    add_staff_record(s);
    // The pay level is a percentage of the job's salary: level 120 on 1500 gives 1800. Multiplying
    // before dividing keeps the precision.
    staff->salary = staff_roster->pay_level * job_salary / 100;
    staff->firm = number;
    staff->unit = u;
    if (Unit* unit = unit_array.get(u)) {
        // The link runs both ways, the record naming the unit and the unit naming the record, so a
        // change to one side must be made to the other.
        unit->staff_record = s;
        unit->set_clothes(staff_outfit_id(), true);
    }
    return s;
}

// Even a firm without a roster drops the number from its own list.
void Firm::dismiss_staff(int32_t staff)
{
    if (staff_roster)
        staff_roster->dismiss(staff);
    remove_staff_record(staff);
}

// Each value is checked by itself, and one out of range leaves the old setting, so passing 0
// changes only the other. Nothing is redrawn here; apply_staff_uniform dresses the staff already
// hired.
void Firm::set_staff_uniform(int32_t style, int32_t variant)
{
    if (style >= 1 && style <= 3)
        uniform_style = style;
    if (variant >= 1 && variant <= 4)
        uniform_variant = variant;
}

void Firm::apply_staff_uniform()
{
    // The clothes read the firm's uniform style and variant as they load.
    for (int32_t n = 1; n <= staff_list.count(); ++n) {
        // The list holds the staff of all firms, so each record is matched on its firm. One whose
        // unit is gone is skipped.
        const Staff* s = staff_list.get(n);
        if (Unit* u = s && s->firm == number ? unit_array.get(s->unit) : nullptr)
            u->set_clothes(staff_outfit_id(), true);
    }
}

// Gives 0 when the clothes type table is not there.
int32_t casual_outfit_id()
{
    const UnitClothesTypeRes* t = unit_clothes_res.unit_clothes_type;
    return t ? t->find("CASUAL") : 0;
}

int32_t staff_outfit_id()
{
    const UnitClothesTypeRes* t = unit_clothes_res.unit_clothes_type;
    return t ? t->find("STAFF") : 0;
}

// ---- unit cells and paths

int32_t Firm::find_add_unit_cell(int32_t& floor_out, int32_t& x, int32_t& y, int32_t mode) const
{
    // A firm of type 7 leaves the search to its outdoor pathway; the others search the arrival
    // rectangle of their first floor. There mode 0 picks at random, mode 1 takes the first free
    // cell, and mode 2 the one nearest the x and y passed in.
    if (type_id() == 7) {
        const Floor* o = get_outdoor_floor(1);
        if (!o)
            return 0;
        floor_out = o->number;
        const Pathway* p = pathways.get(o->pathway);
        int32_t d = 0;
        return p && p->find_free_cell(x, y, d, mode) ? 1 : 0;
    }
    const Floor* f = get_floor(1);
    const FloorRow* r = f ? f->row_record() : nullptr;
    if (!r)
        return 0;
    // Set before the search, so the caller's floor may change even when the result is 0.
    floor_out = f->number;
    auto is_free = [f](int32_t cx, int32_t cy) {
        const FloorGridCell* c = f->get_grid_cell(cx, cy);
        return c && c->is_free();
    };
    // Eight blind draws usually settle it in a mostly empty area without a full scan. When all
    // eight hit taken cells, the scan below still finds any cell that is left.
    if (mode == 0) {
        for (int32_t t = 0; t < 8; ++t) {
            const int32_t cx = misc.random_range(r->arrival_x1, r->arrival_x2);
            const int32_t cy = misc.random_range(r->arrival_y1, r->arrival_y2);
            if (is_free(cx, cy)) {
                x = cx, y = cy;
                return 1;
            }
        }
    }
    // Kept aside because x and y are overwritten with each better cell, while mode 2 must go on
    // measuring from the point first given.
    const int32_t given_x = x, given_y = y;
    int32_t j = 0;
    int64_t best = 0;
    for (int32_t cy = r->arrival_y1; cy <= r->arrival_y2; ++cy) {
        for (int32_t cx = r->arrival_x1; cx <= r->arrival_x2; ++cx) {
            if (!is_free(cx, cy))
                continue;
            const int64_t d = squared_distance(cx, cy, given_x, given_y);
            bool take = j == 0;
            // Gives every free cell the same chance without storing them. The first is taken, the
            // second replaces it with chance 1/2, the third with 1/3, so after three each holds
            // 1/3.
            if (mode == 0 && j > 0)
                take = misc.random(j + 1) == 0;
            else if (mode == 2 && j > 0)
                take = d < best;
            if (take) {
                x = cx, y = cy;
                best = d;
                if (mode == 1)
                    return 1;
            }
            // Counts free cells only; the chances above and the result below both rest on that.
            ++j;
        }
    }
    return j > 0 ? 1 : 0;
}

// Looks for a free cell inside the room and, failing that, anywhere on its floor outside the
// rooms, so a result of 1 does not promise a cell in the room. floor_out is set as soon as the
// room exists, even if the search then fails.
int32_t Firm::find_cell_in_room(int32_t room, int32_t& floor_out, int32_t& x, int32_t& y) const
{
    const Room* r = room_list.get(room);
    if (!r)
        return 0;
    floor_out = r->floor;
    const Floor* f = floor_list.get(r->floor);
    if (!f)
        return 0;
    // A room narrower than two cells has no inner cell to draw from.
    if (r->width >= 2 && r->height >= 2) {
        for (int32_t t = 0; t < 100; ++t) {
            const int32_t cx = r->x + misc.random(r->width - 2) + 1;
            const int32_t cy = r->y + misc.random(r->height - 2) + 1;
            const FloorGridCell* c = f->get_grid_cell(cx, cy);
            if (free_square(*f, cx, cy) && c && c->get(FloorGridCell::area_cover) == 0) {
                x = cx, y = cy;
                return 1;
            }
        }
    }
    // The attempts are bounded, so a full floor ends in 0 and not in an endless loop, and a nearly
    // full one may give 0 although a free cell remains.
    for (int32_t t = 0; t < 100; ++t) {
        const int32_t cx = misc.random(f->width);
        const int32_t cy = misc.random(f->height);
        const FloorGridCell* c = f->get_grid_cell(cx, cy);
        if (free_square(*f, cx, cy) && c && c->get(FloorGridCell::in_room) == 0) {
            x = cx, y = cy;
            return 1;
        }
    }
    return 0;
}

bool Firm::in_arrival_area(int32_t floor, int32_t x, int32_t y) const
{
    if (type_id() == 7) {
        const Floor* o = get_outdoor_floor(1);
        const Pathway* p = first_outdoor_pathway(*this);
        // For type 7 the cell has to lie on the outdoor floor and at an open edge of its pathway.
        return o && o->number == floor && p && p->at_open_edge(x, y);
    }
    const FloorRow* r = first_floor_row(*this);
    // Both ends of each range belong to the area, as in the scan of find_add_unit_cell.
    return r && x >= r->arrival_x1 && x <= r->arrival_x2 && y >= r->arrival_y1 &&
           y <= r->arrival_y2;
}

int32_t Firm::entrance_path_count() const
{
    // An outdoor way has two points, one close to the cell and one further off; outdoor_point
    // works them out.
    if (type_id() == 7)
        return 2;
    const FirmDefRow* r = row_record();
    return r ? static_cast<int32_t>(r->enter_path_index) : 0;
}

int32_t Firm::exit_path_count() const
{
    if (type_id() == 7)
        return 2;
    const FirmDefRow* r = row_record();
    // The point at enter_path_index ends the way in and also begins the way out, hence the 1. With
    // 7 points and index 4, the way in is points 1 to 4 and the way out 4 to 7, four each.
    return r ? static_cast<int32_t>(r->path_count) - static_cast<int32_t>(r->enter_path_index) + 1
             : 0;
}

namespace {

// A way in or out of an outdoor firm: from a cell's centre, shifted by the
// quarter the angle names.
D3DVECTOR outdoor_point(const Firm& firm, int32_t n, int32_t x, int32_t y, float angle, bool in)
{
    // Both at -1 is how arrival_cell and departure_cell say that no cell was found.
    if (x == -1 && y == -1)
        return firm.position;
    const Floor* o = firm.get_outdoor_floor(1);
    if (!o)
        return firm.position;
    float wx = 0.0f, wy = 0.0f;
    o->grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
    D3DVECTOR p{wx, wy, o->position.z + 18.0f};
    Angle8 a;
    // departure_cell has already taken 90 degrees off, so an exit ends up half a turn from its
    // edge, and the sign s below undoes that. An edge at 180 becomes 0 on the way out and still
    // shifts x by +100, just as on the way in.
    a.from_radians(in ? angle : angle - half_pi);
    // Angle8 has 64 steps to a quarter turn. An angle that is not an exact quarter gives -1 and
    // leaves the point at the cell, merely raised.
    const int32_t q = a.value() == 0     ? 0
                      : a.value() == 64  ? 90
                      : a.value() == 128 ? 180
                      : a.value() == 192 ? 270
                                         : -1;
    const float s = in ? 1.0f : -1.0f;
    // The far point is the first on the way in and the second on the way out, so units come from a
    // distance and leave towards it.
    const bool far = in ? n == 1 : n == 2;
    switch (q) {
    case 180:
        p.x += 100.0f * s;
        if (far)
            p.y -= 500.0f * s;
        break;
    case 270:
        p.y += 100.0f * s;
        if (far)
            p.x += 500.0f * s;
        break;
    case 0:
        p.x -= 100.0f * s;
        if (far)
            p.y += 500.0f * s;
        break;
    case 90:
        p.y -= 100.0f * s;
        if (far)
            p.x -= 500.0f * s;
        break;
    default:
        break;
    }
    return p;
}

} // namespace

D3DVECTOR Firm::entrance_path_point(int32_t n, int32_t x, int32_t y, float angle) const
{
    if (type_id() == 7)
        return outdoor_point(*this, n, x, y, angle, true);
    const FirmDefRow* r = row_record();
    const FirmParts* p = row_parts();
    // The points are numbered from 1 and the array from 0. A number out of range, or a firm
    // without path data, gives the firm's own position.
    if (!r || !p || !p->path || n < 1 || n > static_cast<int32_t>(r->path_count))
        return position;
    const FirmPathPoint& pt = p->path[n - 1];
    return offset_to_world(pt.x, pt.y, pt.z);
}

D3DVECTOR Firm::exit_path_point(int32_t n, int32_t x, int32_t y, float angle) const
{
    if (type_id() == 7)
        return outdoor_point(*this, n, x, y, angle, false);
    const FirmDefRow* r = row_record();
    const FirmParts* p = row_parts();
    // Exit point 1 is the entry at enter_path_index: with index 4, n of 1 gives 4 and n of 3 gives
    // 6. Without a row it is 0, which the range test refuses.
    const int32_t i = r ? static_cast<int32_t>(r->enter_path_index) + n - 1 : 0;
    if (!r || !p || !p->path || i < 1 || i > static_cast<int32_t>(r->path_count))
        return position;
    const FirmPathPoint& pt = p->path[i - 1];
    return offset_to_world(pt.x, pt.y, pt.z);
}

int32_t Firm::arrival_cell(int32_t& x, int32_t& y, float& angle) const
{
    const Pathway* p = type_id() == 7 ? first_outdoor_pathway(*this) : nullptr;
    int32_t d = 0;
    if (p && p->find_free_cell(x, y, d, 0)) {
        // The pathway gives its direction in degrees, and callers get radians.
        angle = static_cast<float>(d) * 3.14159265f / 180.0f;
        return 1;
    }
    // Firms of other types also end here. entrance_path_point does not use the cell or the angle
    // for them.
    x = y = -1;
    angle = direction + half_pi;
    return 0;
}

int32_t Firm::departure_cell(int32_t& x, int32_t& y, float& angle) const
{
    const Pathway* p = type_id() == 7 ? first_outdoor_pathway(*this) : nullptr;
    int32_t d = 0;
    if (p && p->find_free_cell(x, y, d, 2)) {
        // A quarter turn less than the pathway's direction: 180 becomes 90 degrees, about 1.57.
        // outdoor_point counts on this shift, so the two must change together.
        angle = static_cast<float>(d - 90) * 3.14159265f / 180.0f;
        return 1;
    }
    x = y = -1;
    angle = direction + half_pi;
    return 0;
}

int32_t Firm::random_lift() const
{
    const int32_t n = lift_count();
    // Leaves before the draw, which needs at least one lift to choose from.
    if (n == 0)
        return 0;
    const Lift* l = get_lift(misc.random(n) + 1);
    return l ? l->number : 0;
}

// Gives the number of the lift whose shaft covers the cell, or 0. Lifts whose car item is gone are
// passed over, and where shafts overlap the last lift wins.
int32_t Firm::lift_at_cell(int32_t x, int32_t y) const
{
    const FirmDefRow* r = row_record();
    const FirmParts* p = row_parts();
    for (int32_t n = lift_count(); n >= 1; --n) {
        const Lift* l = get_lift(n);
        if (!l || !item_array.get(l->car_item))
            continue;
        // The lift's shaft cells are those of its row entry.
        const int32_t e = n - 1;
        // Lifts and row entries are paired by position, so a lift beyond those in the row has no
        // known shaft.
        if (!r || !p || !p->lifts || e >= static_cast<int32_t>(r->lift_count))
            continue;
        const FirmLift& fl = p->lifts[e];
        // The shaft holds its low x and y and then its high x and y, all four inclusive.
        if (x >= fl.shaft[0] && x <= fl.shaft[2] && y >= fl.shaft[1] && y <= fl.shaft[3])
            return l->number;
    }
    return 0;
}
