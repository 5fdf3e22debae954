// The rooms and room areas of a floor: whether a room of a layout fits at a
// cell and direction and making it, the in-use test, removing, lifting,
// moving and resizing rooms, and drawing, checking, moving and removing room
// areas. A refusal is 0 and, where a key is named, the help text.
#include "floors/Floor.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "rooms/RoomWork.h"

#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "items/ItemArray.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"

#include "ilib/Dynarr.h"

using floor_work::refuse;
using room_work::letter_of;

namespace {

// A layout area of the kind over the room's floor rectangle, in the room
// layout's cells; false when the rectangle does not turn into them.
bool probe_in_layout(const Room& r, int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     LayoutArea& probe)
{
    int32_t lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
    float unused = 0.0f;
    // Only the rectangle is wanted; the float that comes back is dropped.
    if (!r.floor_to_layout(x1, y1, x2, y2, 0.0f, lx1, ly1, lx2, ly2, unused))
        return false;
    probe.init(r.layout, kind);
    probe.set_rect(lx1, ly1, lx2, ly2);
    return true;
}

// The "firmtype" record of the floor's firm; 0 for none.
int32_t firm_type_of(const Floor& f)
{
    // A missing firm and a firm without a table row both end in 0, and the room row's firm type
    // test then gets that 0.
    const Firm* firm = firm_list.get(f.firm);
    const FirmDefRow* def = firm ? firm_res.row(firm->firm_row) : nullptr;
    return def ? static_cast<int32_t>(def->firm_type) : 0;
}

// No unit that counts stands on the floor inside the rectangle.
bool no_units_in(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    bool none = true;
    room_work::for_each_unit([&](const Unit& u) {
        // The callback returns nothing and cannot end the walk, so testing none first spares the
        // remaining units the full check once one was found.
        none = none && !(u.floor == f.number && room_work::unit_counts_in_rooms(u) &&
                         rect_holds(x1, y1, x2, y2, u.cell_x, u.cell_y));
    });
    return none;
}

} // namespace

// ---- a new room

int32_t Floor::check_new_room(int32_t x, int32_t y, float dir, int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    return l ? check_new_room(x, y, dir, *l) : 0;
}

int32_t Floor::check_new_room(int32_t x, int32_t y, float dir, const Layout& layout)
{
    const Layout* l = &layout;
    // The refusals up to the room row give no help text. The later ones name a key, so the order
    // of the tests decides which reason the player reads when several apply.
    if (!allows_rooms() || l->firm != firm)
        return 0;
    const int32_t scenario = game.scenario;
    if (scenario != 0 && !scenario_res.allows_room_type(scenario, l->kind))
        return 0;
    const RoomRow* row = room_res.row(l->kind);
    if (!row || !row->allows_firm_type(firm_type_of(*this)))
        return 0;
    // A room of another kind than the guest room is one of a kind; while it
    // is moved it may be placed again.
    if (l->kind != Layout::guest_room && l->room_count() > 0) {
        // Positions in the list start at 1. A lifted room does not refuse, which lets the one room
        // of such a layout be set down at another place.
        const Room* first = l->get_room(1);
        if (first && !first->lifted)
            return refuse("OneRoomOnly");
    }
    // The room's cells turned as it would stand; the layout may be in no list.
    const uint8_t turn =
        static_cast<uint8_t>(room_work::steps_of(dir) - room_work::steps_of(direction));
    // The uint8_t difference wraps at 256, so a floor direction larger than the room's still gives
    // 0 to 255. At 0 and 128 the sides stay as they are, otherwise they swap: a layout 6 wide and
    // 4 high at x 10, y 5 then covers x 10 to 13 and y 5 to 10.
    const bool straight = turn == 0 || turn == 128;
    const int32_t x2 = x + (straight ? l->width : l->height) - 1;
    const int32_t y2 = y + (straight ? l->height : l->width) - 1;
    // A rectangle with a zero side, or one at x -1, is refused without a text; only a real but too
    // small one is explained.
    if (l->width < row->min_size || l->height < row->min_size) {
        if (l->width != 0 && l->height != 0 && x != -1)
            refuse("RoomTooSmall");
        return 0;
    }
    // x2 and y2 are the last cells covered, not the ones behind them: on a floor 20 wide x2 may be
    // 19, and 20 is already outside.
    if (x < 0 || y < 0 || x2 >= width || y2 >= height)
        return refuse("RoomOutsideFloor");
    // The text comes from check_room_cells itself, so nothing is named here.
    if (!check_room_cells(x, y, x2, y2))
        return 0;
    // The test looks one cell in from the corner, because the outermost cells are the room's wall
    // line.
    if (const FloorGridCell* c = get_grid_cell(x + 1, y + 1);
        c && c->get(FloorGridCell::in_room) != 0)
        return refuse("RoomInsideRoom");
    // A layout in no list (a rectangle being drawn) has no items yet.
    if (!check_room_doors(x, y, dir, l->number) || !check_room_floor_items(x, y, x2, y2) ||
        !check_room_restrict_areas(x, y, x2, y2))
        return 0;
    // check_room_entrances only answers yes or no and leaves the text to this place, unlike the
    // three checks before it.
    if (!check_room_entrances(x, y, x2, y2))
        return refuse("RoomCannotAdd");
    return 1;
}

