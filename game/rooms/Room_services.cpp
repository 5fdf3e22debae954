// What guests, staff and firms ask a room: free places to stand, its
// centre, the units inside, its sort key and its areas; its scene and its
// world sector.
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomSector.h"
#include "rooms/RoomWork.h"

#include "units/Unit.h"

#include "ilib/Misc.h"

#include <algorithm>

namespace {

constexpr int32_t tries = 10;
// Size of the choice arrays below; the loops that fill them must stop at it.
constexpr int32_t max_choices = 20;

} // namespace

namespace {

// The layout area of the first area (in list order) whose rectangle holds
// the cell; 0 when none does.
int32_t cell_area(const Room& r, int32_t cx, int32_t cy)
{
    // Walks from the front of the list, while area_position walks from the back, so the two can
    // pick different areas where rectangles overlap.
    for (int32_t n = 1; n <= r.area_count(); ++n)
        if (const RoomArea* a = r.get_area(n); a && a->holds(cx, cy))
            return a->layout_area;
    return 0;
}

// Up to ten draws over the columns and rows; with an area, the cell's area
// must be it.
int draw_cell(const Room& r, D3DVECTOR& out, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2,
              bool by_area, int32_t layout_area)
{
    const Floor* f = r.floor_of();
    if (!f)
        return 0;
    for (int32_t i = 0; i < tries; ++i) {
        const int32_t cx = misc.random_range(cx1, cx2);
        const int32_t cy = misc.random_range(cy1, cy2);
        const FloorGridCell* c = f->get_grid_cell(cx, cy);
        // A rejected cell uses up one of the ten tries. A result of 0 therefore does not prove
        // that no free cell exists; out is then left as it was.
        if (!c || !c->is_free() || (by_area && cell_area(r, cx, cy) != layout_area))
            continue;
        float wx = 0.0f, wy = 0.0f;
        f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
        out = {wx, wy, f->position.z};
        return 1;
    }
    return 0;
}

} // namespace

// The outer ring of cells is left out of the draw: a room at column 4 with width 6 draws from
// columns 5 to 8.
int Room::random_free_position2(D3DVECTOR& out) const
{
    return draw_cell(*this, out, x + 1, y + 1, x + width - 2, y + height - 2, false, 0);
}

// Since cell_area gives 0 for a cell in no area, passing 0 as layout_area asks for a spot outside
// the areas.
int Room::random_free_position(D3DVECTOR& out, int32_t layout_area) const
{
    return draw_cell(*this, out, x + 1, y + 1, x + width - 2, y + height - 2, true, layout_area);
}

namespace {

// Cuts the square around the point down to the room's inner cells. For a room at column 10 with
// width 6, a point in column 13 and radius 3, the columns 10 to 16 become 11 to 14. Without a
// floor the cell stays 0, 0, which does no harm because draw_cell then returns 0.
void near_range(const Room& r, float wx, float wy, int32_t radius, int32_t& cx1, int32_t& cy1,
                int32_t& cx2, int32_t& cy2)
{
    int32_t cx = 0, cy = 0;
    if (const Floor* f = r.floor_of())
        f->world_to_grid(wx, wy, cx, cy);
    cx1 = std::max(r.x + 1, cx - radius);
    cx2 = std::min(r.x + r.width - 2, cx + radius);
    cy1 = std::max(r.y + 1, cy - radius);
    cy2 = std::min(r.y + r.height - 2, cy + radius);
}

} // namespace

int Room::random_free_position_near(D3DVECTOR& out, float wx, float wy, int32_t radius) const
{
    int32_t cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    near_range(*this, wx, wy, radius, cx1, cy1, cx2, cy2);
    return draw_cell(*this, out, cx1, cy1, cx2, cy2, false, 0);
}

int Room::random_free_position_near_in_area(D3DVECTOR& out, float wx, float wy, int32_t radius,
                                            int32_t layout_area) const
{
    int32_t cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    near_range(*this, wx, wy, radius, cx1, cy1, cx2, cy2);
    return draw_cell(*this, out, cx1, cy1, cx2, cy2, true, layout_area);
}

// The division rounds down, so an even width takes the left one of its two middle columns. At
// column 4, width 5 gives (5 + 8 - 1) / 2 = 6, and width 6 gives 13 / 2 = 6 too. The cell is not
// tested for being free.
int Room::centre_position(D3DVECTOR& out) const
{
    const int32_t cx = (width + 2 * x - 1) / 2;
    const int32_t cy = (height + 2 * y - 1) / 2;
    const Floor* f = floor_of();
    if (cx <= 0 || cy <= 0 || !f)
        return 0;
    float wx = 0.0f, wy = 0.0f;
    f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
    out = {wx, wy, f->position.z};
    return 1;
}

int32_t Room::count_units_inside(bool guests_only) const
{
    int32_t n = 0;
    // Keeps at least one column and one row in the range, even for a room without a size.
    const int32_t x2 = std::max(x, last_column()), y2 = std::max(y, last_row());
    room_work::for_each_unit([&](const Unit& u) {
        // Cheap tests first: only a unit whose cell lies in the rectangle
        // can stand in this room.
        if (u.floor != floor || u.hidden || u.cell_x < x || u.cell_x > x2 || u.cell_y < y ||
            u.cell_y > y2 || (guests_only && !room_work::unit_is_guest(u)))
            return;
        // The rectangle includes the wall lines, which a neighbour may share, so the position
        // itself has the last word.
        if (u.room_at_position() == number)
            ++n;
    });
    return n;
}

