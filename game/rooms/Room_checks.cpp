// Whether an item may stand at its place inside a room, by its placement
// letter: floor items with the pool rules, objects on surfaces, wall items
// and doors. A refusal is false and most often a help text; nothing else
// changes.
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomWork.h"

#include "flow/Game.h"

using floor_work::refuse;
using room_work::is_surface;
using room_work::letter_of;
using room_work::steps_of;

namespace {

bool is_pool_edge(const Item& it)
{
    const int32_t c = it.class_id();
    return c == 66 || c == 81;
}

bool is_deck_item(int32_t type)
{
    return type == 235 || type == 301 || type == 305 || type == 6 || type == 223 || type == 224;
}

bool keeps_off_basin(int32_t type)
{
    return type == 305 || type == 6 || type == 223 || type == 224;
}

bool is_tv(int32_t type)
{
    return type == 51 || type == 61 || type == 63 || type == 339;
}

// The pool values are ordered: the basin and whatever ranks above it count as pool, so a pooled
// cell need not be basin.
bool pooled(const FloorGridCell& c)
{
    return c.get(FloorGridCell::pool) >= FloorGridCell::pool_basin;
}

bool open_or_clear(const FloorGridCell& c)
{
    return c.kind() == FloorGridCell::kind_open || c.kind() == FloorGridCell::kind_clear;
}

// All four edges are inclusive: the item may lie on the room's outermost rows and columns but not
// beyond them.
bool rect_in_room(const Room& r, const Item& it)
{
    return it.rect_x1 >= r.x && it.rect_y1 >= r.y && it.rect_x2 <= r.last_column() &&
           it.rect_y2 <= r.last_row();
}

// The item's direction relative to its floor, in steps.
uint8_t relative(const Room& r, const Item& it)
{
    // The cast wraps the difference to a full turn of 256 steps: an item at 0 on a floor at 64
    // gives 192, not -64. A room without a floor counts as direction 0.
    const Floor* f = r.floor_of();
    return static_cast<uint8_t>(steps_of(it.angle1) - steps_of(f ? f->direction : 0.0f));
}

// The layout area of a room area (0 for none).
int32_t layout_area_of(int32_t room_area)
{
    const RoomArea* a = room_area_list.get(room_area);
    return a ? a->layout_area : 0;
}

} // namespace

// The rectangle test comes first and refuses without a text. Letter 'I' is refused outright, while
// a letter without a case, including the 0 of an item with no type row, passes. The relaxed flag
// reaches objects only; floor items, wall items and doors are judged in full.
bool Room::check_item_position(Item& item, int32_t room_area, bool relaxed)
{
    if (!rect_in_room(*this, item))
        return false;
    switch (letter_of(item)) {
    case 'C':
    case 'G':
    case 'S':
        return check_floor_item(item);
    case 'D':
        return check_door(item);
    case 'O':
        return check_object(item, room_area, relaxed);
    case 'W':
        return check_wall_item(item, room_area);
    case 'I':
        return false;
    default:
        return true;
    }
}

// The first failing rule decides the help text, so the order matters. The cell rules also stand in
// front because they refuse a room without a floor, which the interaction and own-area checks let
// through.
bool Room::check_floor_item(Item& item)
{
    if (!check_cell_rules(item))
        return false;
    if (!interaction_cells_clear(item))
        return refuse("InteractPosNotFree");
    if (blocks_interactions(item))
        return refuse("BlockInteractPos");
    if (!own_restrict_areas_clear(item))
        return refuse(item.type_id() == 302 ? "CannotAddWaveMachine" : "BlockBySomething");
    if (!outside_restrict_areas(item))
        return refuse("BlockSomething");
    if (letter_of(item) == 'S' && !back_against_wall(item))
        return refuse("ItemNextToWall");
    return true;
}