bool Floor::check_room_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    if (!allows_rooms())
        return refuse("RoomCannotAdd");
    // The test below sets this as it meets void cells, and after a failure it chooses between the
    // two texts.
    bool outside = false;
    auto fails = [&](int32_t cx, int32_t cy, bool wall_line) {
        const FloorGridCell* c = get_grid_cell(cx, cy);
        // A cell beyond the grid fails at once and leaves outside unchanged, so by itself it leads
        // to the general text.
        if (!c)
            return true;
        outside = outside || c->kind() == FloorGridCell::kind_void;
        // A wall line may run over cells that are not free as long as they are not blocked; the
        // cells within must be free. Void or clear cells fail in both cases.
        return room_work::kind_void_or_clear(*c) || (wall_line ? c->is_blocked() : !c->is_free());
    };
    if (!room_work::cells_pass_walls_first(x1, y1, x2, y2, fails))
        return refuse(outside ? "RoomExceedArea" : "RoomCannotAdd");
    return true;
}

bool Floor::check_room_doors(int32_t x, int32_t y, float dir, int32_t layout)
{
    Layout* l = layout_list.get(layout);
    if (!l)
        return true;
    // This room is in no list. It carries just the layout, floor, cell and direction, so that the
    // layout's items can be placed as if the room already stood there.
    Room probe;
    probe.layout = layout;
    probe.floor = number;
    probe.x = x;
    probe.y = y;
    probe.set_direction(dir);
    // What a layout item needs in front of it must be open corridor.
    auto open_corridor = [this](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        for (int32_t cy = y1; cy <= y2; ++cy)
            for (int32_t cx = x1; cx <= x2; ++cx) {
                const FloorGridCell* c = get_grid_cell(cx, cy);
                // One failing cell closes the whole rectangle: off the grid, of another kind than
                // open or clear, blocked by an item, on a room or area wall, or already in a room.
                if (!c ||
                    (c->kind() != FloorGridCell::kind_open &&
                     c->kind() != FloorGridCell::kind_clear) ||
                    c->get(FloorGridCell::item_block) != 0 ||
                    c->get(FloorGridCell::room_wall) != 0 ||
                    c->get(FloorGridCell::area_wall) != 0 || c->get(FloorGridCell::in_room) != 0)
                    return false;
            }
        return true;
    };
    // Only the item's place and definition count here: one plain item serves
    // every layout item, so a cursor's check each frame allocates nothing.
    Item placed;
    for (int32_t n = l->item_count(); n >= 1; --n) {
        const Item* t = l->get_item(n);
        // Entries without an item or a definition are passed over and cannot refuse the room.
        if (!t || t->def_number <= 0)
            continue;
        Item* it = &placed;
        // Each round overwrites the shared item with the next layout item, placed through the
        // probe room, so nothing of it may be kept beyond the round.
        it->init_from_record(*t, probe);
        // The callback is negated: the search is for an area that is not open corridor, and
        // finding a single one refuses the room.
        if (room_work::any_restrict_area(*it, number,
                                         [&](int32_t a, int32_t b, int32_t c, int32_t d) {
                                             return !open_corridor(a, b, c, d);
                                         }))
            return refuse("DoorBlocked");
    }
    return true;
}

bool Floor::check_room_floor_items(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        if (!it || !it->def())
            continue;
        // This test covers each item with a definition, including those that the footprint test
        // below lets through. It also comes first, so its text wins when both would refuse.
        if (room_work::any_interaction(*it, number,
                                       [&](int32_t a, int32_t b, int32_t c, int32_t e) {
                                           return rects_meet(a, b, c, e, x1, y1, x2, y2);
                                       }))
            return refuse("RoomTouchObjectIPoint");
        const char l = letter_of(*it);
        if (!it->type_flag() && l != 'W' && l != 'I' && l != 'D' &&
            rects_meet(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2, x1, y1, x2, y2))
            return refuse("RoomTouchObject");
    }
    return true;
}