// Orders rooms by floor level, then by number: level 3 and number 7 give 307. Levels stay apart
// only while the numbers are below 100.
int32_t Room::sort_key() const
{
    const Floor* f = floor_of();
    return (f ? f->level : 0) * 100 + number_on_floor;
}

int32_t Room::count_areas_of_kind(int32_t area_kind) const
{
    int32_t n = 0;
    for (int32_t i = area_count(); i >= 1; --i)
        if (const RoomArea* a = get_area(i); a && a->kind == area_kind)
            ++n;
    return n;
}

// With several areas of the kind, the one latest in the list is returned.
RoomArea* Room::find_area_of_kind(int32_t area_kind) const
{
    for (int32_t i = area_count(); i >= 1; --i)
        if (RoomArea* a = get_area(i); a && a->kind == area_kind)
            return a;
    return nullptr;
}

RoomArea* Room::random_area_of_kind(int32_t area_kind) const
{
    RoomArea* found[max_choices];
    int32_t n = 0;
    // Collects from the end of the list and stops at twenty, so earlier areas beyond that are
    // never drawn.
    for (int32_t i = area_count(); i >= 1 && n < max_choices; --i)
        if (RoomArea* a = get_area(i); a && a->kind == area_kind)
            found[n++] = a;
    return n ? found[misc.random(n)] : nullptr;
}

// Sorts the usable areas of the kind into those already held under the unit's letter and the
// others, then draws at random. The others get a turn only when no area is preferred. The result
// is null for an unknown unit or when nothing can be taken.
RoomArea* Room::choose_area_for_unit(int32_t area_kind, int32_t unit) const
{
    const Unit* u = room_work::unit_at(unit);
    if (!u)
        return nullptr;
    RoomArea* preferred[max_choices];
    RoomArea* others[max_choices];
    int32_t np = 0, no = 0;
    // Held areas go by the letter the units take them with.
    const int32_t grade = u->gender();
    for (int32_t i = area_count(); i >= 1; --i) {
        RoomArea* a = get_area(i);
        if (!a || a->kind != area_kind)
            continue;
        bool take = true;
        bool prefer = false;
        // Areas of the two-user kind are asked about the unit itself, those of the held type about
        // its letter. An area that is neither is taken as it is, without preference.
        if (area_kind == RoomArea::kind_two_users) {
            take = a->can_accept_user(unit);
        } else if (auto* held = dynamic_cast<RoomAreaKind26*>(a)) {
            take = held->can_take(grade);
            prefer = held->is_held_by(grade);
        }
        if (!take)
            continue;
        if (prefer && np < max_choices)
            preferred[np++] = a;
        else if (!prefer && no < max_choices)
            others[no++] = a;
    }
    if (np)
        return preferred[misc.random(np)];
    return no ? others[misc.random(no)] : nullptr;
}

namespace {

// The position (in the room's list) of the first area, walking from the
// last, whose rectangle holds the cell; 0 when none.
int32_t area_position(const Room& r, int32_t cx, int32_t cy)
{
    for (int32_t i = r.area_count(); i >= 1; --i)
        if (const RoomArea* a = r.get_area(i); a && a->holds(cx, cy))
            return i;
    return 0;
}

} // namespace

// Compares list positions, so two points that both lie outside the areas count as the same area (0
// equals 0). Without a floor the answer is 1.
int Room::same_area(float x1, float y1, float x2, float y2) const
{
    const Floor* f = floor_of();
    if (!f)
        return 1;
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    f->world_to_grid(x1, y1, ax, ay);
    f->world_to_grid(x2, y2, bx, by);
    return area_position(*this, ax, ay) == area_position(*this, bx, by) ? 1 : 0;
}

int32_t Room::area_number_at(float wx, float wy) const
{
    const Floor* f = floor_of();
    if (!f)
        return 0;
    int32_t cx = 0, cy = 0;
    f->world_to_grid(wx, wy, cx, cy);
    // Position 0 means no area holds the cell; the null test below turns that into the result 0.
    const RoomArea* a = get_area(area_position(*this, cx, cy));
    return a ? a->layout_area : 0;
}

RoomArea* Room::find_area(int32_t layout_area) const
{
    for (int32_t i = area_count(); i >= 1; --i)
        if (RoomArea* a = get_area(i); a && a->layout_area == layout_area)
            return a;
    return nullptr;
}

// An open room has its things in the floor's sector, so callers must not expect the room's own one
// here.
SceneSector* Room::get_scene() const
{
    if (is_open()) {
        const Floor* f = floor_of();
        return f ? f->sector : nullptr;
    }
    return sector;
}

// Stores the sector and hands it on to the cell sectors, areas and items the room has now. An area
// added or moved later gets it from the stored field in add_area and move_area.
void Room::set_world_sector(WorldSector* s)
{
    world_sector = s;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i)
            if (RoomSector* b = cell_entry(i, j))
                b->set_world_sector(s);
    for (int32_t i = area_count(); i >= 1; --i)
        if (RoomArea* a = get_area(i))
            a->set_world_sector(s);
    for (int32_t i = item_count(); i >= 1; --i)
        if (Item* it = get_item(i))
            floor_work::item_world_sector(*it, s);
}