// Tests each cell of the item's rectangle that its use grid marks. The class or type picks one
// branch of the chain, and the first match wins, so a special case has to stand before the general
// rule that the cell be free.
bool Room::check_cell_rules(const Item& item) const
{
    const Floor* f = floor_of();
    if (!f)
        return false;
    const int32_t cls = item.class_id();
    const int32_t type = item.type_id();
    const bool edge = is_pool_edge(item);
    for (int32_t i = item.rect_x1; i <= item.rect_x2; ++i)
        for (int32_t j = item.rect_y1; j <= item.rect_y2; ++j) {
            const int flag = item.use_state(i, j);
            if (flag == 0)
                continue;
            const FloorGridCell* real = f->get_grid_cell(i, j);
            if (!real)
                return false;
            // Judged on a copy so that the floor's grid stays as it is. For use state 1 the item
            // cover, units and reservation are wiped from the copy, so such a cell may be shared
            // with them; walls, blocks and pool values still count.
            FloorGridCell c = *real;
            if (flag == 1) {
                c.put(FloorGridCell::item_cover, 0);
                c.put(FloorGridCell::units, 0);
                c.put(FloorGridCell::reserved, 0);
            }
            const bool covered = c.get(FloorGridCell::item_cover) != 0;
            if (cls == 24 || cls == 26) {
                if (c.is_blocked() || c.kind() == FloorGridCell::kind_void)
                    return false;
            } else if (cls == 9 || type == 98) {
                if (c.is_wall() || c.kind() == FloorGridCell::kind_void || c.is_window())
                    return refuse("SomethingInTheWay");
            } else if (cls == 17) {
                if (!c.is_wall())
                    return refuse("MustBeOnWall");
            } else if (type == 236 || type == 302) {
                if (!c.is_pool_basin())
                    return refuse("UnderWater");
                if (c.is_blocked() || covered)
                    return refuse("BlockBySomething");
            } else if (is_deck_item(type)) {
                // A cell outside the pool is fine for these types; a pooled one must be deck.
                if (pooled(c) && !c.is_pool_deck())
                    return refuse("PoolFacilitiesWrongPosition");
                if (c.is_blocked() || covered || c.is_wall())
                    return refuse("BlockBySomething");
            } else if (edge) {
                // Cells in use state 1 may lie anywhere in the pool, basin included, while the
                // other used cells must be on the deck. That makes the item straddle the rim.
                if (flag == 1) {
                    if (!pooled(c) || c.is_blocked() || covered)
                        return refuse("PoolFacilitiesWrongPosition");
                } else if (!c.is_pool_deck() || c.is_blocked() || covered) {
                    const bool two = type == 297 || type == 304 || type == 299;
                    return refuse(two ? "PoolFacilitiesWrongPositionTwo"
                                      : "PoolFacilitiesWrongPosition");
                }
            } else if (!c.is_free()) {
                return refuse("SomethingInTheWay");
            }
        }
    return true;
}

// Each cell from which the item is used must exist, lie in a room and be open or clear, without a
// block or wall. Units and other items on it do not refuse here. Interactions of kind 4, and those
// with no rectangle on this floor, are left out; without a floor or definition nothing is tested
// and the answer is true.
bool Room::interaction_cells_clear(const Item& item) const
{
    const Floor* f = floor_of();
    const ItemDef* d = item.def();
    if (!f || !d)
        return true;
    const bool off_basin = keeps_off_basin(item.type_id());
    for (int32_t n = d->interact_count; n >= 1; --n) {
        if (d->interaction_is_kind4(n))
            continue;
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        if (!item.interact_rect(n, floor, x1, y1, x2, y2))
            continue;
        for (int32_t cy = y1; cy <= y2; ++cy)
            for (int32_t cx = x1; cx <= x2; ++cx) {
                const FloorGridCell* c = f->get_grid_cell(cx, cy);
                if (!c || !open_or_clear(*c) || c->is_blocked() || c->is_wall() ||
                    c->get(FloorGridCell::in_room) == 0 || (off_basin && c->is_pool_basin()))
                    return false;
            }
    }
    return true;
}

// The reverse of the test above: would this item cover the places from which the room's other
// items are used? Items with a zero sixth box value or letter 'C' block nothing, and picked-up
// items have no claim.
bool Room::blocks_interactions(const Item& item) const
{
    const ItemDef* d = item.def();
    if (!d || d->box[5] == 0.0f || letter_of(item) == 'C')
        return false;
    const bool grid = item.has_use_grid();
    // Without a use grid the item's rectangle meets; with one, a cell it uses.
    auto meets = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        if (!grid)
            return rects_meet(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, x1, y1, x2,
                              y2);
        // The loops run only over the overlap of both rectangles; without one they do not run at
        // all. Bit 2 selects the used cells, so a cell in state 1 does not block.
        for (int32_t cy = std::max(y1, item.rect_y1); cy <= std::min(y2, item.rect_y2); ++cy)
            for (int32_t cx = std::max(x1, item.rect_x1); cx <= std::min(x2, item.rect_x2); ++cx)
                if (item.use_state(cx, cy) & 2)
                    return true;
        return false;
    };
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        if (o && o != &item && !o->picked_up && room_work::any_interaction(*o, floor, meets))
            return true;
    }
    return false;
}

