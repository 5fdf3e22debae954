// What the activity scripts ask of a guest: to use an item (the order by
// the item and what its second hand holds), to find an item of a class or
// type in a room, a room area or on its floor and use it, noting what is
// missing when there is none, and to walk to a random cell near or ahead of
// a point.
#include "units/UnitGuest.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"

#include "ilib/Angle8.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstdlib>

namespace {

// How many random cells a walk draws before it gives up. Rejected draws count too and the same
// cell may come up twice, so a walk can return 0 although a fitting cell exists.
constexpr int32_t tries = 10;
constexpr int32_t class_used_here = 33;

// Turns a grid cell into a world position and queues the walk there. The world coordinates lose
// their fraction in the cast, and the height is the floor's own. A unit without an order queue
// gets 0.
int32_t walk_order(Unit& u, const Floor& f, int32_t x, int32_t y)
{
    float wx = 0.0f, wy = 0.0f;
    f.grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
    return u.order_queue ? u.order_queue->add(&u, ORDER_WALK, 1, 0, static_cast<int32_t>(wx),
                                              static_cast<int32_t>(wy),
                                              static_cast<int32_t>(f.position.z), 0, 0, 0)
                         : 0;
}

} // namespace

// n is the interaction number that use_item picked. The item's class only chooses between the two
// orders; a number with no item behind it takes ORDER_USE_ITEM and is passed to walk_to_item all
// the same.
int32_t UnitGuest::go_use_item(int32_t item, int32_t n, int32_t flag)
{
    const Item* it = item_array.get(item);
    const bool here = it && it->class_id() == class_used_here;
    return walk_to_item(item, n, flag, here ? ORDER_USE_ITEM_HERE : ORDER_USE_ITEM);
}

// Picks an interaction from the first group whose condition fits, then orders it. The chain
// doesn't fall through on an empty pick: if group 3 fits but pick_interaction gives 0, no later
// group is tried and the result is 0.
int32_t UnitGuest::use_item(int32_t item, int32_t flag)
{
    Item* it = item_array.get(item);
    const ItemDef* d = it ? it->def() : nullptr;
    if (!d)
        return 0;
    // held can be null while the hand is busy, when its item number no longer resolves. That is
    // why the group 4 test below asks hand2_busy() again and not held.
    const Item* held = hand2_busy() ? item_array.get(hands[2].item) : nullptr;
    const bool group4 = ItemRes::type_uses_group4(it->type_id());
    int32_t n = 0;
    // Set 0 means no set, so two items that both have 0 don't match. With a busy second hand group
    // 4 comes before group 2; with a free one group 2 comes first, so the order of these branches
    // matters.
    if (held && it->item_set != 0 && held->item_set == it->item_set)
        n = it->pick_interaction(3);
    else if (hand2_busy() && group4 && d->has_interaction_kind4())
        n = it->pick_interaction(4);
    else if (ItemRes::class_uses_group2(it->class_id()) && d->has_interaction_kind2())
        n = it->pick_interaction(2);
    else if (group4 && d->has_interaction_kind4())
        n = it->pick_interaction(4);
    else
        n = it->pick_interaction_group1();
    return n ? go_use_item(item, n, flag) : 0;
}

// The room number is not used; the item alone decides the order.
int32_t UnitGuest::use_room_item(int32_t item, int32_t, int32_t flag)
{
    return use_item(item, flag);
}

// Common end of the searches below once an item is found. The failure count starts again from 0
// and the activity finishes with 1, whatever use_item returned. Room 0 stands for an item looked
// for on the whole floor.
int32_t UnitGuest::use_found_item(int32_t item, int32_t room, int32_t flag)
{
    action.tries = 0;
    if (room)
        use_room_item(item, room, flag);
    else
        use_item(item, flag);
    return activity_finish(1);
}

bool UnitGuest::count_failed_try()
{
    // The target is cleared on every failure, also on the one where the count wraps. From 65535
    // the count goes to 0, the result is false, and the caller returns 0 without finishing the
    // activity.
    use_target = 0;
    // The 16-bit count that wraps to 0 begins again: nothing is noted.
    return ++action.tries != 0;
}

// Looks for an item of the class in the room and uses it. On failure the class is noted as missing
// with the room's layout, or layout 0 when the room itself is not found, and the activity finishes
// with 0.
int32_t UnitGuest::use_item_of_kind_in_room(int32_t room, int32_t item_class, int32_t flag)
{
    const Room* r = room_list.get(room);
    const int32_t item = r ? r->choose_item_of_class(item_class, 1) : 0;
    // The lookup is tested and not the number, so a number that no longer leads to an item counts
    // as nothing found.
    if (item_array.get(item))
        return use_found_item(item, room, flag);
    if (!count_failed_try())
        return 0;
    opinion_item_class(item_class, 0, r ? r->layout : 0);
    return activity_finish(0);
}