bool Floor::check_room_restrict_areas(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    auto meets = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        return rects_meet(a, b, c, d, x1, y1, x2, y2);
    };
    // This is the reverse of check_room_doors: there the new room's items need open corridor, here
    // the items of the rooms already standing must not have their areas covered by the new one.
    for (int32_t n = room_count(); n >= 1; --n) {
        const Room* r = get_room(n);
        // A lifted room is skipped, otherwise a room being moved would be refused by its own items
        // at the old place.
        if (!r || r->lifted)
            continue;
        for (int32_t k = r->item_count(); k >= 1; --k)
            if (const Item* it = r->get_item(k);
                it && room_work::any_restrict_area(*it, number, meets))
                return refuse("RoomBlockDoor");
    }
    return true;
}

bool Floor::check_room_entrances(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    // meets_entrance reports a conflict, so the answer is turned round to match the other checks,
    // where true means that the room fits.
    return !room_work::meets_entrance(*this, x1, y1, x2, y2);
}

int32_t Floor::add_room_from_layout(int32_t x, int32_t y, float dir, int32_t layout)
{
    // No fit test is made here; check_new_room makes it and has to be asked beforehand.
    Layout* l = layout_list.get(layout);
    if (!allows_rooms() || !l)
        return 0;
    const int32_t n = room_list.create(l->kind);
    Room* r = room_list.get(n);
    // Up to this point nothing on the floor or the layout was changed, so a failed creation needs
    // no undoing.
    if (!r)
        return 0;
    // setup gives the room its cell, direction, floor and layout. It has to come before
    // append_room and the rebuild, which take the room's number on the floor and its rectangle for
    // granted.
    r->setup(x, y, dir, number, layout);
    r->on_created();
    append_room(n);
    // Only a floor that is shown is rebuilt; the room's own surfaces follow after its world sector
    // is set.
    if (shown)
        rebuild_area(r->x, r->y, r->last_column(), r->last_row());
    r->set_world_sector(world_sector);
    if (shown)
        r->rebuild_all();
    r->apply_display_mode();
    drop_loose_wall_items();
    l->reset_daily_uses();
    OpinionList::room_added(l->kind, firm);
    return n;
}

// ---- numbers on the floor

void Floor::append_room(int32_t room)
{
    // A floor may not have its lists yet, so they are made before the first entry goes in.
    make_lists();
    rooms->add(&room);
    // Counts changes of the list, here and in forget_room, not rooms: adding one room and
    // forgetting it raises it by two.
    ++room_changes;
    // The new entry is the last one, so the count after adding is its number on the floor.
    if (Room* r = room_list.get(room))
        r->set_number_on_floor(room_count());
}

void Floor::forget_room(int32_t room)
{
    // Going from the end keeps a removal from shifting entries still to be visited, and an entry
    // listed twice is removed both times.
    for (int32_t n = room_count(); n >= 1; --n)
        if (room_number(n) == room) {
            rooms->remove(n);
            ++room_changes;
            // The entries behind the gap moved up by one: with four rooms and the second removed,
            // the old third and fourth become 2 and 3.
            renumber_rooms(n);
        }
}

void Floor::renumber_rooms(int32_t from)
{
    // A start below 1 is raised to 1, as positions start there.
    for (int32_t n = std::max(from, 1); n <= room_count(); ++n)
        if (Room* r = get_room(n))
            r->set_number_on_floor(n);
}

// ---- use, removal, lifting and moving

int32_t Floor::check_room_not_in_use(Room& room, bool item_flag)
{
    if (!allows_rooms())
        return 0;
    // The room must be unoccupied, and no unit that counts may stand in its rectangle on this
    // floor.
    bool free_now =
        !room.occupied && no_units_in(*this, room.x, room.y, room.last_column(), room.last_row());
    // The items are asked only when item_flag is set and nothing has spoken against it so far; the
    // first one that may not go ends the loop.
    for (int32_t n = room.item_count(); n >= 1 && free_now && item_flag; --n)
        if (Item* it = room.get_item(n); it && !room.check_item_removal(*it))
            free_now = false;
    if (free_now)
        return 1;
    game.show_in_use_help(7);
    return 0;
}

int32_t Floor::remove_room(Room& room)
{
    if (!allows_rooms())
        return 0;
    // The rectangle and the number are taken now, because the reference must not be used after
    // room_list.remove.
    const int32_t x1 = room.x, y1 = room.y, x2 = room.last_column(), y2 = room.last_row();
    const int32_t n = room.number;
    room_list.remove(n);
    // forget_room works by number alone, so it can run when the room has already left the room
    // list.
    forget_room(n);
    drop_loose_wall_items();
    replace_items();
    if (shown)
        rebuild_area(x1, y1, x2, y2);
    return 1;
}