// The callback returns true for a bad cell, which ends the walk, hence the negation. All areas
// need open or clear, unblocked cells; type 4 also needs pool that is not deck, type 5 basin and
// type 6 deck.
bool Room::own_restrict_areas_clear(const Item& item) const
{
    const Floor* f = floor_of();
    if (!f)
        return true;
    return !room_work::any_typed_restrict_area(
        item, floor, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t type) {
            for (int32_t cy = y1; cy <= y2; ++cy)
                for (int32_t cx = x1; cx <= x2; ++cx) {
                    const FloorGridCell* c = f->get_grid_cell(cx, cy);
                    if (!c || !open_or_clear(*c) || c->is_blocked())
                        return true;
                    if ((type == 4 && (!pooled(*c) || c->is_pool_deck())) ||
                        (type == 5 && !c->is_pool_basin()) || (type == 6 && !c->is_pool_deck()))
                        return true;
                }
            return false;
        });
}

// Here the other items' areas are held against this item's whole rectangle, whatever its use grid
// says. Letter 'C' is exempt, as it is for blocked interactions.
bool Room::outside_restrict_areas(const Item& item) const
{
    if (letter_of(item) == 'C')
        return true;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        const ItemDef* d = o ? o->def() : nullptr;
        if (!d || o == &item || o->picked_up)
            continue;
        // The pool's own areas (types 4 to 6) keep nothing out.
        if (room_work::any_typed_restrict_area(
                *o, floor, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t type) {
                    return (type < 4 || type > 6) &&
                           rects_meet(x1, y1, x2, y2, item.rect_x1, item.rect_y1, item.rect_x2,
                                      item.rect_y2);
                }))
            return false;
    }
    return true;
}

// The whole back edge must touch wall or window; one open cell fails it. Direction 0 faces growing
// x, so its back is the column before x1: an item in columns 4 to 6 and rows 2 to 3 needs cells
// (3,2) and (3,3).
bool Room::back_against_wall(const Item& item) const
{
    const Floor* f = floor_of();
    if (!f)
        return false;
    const int32_t x1 = item.rect_x1, y1 = item.rect_y1, x2 = item.rect_x2, y2 = item.rect_y2;
    auto wall = [f](int32_t cx, int32_t cy) {
        const FloorGridCell* c = f->get_grid_cell(cx, cy);
        return c && (c->is_wall() || c->is_window());
    };
    auto column = [&](int32_t cx) {
        for (int32_t cy = y1; cy <= y2; ++cy)
            if (!wall(cx, cy))
                return false;
        return true;
    };
    auto row = [&](int32_t cy) {
        for (int32_t cx = x1; cx <= x2; ++cx)
            if (!wall(cx, cy))
                return false;
        return true;
    };
    switch (relative(*this, item)) {
    case 0:
        return column(x1 - 1);
    case 64:
        return row(y1 - 1);
    case 128:
        return column(x2 + 1);
    case 192:
        return row(y2 + 1);
    default:
        // No back line off the quarter turns: nothing stands against.
        return false;
    }
}

// ---- objects

bool Room::check_object(Item& item, int32_t room_area, bool relaxed)
{
    // A relaxed check skips the surface below and the facing partner, but the interaction cells
    // and the duplicate rule still hold.
    if (!relaxed && !object_supported(item))
        return false;
    if (!interaction_cells_clear(item))
        return refuse("InteractPosNotFree");
    if (has_duplicate(item, room_area)) {
        game.show_item_help(3, item.def_number, number, room_area);
        return false;
    }
    if (!relaxed && !faces_partner(item, room_area)) {
        game.show_item_help(4, item.def_number, number, room_area);
        return false;
    }
    return true;
}