// Same course as the search by class, but the room matches by type through find_item_for_unit, and
// it is the type that is noted as missing.
int32_t UnitGuest::use_item_for_unit_in_room(int32_t room, int32_t type, int32_t flag)
{
    const Room* r = room_list.get(room);
    const int32_t item = r ? r->find_item_for_unit(type, 1) : 0;
    if (item_array.get(item))
        return use_found_item(item, room, flag);
    if (!count_failed_try())
        return 0;
    opinion_item_type(type, 0, r ? r->layout : 0);
    return activity_finish(0);
}

// The area leads to its room, and the room searches within the area. A missing area leaves the
// room null too, so both layouts noted on failure become 0.
int32_t UnitGuest::use_item_in_area(int32_t area, int32_t item_class, int32_t flag)
{
    const RoomArea* a = room_area_list.get(area);
    const Room* r = a ? room_list.get(a->room) : nullptr;
    const int32_t item = r ? r->choose_item_of_class_for_area(area, item_class, 0, nullptr, 0) : 0;
    // r is used without a test here. With no room the item is 0, so this relies on item_array
    // having nothing under 0.
    if (item_array.get(item))
        return use_found_item(item, r->number, flag);
    if (!count_failed_try())
        return 0;
    opinion_item_class(item_class, a ? a->layout_area : 0, r ? r->layout : 0);
    return activity_finish(0);
}

// As use_item_in_area, but by type, and with the room's own choice for activities.
int32_t UnitGuest::use_item_for_activity(int32_t area, int32_t type, int32_t flag)
{
    const RoomArea* a = room_area_list.get(area);
    const Room* r = a ? room_list.get(a->room) : nullptr;
    const int32_t item = r ? r->find_item_for_activity(area, type) : 0;
    if (item_array.get(item))
        return use_found_item(item, r->number, flag);
    if (!count_failed_try())
        return 0;
    opinion_item_type(type, a ? a->layout_area : 0, r ? r->layout : 0);
    return activity_finish(0);
}

// Searches the whole floor the guest is on. There is no room to name, so use_found_item gets room
// 0 and the missing class is noted with both layouts 0.
int32_t UnitGuest::use_free_item_of_class(int32_t item_class, int32_t flag)
{
    const Floor* f = floor_of();
    const int32_t item = f ? f->choose_free_item_of_class(item_class) : 0;
    if (item_array.get(item))
        return use_found_item(item, 0, flag);
    if (!count_failed_try())
        return 0;
    opinion_item_class(item_class, 0, 0);
    return activity_finish(0);
}

int32_t UnitGuest::use_free_item_of_type(int32_t type, int32_t flag)
{
    const Floor* f = floor_of();
    const int32_t item = f ? f->choose_free_item_of_type(type) : 0;
    if (item_array.get(item))
        return use_found_item(item, 0, flag);
    if (!count_failed_try())
        return 0;
    opinion_item_type(type, 0, 0);
    return activity_finish(0);
}

// ---- short walks

int32_t Unit::walk_near_point(const D3DVECTOR& point, int32_t, int32_t n)
{
    // Returns 0 when no walk is needed as well as when none could be ordered; 1 means a cell was
    // drawn and handed to walk_order.
    const Floor* f = floor_of();
    if (!f)
        return 0;
    int32_t gx = 0, gy = 0;
    f->world_to_grid(point.x, point.y, gx, gy);
    // Near enough is a square: within n cells on both axes. With n = 3, offsets of 3 and 2 stop
    // here, while 4 and 0 go on.
    if (std::abs(cell_x - gx) <= n && std::abs(cell_y - gy) <= n)
        return 0;
    // On the unit's side of the point.
    const int32_t x_lo = cell_x < gx ? -std::min(n, gx - cell_x) : 0;
    // The range never reaches past the unit's own row or column. With n = 3, the unit at x 2 and
    // the point at x 10, dx lies in -3 to 0; with the unit one row above the point's y, dy lies in
    // 0 to 1.
    const int32_t x_hi = cell_x < gx ? 0 : std::min(n, cell_x - gx);
    const int32_t y_lo = cell_y < gy ? -std::min(n, gy - cell_y) : 0;
    const int32_t y_hi = cell_y < gy ? 0 : std::min(n, cell_y - gy);
    for (int32_t i = 0; i < tries; ++i) {
        const int32_t dx = misc.random_range(x_lo, x_hi);
        const int32_t dy = misc.random_range(y_lo, y_hi);
        // A zero offset would send the unit onto the point itself, so it is drawn again.
        if (dx != 0 || dy != 0) {
            walk_order(*this, *f, gx + dx, gy + dy);
            return 1;
        }
    }
    return 0;
}