void Floor::remove_all_rooms()
{
    for (int32_t n = room_count(); n >= 1; --n) {
        // remove_room shortens this floor's list through forget_room, so the count can differ
        // after the call.
        if (Room* r = get_room(n))
            remove_room(*r);
        // An entry that names no room only leaves the list.
        if (n <= room_count() && !get_room(n))
            rooms->remove(n);
        // A removal may take out more than one entry. If n was 5 and 2 entries are left, n becomes
        // 3 and the loop goes on with entry 2.
        n = std::min(n, room_count() + 1);
    }
}

Room* Floor::find_room_of_layout_kind(int32_t code) const
{
    // With several rooms of the kind, the one latest in the floor's list is returned.
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        const Layout* l = r ? r->layout_of() : nullptr;
        if (l && l->kind == code)
            return r;
    }
    return nullptr;
}

int32_t Floor::pick_up_room(Room& room)
{
    // The room stays in the floor's list. Its lifted mark makes check_new_room and
    // check_room_restrict_areas disregard it while a new place is sought.
    room.lift();
    if (shown)
        rebuild_area(room.x, room.y, room.last_column(), room.last_row());
    return 1;
}

int32_t Floor::set_room_down(Room& room)
{
    // The room is put down before the rebuild, so that the area is rebuilt with the room standing
    // in it.
    room.put_down();
    room.apply_display_mode();
    if (shown)
        rebuild_area(room.x, room.y, room.last_column(), room.last_row());
    return 1;
}

int32_t Floor::move_room(Room& room, int32_t x, int32_t y, float dir)
{
    if (!allows_rooms())
        return 0;
    // The room moves first, since the loop below asks whether its wall items are on a wall at the
    // new place.
    room.move(x, y, dir);
    Layout* l = room.layout_of();
    for (int32_t n = room.item_count(); n >= 1; --n) {
        Item* it = room.get_item(n);
        if (!it || letter_of(*it) != 'W' || room.cells_on_wall(*it))
            continue;
        // The item in the room may be a copy, so it is traced back to the layout's own item and
        // that one is removed.
        if (Item* source = l ? item_array.get(l->source_item_of(*it)) : nullptr)
            l->remove_item(*source);
        // Removing the layout's item can shorten the room's list by more than the current entry; n
        // is brought back to just past the end, so the next step lands on the last one.
        n = std::min(n, room.item_count() + 1);
    }
    drop_loose_wall_items();
    replace_items();
    return 1;
}

// ---- resizing

int32_t Floor::check_room_resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Room& room)
{
    Layout* l = room.layout_of();
    if (!allows_rooms() || !l)
        return 0;
    int32_t lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
    float unused = 0.0f;
    // resize_room makes the same conversion, so the check and the change work on the same layout
    // cells.
    if (!room.floor_to_layout(x1, y1, x2, y2, room.direction, lx1, ly1, lx2, ly2, unused))
        return 0;
    return l->check_resize(lx1, ly1, lx2, ly2) ? 1 : 0;
}

int32_t Floor::resize_room(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Room& room)
{
    Layout* l = room.layout_of();
    if (!allows_rooms() || !l)
        return 0;
    int32_t lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
    float unused = 0.0f;
    if (!room.floor_to_layout(x1, y1, x2, y2, room.direction, lx1, ly1, lx2, ly2, unused))
        return 0;
    // The layout's own answer is passed on, and no check is made before it; check_room_resize is
    // the call for that.
    return l->resize(lx1, ly1, lx2, ly2);
}

// ---- room areas

int32_t Floor::check_new_room_area(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                   int32_t layout)
{
    Layout* l = layout_list.get(layout);
    // A layout of another firm than the floor's is refused without a text.
    if (!allows_rooms() || !l || l->firm != firm)
        return 0;
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        // Rooms are rectangles, so two opposite corners inside the same room put the whole area
        // inside it.
        if (!r || r->layout != layout || !r->holds_cell(x1, y1) || !r->holds_cell(x2, y2))
            continue;
        LayoutArea probe;
        // Area number 0 stands for one that the layout does not have yet. The result is the number
        // of the room found, which add_room_area_in_room takes as its last argument.
        if (probe_in_layout(*r, kind, x1, y1, x2, y2, probe) && l->check_area(0, probe))
            return r->number;
    }
    // A more exact text that is already set is kept, and a negative x1 gives none.
    if (game.help_text[0] == 0 && x1 >= 0)
        refuse("RoomAreaNotAdded");
    return 0;
}