// The object must lie wholly on a surface item of letter 'G' or 'S' and overlap no other object.
// An object with interactions, unless it is one of the is_tv types, also needs a surface whose
// type row sets column79.
bool Room::object_supported(const Item& item) const
{
    const ItemDef* d = item.def();
    const bool tv = is_tv(item.type_id());
    const bool no_interactions = !d || d->interact_count <= 0;
    bool supported = false;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        if (!o || o == &item || o->picked_up)
            continue;
        const char l = letter_of(*o);
        if (l == 'O' && item.overlaps_item2(*o))
            return refuse("AnotherObject");
        // After one surface has accepted the object, further ones are not judged, but the walk
        // goes on, since an overlapping object later in it must still refuse.
        if (supported || (l != 'G' && l != 'S') || !is_surface(*o) || !item.rect_inside(*o))
            continue;
        const ItemTypeRow* t = room_work::type_of(*o);
        if (tv || no_interactions || (t && t->column79))
            supported = true;
        else
            return refuse("InteractCannotPutOn");
    }
    return supported || refuse("OnObject");
}

// Types 113 and 114 may each stand once per area. Items carry the layout's area number, so the
// room area is translated first; with no room area the comparison is against 0.
bool Room::has_duplicate(const Item& item, int32_t room_area) const
{
    const int32_t type = item.type_id();
    if (type != 113 && type != 114)
        return false;
    const int32_t area = layout_area_of(room_area);
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        if (o && o != &item && !o->picked_up && o->room_area == area && o->type_id() == type)
            return true;
    }
    return false;
}

// Types 113 and 114 form a pair. The first one placed has no partner yet and passes; the second
// must face it, on its front side and roughly in line.
bool Room::faces_partner(const Item& item, int32_t room_area) const
{
    const int32_t type = item.type_id();
    if (type != 113 && type != 114)
        return true;
    const int32_t partner = type == 113 ? 114 : 113;
    const int32_t area = layout_area_of(room_area);
    const Item* b = nullptr;
    for (int32_t n = item_count(); n >= 1 && !b; --n) {
        const Item* o = get_item(n);
        if (o && o != &item && o->room_area == area && o->type_id() == partner)
            b = o;
    }
    if (!b)
        return true;
    const Item& a = item;
    // Opposite means half a turn, 128 steps. The cast wraps the sum: 192 + 128 = 320 becomes 64.
    if (steps_of(b->angle1) != static_cast<uint8_t>(steps_of(a.angle1) + 128))
        return false;
    const int32_t a_row = (a.rect_y1 + a.rect_y2) / 2, b_row = (b->rect_y1 + b->rect_y2) / 2;
    const int32_t a_col = (a.rect_x1 + a.rect_x2) / 2, b_col = (b->rect_x1 + b->rect_x2) / 2;
    // In line means that the middle of one lies within the span of the other; a mere overlap is
    // not enough. Rows 4 to 6 (middle 5) and 6 to 9 (middle 7) share row 6 but fail, while 4 to 6
    // and 5 to 9 pass.
    const bool rows_cross =
        (a_row >= b->rect_y1 && a_row <= b->rect_y2) || (b_row >= a.rect_y1 && b_row <= a.rect_y2);
    const bool columns_cross =
        (a_col >= b->rect_x1 && a_col <= b->rect_x2) || (b_col >= a.rect_x1 && b_col <= a.rect_x2);
    // The partner must begin beyond the front edge, so sharing a column or row along the facing
    // fails.
    switch (relative(*this, a)) {
    case 0:
        return b->rect_x1 > a.rect_x2 && rows_cross;
    case 128:
        return b->rect_x2 < a.rect_x1 && rows_cross;
    case 64:
        return b->rect_y1 > a.rect_y2 && columns_cross;
    case 192:
        return b->rect_y2 < a.rect_y1 && columns_cross;
    default:
        return false;
    }
}

// ---- walls and doors

bool Room::cells_on_wall(const Item& item) const
{
    const Floor* f = floor_of();
    if (!f)
        return false;
    for (int32_t cy = item.rect_y1; cy <= item.rect_y2; ++cy)
        for (int32_t cx = item.rect_x1; cx <= item.rect_x2; ++cx) {
            const FloorGridCell* c = f->get_grid_cell(cx, cy);
            if (!c)
                continue;
            // A window cell passes only with its window mark set, and a cell that already has a
            // door never does. Cells off the grid were skipped above and do not refuse.
            if (!c->is_wall() || (c->is_window() && c->get(FloorGridCell::window_mark) == 0) ||
                c->get(FloorGridCell::door) != 0)
                return false;
        }
    return true;
}

