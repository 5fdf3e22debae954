// A room's own checks for a new rectangle and their money, and the room
// areas of one room: made, removed, moved and their wall lines checked.
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomWork.h"

#include "items/ItemArray.h"

#include <algorithm>

using floor_work::refuse;
using room_work::letter_of;

// Returns 1 when the new rectangle passes every test and stops at the first that fails. Nothing is
// changed here. The corner cells count as part of the rectangle, so on a floor 40 cells wide 39 is
// the highest x2 accepted.
int32_t Room::check_resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const Floor* f = floor_of();
    if (!f || x1 < 0 || y1 < 0 || x2 >= f->width || y2 >= f->height)
        return refuse("OneRoomOutsideFloor");
    // These helpers use the floor pointer untested, so they must come after the null test above.
    if (!check_rect_cells(x1, y1, x2, y2) || !check_rect_rooms(x1, y1, x2, y2) ||
        !check_rect_floor_items(x1, y1, x2, y2) || !check_rect_restrict_areas(x1, y1, x2, y2))
        return 0;
    if (!check_rect_entrances(x1, y1, x2, y2))
        return 0;
    if (!wall_items_free())
        return refuse("RoomItemCanBeDeleted");
    return 1;
}

// A missing cell fails at once. Meeting a void cell also sets a flag, which only chooses between
// the two refusal texts.
bool Room::check_rect_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    const Floor* f = floor_of();
    bool outside = false;
    auto fails = [&](int32_t cx, int32_t cy, bool wall_line) {
        const FloorGridCell* c = f->get_grid_cell(cx, cy);
        if (!c)
            return true;
        if (c->kind() == FloorGridCell::kind_void)
            outside = true;
        if (room_work::kind_void_or_clear(*c))
            return true;
        // On the wall line a cell fails when it has a units count, while an existing wall is
        // accepted there. Elsewhere it is the other way round: a wall fails and units are not
        // looked at.
        return wall_line ? c->get(FloorGridCell::units) != 0
                         : c->kind() == FloorGridCell::kind_wall;
    };
    if (!room_work::cells_pass_walls_first(x1, y1, x2, y2, fails))
        return refuse(outside ? "RoomExceedArea" : "RoomNotResize");
    return true;
}

// The rectangle is turned into layout coordinates through this room's direction, then back to
// floor cells through the direction of each other room of the same layout. Those rooms are thus
// tested at their future size, the rest at their present one.
bool Room::check_rect_rooms(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    const Floor* f = floor_of();
    int32_t lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
    float unused = 0.0f;
    const bool converted = floor_to_layout(x1, y1, x2, y2, direction, lx1, ly1, lx2, ly2, unused);
    for (int32_t n = f->room_count(); n >= 1; --n) {
        const Room* o = f->get_room(n);
        if (!o || o->number == number)
            continue;
        int32_t ox1 = o->x, oy1 = o->y, ox2 = o->last_column(), oy2 = o->last_row();
        // A room of the same layout is resized too.
        if (o->layout == layout && converted)
            o->layout_to_floor(lx1, ly1, lx2, ly2, o->direction, ox1, oy1, ox2, oy2, unused);
        // The new rectangle is shrunk by one cell on each side, so neighbours may share a wall
        // line. Columns 5 to 10 are tested as 6 to 9, and a room starting at column 10 passes.
        // Under three cells across, the shrunk rectangle would turn inside out, so the test is
        // skipped.
        if (x2 - x1 >= 2 && y2 - y1 >= 2 &&
            rects_meet(ox1, oy1, ox2, oy2, x1 + 1, y1 + 1, x2 - 1, y2 - 1))
            return refuse("RoomOverlapRoom");
    }
    return true;
}

bool Room::check_rect_floor_items(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    const Floor* f = floor_of();
    auto meets = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        return rects_meet(a, b, c, d, x1, y1, x2, y2);
    };
    for (int32_t n = f->item_count(); n >= 1; --n) {
        const Item* it = f->get_item(n);
        if (!it)
            continue;
        // Interaction points are tested for every floor item, including the letters that the
        // rectangle test below leaves out.
        if (room_work::any_interaction(*it, f->number, meets))
            return refuse("RoomOverlapFloorItemIPoint");
        const char l = letter_of(*it);
        if (l != 'W' && l != 'I' && l != 'D' &&
            meets(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2))
            return refuse("RoomOverlapFloorItem");
    }
    return true;
}

// Walks the items of all other rooms on the floor, since a restrict area can reach beyond the room
// that owns its item.
bool Room::check_rect_restrict_areas(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    const Floor* f = floor_of();
    auto meets = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        return rects_meet(a, b, c, d, x1, y1, x2, y2);
    };
    for (int32_t n = f->room_count(); n >= 1; --n) {
        const Room* o = f->get_room(n);
        if (!o || o->number == number)
            continue;
        for (int32_t k = o->item_count(); k >= 1; --k)
            if (const Item* it = o->get_item(k);
                it && room_work::any_restrict_area(*it, f->number, meets))
                return refuse("RoomBlockDoor");
    }
    return true;
}

bool Room::check_rect_entrances(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    const Floor* f = floor_of();
    return !room_work::meets_entrance(*f, x1, y1, x2, y2);
}

bool Room::wall_items_free() const
{
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        // An empty slot gets letter 0, which matches neither D nor W, so the null item is never
        // asked whether it is available.
        const char l = it ? letter_of(*it) : 0;
        if ((l == 'D' || l == 'W') && !it->is_available())
            return false;
    }
    return true;
}