int32_t Floor::add_room_area_in_room(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                     int32_t room)
{
    Room* r = room_list.get(room);
    Layout* l = r ? r->layout_of() : nullptr;
    if (!allows_rooms() || !l)
        return 0;
    LayoutArea probe;
    if (!probe_in_layout(*r, kind, x1, y1, x2, y2, probe))
        return 0;
    // The probe ends with this call, so the layout gets a copy. Whether the area fits is tested in
    // check_new_room_area, not here.
    return l->add_area_copy(probe);
}

int32_t Floor::check_room_area_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, RoomArea& area)
{
    Room* r = area.room_of();
    Layout* l = r ? r->layout_of() : nullptr;
    if (!allows_rooms() || !l)
        return 0;
    LayoutArea probe;
    if (!probe_in_layout(*r, area.kind, x1, y1, x2, y2, probe))
        return 0;
    // Handing over the area's own number tells the layout which area is being changed, where
    // check_new_room_area passes 0.
    return l->check_area(area.layout_area, probe) ? 1 : 0;
}

int32_t Floor::move_room_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, RoomArea& area)
{
    Room* r = area.room_of();
    Layout* l = r ? r->layout_of() : nullptr;
    if (!allows_rooms() || !l)
        return 0;
    LayoutArea probe;
    if (!probe_in_layout(*r, area.kind, x1, y1, x2, y2, probe))
        return 0;
    // The move is made in the layout, not on the floor's area, and without a fit test;
    // check_room_area_rect makes that one.
    l->move_area(area.layout_area, probe);
    return 1;
}

int32_t Floor::check_room_area_removable(RoomArea& area, bool item_flag)
{
    if (!allows_rooms())
        return 0;
    // Units are tested against the area's floor cells, while the items below are tested against
    // the layout area's cells.
    bool free_now = no_units_in(*this, area.x1, area.y1, area.x2, area.y2);
    const Room* r = area.room_of();
    Layout* l = r ? r->layout_of() : nullptr;
    const LayoutArea* la = area.layout_area_of();
    // Without a layout, a layout area or the flag the loop starts at 0 and never runs, which is
    // also what keeps la from being read when it is null.
    for (int32_t n = l && la && item_flag ? l->item_count() : 0; n >= 1 && free_now; --n) {
        Item* it = l->get_item(n);
        if (it &&
            rects_meet(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2, la->x1, la->y1, la->x2,
                       la->y2) &&
            !l->check_item_in_rooms(*it))
            free_now = false;
    }
    if (free_now)
        return 1;
    game.show_in_use_help(8);
    return 0;
}

void Floor::fit_rect_in_room(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    if (!l || l->firm != firm)
        return;
    const Room* r = nullptr;
    for (int32_t n = room_count(); n >= 1 && !r; --n) {
        const Room* o = get_room(n);
        if (o && o->layout == layout && o->holds_cell(x1, y1) && o->holds_cell(x2, y2))
            r = o;
    }
    // Without a room that holds both corners the rectangle stays as it was.
    if (!r)
        return;
    // A cell off the grid counts as no wall.
    auto wall = [this](int32_t cx, int32_t cy) {
        const FloorGridCell* c = get_grid_cell(cx, cy);
        return c && c->is_wall();
    };
    auto column_is_wall = [&](int32_t cx, int32_t from, int32_t to) {
        for (int32_t cy = from; cy <= to; ++cy)
            if (!wall(cx, cy))
                return false;
        return true;
    };
    auto row_is_wall = [&](int32_t cy, int32_t from, int32_t to) {
        for (int32_t cx = from; cx <= to; ++cx)
            if (!wall(cx, cy))
                return false;
        return true;
    };
    // Each side grows by at most one cell, only onto a full line of wall and never beyond the
    // room. Later sides use the ones already moved: in a room from x 10, y 5, a rectangle 11 to 14
    // by 6 to 8 first takes column 10, and then row 5 is tested from x 10 to 14, corner included.
    if (x1 - 1 >= r->x && column_is_wall(x1 - 1, y1, y2))
        --x1;
    if (y1 - 1 >= r->y && row_is_wall(y1 - 1, x1, x2))
        --y1;
    if (x2 + 1 <= r->last_column() && column_is_wall(x2 + 1, y1, y2))
        ++x2;
    if (y2 + 1 <= r->last_row() && row_is_wall(y2 + 1, x1, x2))
        ++y2;
}