namespace {

// Items on the room's floor that stand against a wall: those outside rooms
// and the room's own.
template <class F> bool any_floor_item(const Room& r, F f)
{
    const Floor* fl = r.floor_of();
    for (int32_t n = fl ? fl->item_count() : 0; n >= 1; --n)
        if (const Item* it = fl->get_item(n); it && f(*it))
            return true;
    for (int32_t n = r.item_count(); n >= 1; --n)
        if (const Item* it = r.get_item(n); it && f(*it))
            return true;
    return false;
}

} // namespace

bool Room::check_wall_item(Item& item, int32_t room_area)
{
    const uint8_t dir = steps_of(item.angle1);
    // Only items facing the same way compete for the place, so two can hang back to back on one
    // wall.
    if (any_floor_item(*this, [&](const Item& o) {
            const char l = letter_of(o);
            return &o != &item && !o.picked_up && (l == 'W' || l == 'I') &&
                   steps_of(o.angle1) == dir && item.overlaps_item2(o);
        }))
        return refuse("AnotherObject");
    if (!cells_on_wall(item))
        return refuse("MustBeOnWall");
    // The rectangle moved one step forward must be off the wall. An item two cells deep would
    // still meet its own wall cells and is refused. Off the quarter turns the step is 0, so the
    // rectangle is tested against itself and refused as well.
    int32_t dx = 0, dy = 0;
    room_work::front_step(relative(*this, item), dx, dy);
    const Floor* f = floor_of();
    for (int32_t cy = item.rect_y1 + dy; cy <= item.rect_y2 + dy; ++cy)
        for (int32_t cx = item.rect_x1 + dx; cx <= item.rect_x2 + dx; ++cx) {
            const FloorGridCell* c = f ? f->get_grid_cell(cx, cy) : nullptr;
            if (!c || c->is_wall() || c->is_window())
                return refuse("MustBeOnWall");
        }
    if (!interaction_cells_clear(item))
        return refuse("InteractPosNotFree");
    if (has_duplicate(item, room_area)) {
        game.show_item_help(3, item.def_number, number, room_area);
        return false;
    }
    if (!faces_partner(item, room_area)) {
        game.show_item_help(4, item.def_number, number, room_area);
        return false;
    }
    return true;
}

// The wall test comes first and refuses a room without a floor, which door_access would let pass.
// Only items of letter 'W' compete with a door here.
bool Room::check_door(Item& item)
{
    if (!cells_on_wall(item))
        return refuse("MustBeOnWall");
    if (!door_access(item))
        return refuse("BlockDoor");
    if (any_floor_item(*this, [&](const Item& o) {
            return &o != &item && letter_of(o) == 'W' && item.overlaps_item(o);
        }))
        return refuse("AnotherObject");
    return true;
}

// The area's type says what must lie there: 0 ground outside rooms, 1 room ground outside its
// areas, 2 an area, 3 wall without a door. In each case the cells must be open or clear, unblocked
// and free of items.
bool Room::door_access(const Item& item) const
{
    const Floor* f = floor_of();
    if (!f)
        return true;
    // The first restrict area that fails blocks the door.
    return !room_work::any_typed_restrict_area(
        item, floor, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t t) {
            // Type 1 must stay inside this room's outer ring of cells: with x 10 and width 6,
            // columns 11 to 14. The cell flags alone would not tell this room from another.
            if (t == 1 &&
                !(x1 >= x + 1 && x2 <= x + width - 2 && y1 >= y + 1 && y2 <= y + height - 2))
                return true;
            for (int32_t cy = y1; cy <= y2; ++cy)
                for (int32_t cx = x1; cx <= x2; ++cx) {
                    const FloorGridCell* c = f->get_grid_cell(cx, cy);
                    if (!c || !open_or_clear(*c) || c->is_blocked() ||
                        c->get(FloorGridCell::item_cover) != 0)
                        return true;
                    // Type 3 wants what the other types refuse, so it is settled here and skips
                    // the wall test below.
                    if (t == 3) {
                        if (!c->is_wall() || c->get(FloorGridCell::door) != 0)
                            return true;
                        continue;
                    }
                    if (c->is_wall())
                        return true;
                    // Being in a room and being in an area are separate marks, which is how type 1
                    // can demand the first and refuse the second.
                    const bool in_room = c->get(FloorGridCell::in_room) != 0;
                    const bool in_area = c->get(FloorGridCell::area_cover) != 0;
                    if ((t == 0 && in_room) || (t == 1 && (!in_room || in_area)) ||
                        (t == 2 && !in_area))
                        return true;
                }
            return false;
        });
}