// Must run while width and height still hold the old size, because the old area is read from them.
// Growing from 4 by 5 to 6 by 5 cells gives 30 - 20 = 10 cells times the shell cost.
int32_t Room::pay_resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t a = width * height;
    const int32_t b = (x2 - x1 + 1) * (y2 - y1 + 1);
    Layout* l = layout_of();
    const int32_t firm = l ? l->firm : 0;
    const int32_t change = (b - a) * room_work::shell_cost_per_cell;
    if (b >= a) {
        room_work::move_money(firm, room_work::buildings, room_work::cash, change);
    } else {
        // For a smaller room the two accounts change places and the negative change is turned
        // positive. Half of it is booked as a loss: 10 cells fewer lose the shell cost of 5.
        room_work::move_money(firm, room_work::cash, room_work::buildings, -change);
        const float loss = static_cast<float>(-change) / 2.0f;
        room_work::book_loss(firm, loss);
        add_to_statistic(stat_losses, loss, false);
    }
    if (l)
        l->item_value += static_cast<float>(change);
    return 1;
}

// ---- the room's areas

int32_t Room::add_area(const RoomArea& templ)
{
    // The area is created first and entered in the room's list only once it is known to exist, so
    // a failed creation returns 0 with the list untouched.
    const int32_t n = room_area_list.add(templ.kind);
    RoomArea* a = room_area_list.get(n);
    if (!a)
        return 0;
    room_work::list_add(areas, n);
    a->kind = templ.kind;
    a->setup(number, templ.x1, templ.y1, templ.x2, templ.y2, templ.layout_area);
    a->set_world_sector(world_sector);
    if (shown)
        a->build_all();
    a->apply_display_mode();
    if (shown)
        rebuild();
    Floor* f = floor_of();
    if (f && f->shown)
        f->rebuild_area(a->x1, a->y1, a->x2, a->y2);
    return 1;
}

int32_t Room::remove_area(RoomArea& area)
{
    // The walls are uncounted only while the room is not lifted, and this needs the area to exist
    // still.
    if (!lifted)
        area.uncount_walls();
    // Rectangle and number are copied before the removal, because the reference must not be read
    // after it.
    const int32_t x1 = area.x1, y1 = area.y1, x2 = area.x2, y2 = area.y2;
    const int32_t n = area.number;
    room_area_list.remove(n);
    forget_area(n);
    if (shown)
        rebuild();
    Floor* f = floor_of();
    if (f && f->shown)
        f->rebuild_area(x1, y1, x2, y2);
    return 1;
}

// The area is lifted with its old rectangle and put down with the new one. Its cell table is built
// again only after set_rect, so that it fits the new size.
int32_t Room::move_area(int32_t layout_area, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    RoomArea* a = find_area(layout_area);
    if (!a)
        return 0;
    const int32_t ox1 = a->x1, oy1 = a->y1, ox2 = a->x2, oy2 = a->y2;
    a->lift();
    a->release_border();
    a->set_rect(x1, y1, x2, y2);
    a->put_down();
    a->free_cell_table();
    a->build_cell_table();
    a->set_world_sector(world_sector);
    if (shown) {
        a->build_sector();
        a->build_cells();
        a->refresh_cells();
        a->apply_display_mode();
        rebuild();
    }
    Floor* f = floor_of();
    // Covers the old and the new place together: a move from columns 3 to 6 to columns 5 to 9
    // rebuilds 3 to 9.
    if (f && f->shown)
        f->rebuild_area(std::min(ox1, x1), std::min(oy1, y1), std::max(ox2, x2), std::max(oy2, y2));
    return 1;
}

// Tests only the outline of the area, not what stands within it. Without a floor there is nothing
// to test and the answer is 1.
int32_t Room::check_area_walls(const RoomArea& templ)
{
    const Floor* f = floor_of();
    if (!f)
        return 1;
    const int32_t x1 = templ.x1, y1 = templ.y1, x2 = templ.x2, y2 = templ.y2;
    for (int32_t cy = y1; cy <= y2; ++cy)
        for (int32_t cx = x1; cx <= x2; ++cx) {
            if (cx != x1 && cx != x2 && cy != y1 && cy != y2)
                continue;
            const FloorGridCell* c = f->get_grid_cell(cx, cy);
            if (c &&
                (c->kind() == FloorGridCell::kind_obstacle || c->get(FloorGridCell::units) != 0))
                return refuse("RoomAreaWallBlock");
        }
    // Each side is tested as a rectangle one cell thick. With an area over columns 2 to 6 and rows
    // 3 to 8, an interaction rectangle over columns 3 to 5 and rows 4 to 7 touches no side and
    // passes.
    auto on_line = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        return rects_meet(a, b, c, d, x1, y1, x1, y2) || rects_meet(a, b, c, d, x2, y1, x2, y2) ||
               rects_meet(a, b, c, d, x1, y1, x2, y1) || rects_meet(a, b, c, d, x1, y2, x2, y2);
    };
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* it = get_item(n);
        // The room's lists do not follow the layout's order: the copy's own
        // letter is its template's.
        if (!it || room_work::is_wall_bound(*it))
            continue;
        if (room_work::any_interaction(*it, floor, on_line))
            return refuse("RoomAreaWallBlockIPoint");
    }
    return 1;
}