namespace {

// Both ends are excluded: with 4 and 8 only 5, 6 and 7 pass. For rooms and areas this keeps walks
// off the border cells.
bool strictly_inside(int32_t v, int32_t lo, int32_t hi)
{
    return v > lo && v < hi;
}

// The room and area a walk keeps to: both none, or as given and on the
// unit's floor; false when a given one is not there.
bool walk_bounds(const Unit& u, int32_t room, int32_t area, const Room*& r, const RoomArea*& a)
{
    r = nullptr;
    a = nullptr;
    if (room != 0) {
        r = room_list.get(room);
        if (!r || r->floor != u.floor)
            return false;
    }
    // An area needs its room to be given as well: with room 0, r is still null here and the walk
    // is refused.
    if (area != 0) {
        a = room_area_list.get(area);
        if (!a || !r || a->room != r->number)
            return false;
    }
    return true;
}

// The narrowest bound decides: the area if there is one, else the room. With neither, the cell
// must lie outside every room.
bool cell_passes(const Floor& f, const Room* r, const RoomArea* a, int32_t x, int32_t y)
{
    if (a)
        return strictly_inside(x, a->x1, a->x2) && strictly_inside(y, a->y1, a->y2);
    if (r)
        return strictly_inside(x, r->x, r->last_column()) &&
               strictly_inside(y, r->y, r->last_row());
    return f.room_at(x, y) == 0;
}

} // namespace

// Draws a cell in a wedge that opens from the point along the heading, n to m cells away, and
// orders a walk to the first one that passes the bounds.
int32_t UnitGuest::walk_to_random_cell_ahead(const D3DVECTOR& point, int32_t n, int32_t m,
                                             float direction, int32_t room, int32_t area)
{
    const Floor* f = floor_of();
    const Room* r = nullptr;
    const RoomArea* a = nullptr;
    if (!f || !walk_bounds(*this, room, area, r, a))
        return 0;
    int32_t gx = 0, gy = 0;
    f->world_to_grid(point.x, point.y, gx, gy);
    Angle8 heading;
    heading.from_radians(direction);
    const uint8_t way = heading.value();
    // Only the four quarters are asked for.
    if (way != 0 && way != 64 && way != 128 && way != 192)
        return 0;
    // Values 0 and 128 run along x, 64 and 192 along y, and the last of each pair is negative.
    // Sideways spread grows with distance: for 64 with n = 2 and m = 5, along = 4 gives dy = 4 and
    // dx from -4 to 4.
    for (int32_t i = 0; i < tries; ++i) {
        const int32_t along =
            way == 0 || way == 64 ? misc.random_range(n, m) : misc.random_range(-m, -n);
        const int32_t across = misc.random_range(-std::abs(along), std::abs(along));
        const int32_t dx = way == 0 || way == 128 ? along : across;
        const int32_t dy = way == 0 || way == 128 ? across : along;
        if ((dx == 0 && dy == 0) || !cell_passes(*f, r, a, gx + dx, gy + dy))
            continue;
        walk_order(*this, *f, gx + dx, gy + dy);
        return 1;
    }
    return 0;
}

// Draws from a square ring around the point: at most d cells away on each axis and at least c on
// one of them. With c = 2 and d = 4, (1, 3) passes and (1, 1) doesn't. If c is greater than d, no
// draw can pass.
int32_t UnitGuest::walk_to_random_cell_around(const D3DVECTOR& point, int32_t c, int32_t d,
                                              int32_t room, int32_t area)
{
    const Floor* f = floor_of();
    const Room* r = nullptr;
    const RoomArea* a = nullptr;
    if (!f || !walk_bounds(*this, room, area, r, a))
        return 0;
    int32_t gx = 0, gy = 0;
    f->world_to_grid(point.x, point.y, gx, gy);
    for (int32_t i = 0; i < tries; ++i) {
        const int32_t dx = misc.random_range(-d, d);
        const int32_t dy = misc.random_range(-d, d);
        if ((dx == 0 && dy == 0) || (std::abs(dx) < c && std::abs(dy) < c) ||
            !cell_passes(*f, r, a, gx + dx, gy + dy))
            continue;
        walk_order(*this, *f, gx + dx, gy + dy);
        return 1;
    }
    return 0;
}
