// The approach of an order's target: where the unit must stand and which
// way it must face for the order's type, the walk there (through the door
// of a room area when the target lies in another area of the room), the
// turn on arrival, and the walks near a point and into the room ahead.
#include "units/OrderQueue.h"

#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/Unit.h"
#include "units/UnitGuest.h"

#include "ilib/Angle8.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float radians_per_degree = 0.017453292f;
constexpr float pi = 3.14159265f;
// In cells on each axis: walk_near_point does nothing when both gaps are at most its range.
constexpr int32_t walk_range = 3;
// Compared with <, so a unit 3 cells off counts as near, exactly where walk_near_point with
// walk_range stops bringing it closer. With a value below walk_range + 1, a unit 3 cells off would
// neither walk nor work the door.
constexpr int32_t near_cells = 4;
constexpr int32_t tries = 10;
// The door class of the missing-item opinion.
constexpr int32_t door_class = 17;

// Kept in the unit's door_state between ticks, with the door in use_target and the way through in
// door_side: 1 leaves an area, 2 enters one. Any value without a case of its own, passage_done
// included, clears all three.
enum Passage : int16_t
{
    passage_none = 0,
    passage_choose = 1,
    passage_to_door = 2,
    passage_through = 3,
    passage_into_area = 4,
    passage_done = 8,
};

// The world point of a cell's centre at height z.
D3DVECTOR cell_centre(const Floor& f, int32_t x, int32_t y, float z)
{
    D3DVECTOR p{0.0f, 0.0f, z};
    f.grid_to_world(static_cast<float>(x), static_cast<float>(y), p.x, p.y);
    return p;
}

float spot_facing(const Item& item, int32_t spot)
{
    // Item directions and order parameters are in degrees, while the unit's heading is in radians.
    return static_cast<float>(item.interact_direction(spot)) * radians_per_degree;
}

bool arrived(const D3DVECTOR& from, const D3DVECTOR& to)
{
    // Height is left out. The limit is a squared distance, so 0.0001 means within 0.01 world units
    // of the goal.
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    return dx * dx + dy * dy <= OrderQueue::arrived_distance2;
}

// The arrival and path request of a walk that does not turn: 1 when the
// unit stands there or walks there now, 0 when no path was found.
int32_t walk_to(Unit& u, const D3DVECTOR& goal)
{
    if (arrived(u.position, goal)) {
        u.route.reset();
        u.walking = 0;
        u.start_idle(0, -1);
        return 1;
    }
    if (!u.path_request(goal.x, goal.y, goal.z, 1))
        return 0;
    u.walking = 1;
    u.set_state(Unit::state_run, 0, -1);
    return 1;
}

// The unit's room area counts for the passage: lying in one or not.
bool in_any_area(const Unit& u)
{
    return u.area_at_position(u.room_at_position()) != 0;
}

// A door of items 67, 69 and 71 to 75 must be open before a unit passes;
// every other item lets it through.
bool door_is_open(const Item& door)
{
    if (!door.is_swing_door())
        return true;
    // A swing door that is not an ItemDoor has no state to read and counts as closed.
    const auto* d = dynamic_cast<const ItemDoor*>(&door);
    return d && d->door_state == ItemDoor::state_opened;
}

// Nobody uses the door.
bool door_is_free(const Item& door)
{
    const auto* d = dynamic_cast<const ItemDoor*>(&door);
    return !d || d->is_free();
}

} // namespace

int32_t OrderQueue::approach_step(Unit& u)
{
    // A walk under way is left to finish; target and areas are judged again only once the path is
    // used up.
    if (u.has_path())
        return 0;
    Floor* f = u.floor_of();
    if (!f)
        return -1;
    // A passage under way takes precedence over the order's own target, which is worked out again
    // once the passage has been cleared.
    if (u.door_state != passage_none)
        return door_passage_step(u, nullptr);
    const D3DVECTOR pos = u.position;
    int32_t p[6];
    std::memcpy(p, current.p, sizeof p);
    const int32_t spot = p[1] & 0xFFFF;
    // Target and facing start as the unit's own, so a case that sets neither counts as arrived and
    // asks for no turn.
    D3DVECTOR target = pos;
    float facing = u.angle1;
    bool turns = true;
    switch (current.type) {
    case 4:
    case 5:
    case 6:
    case 9:
    case 12:
    case 14:
    case 15:
    case 16:
    case 18:
    case 19:
    case 20:
    case 21:
    case 26:
    case 27: {
        const Item* it = item_array.get(p[0]);
        if (!it)
            return -1;
        // Once the started flag is set the approach is over: a use that moves the unit must not
        // send it back to its starting spot.
        if (p[4])
            return 1;
        // An approach order stands at its own point; 9 and 21 where the unit is.
        if (is_approach_order())
            target = {static_cast<float>(p[2]), static_cast<float>(p[3]), 0.0f};
        else if (current.type != 9 && current.type != 21)
            target = {it->position.x + p[2], it->position.y + p[3], it->position.z};
        facing = spot_facing(*it, spot);
        break;
    }
    case 7:
    case 8:
        turns = false;
        break;
    case 13: {
        // The line is identified by the grid cell of the point in p1 and p2. A unit not yet in it
        // is first brought near the cell it would stand in, and takes a place on a later tick.
        int32_t hx = 0, hy = 0;
        f->world_to_grid(static_cast<float>(p[0]), static_cast<float>(p[1]), hx, hy);
        if (!u.in_line()) {
            D3DVECTOR c{};
            if (!u.line_target_cell(hx, hy, c, p[3]))
                return -1;
            int32_t cx = u.cell_x, cy = u.cell_y;
            f->world_to_grid(c.x, c.y, cx, cy);
            if (std::abs(u.cell_x - cx) > walk_range && std::abs(u.cell_y - cy) > walk_range) {
                walk_near_point(u, c.x, c.y, c.z, 1, walk_range);
                return 0;
            }
        }
        // Runs on every approach tick without a path, also for a unit already in line, so the
        // target follows the place it is given now.
        if (!u.line_take_place(hx, hy, target, p[3]))
            return -1;
        facing = static_cast<float>(p[3]) * radians_per_degree;
        break;
    }
    case 22:
    case 24:
    case 23:
    case 25:
        if ((current.type == 22 || current.type == 24) && p[4])
            return 1;
        // With hand 2 busy the unit stays where it is. Otherwise p1 packs the cell, column in the
        // high half and row in the low: 0x000A0014 is column 10, row 20.
        if (!u.hand2_busy()) {
            const uint32_t cell = static_cast<uint32_t>(p[0]);
            target = cell_centre(*f, static_cast<int32_t>(cell >> 16),
                                 static_cast<int32_t>(cell & 0xFFFF), 0.0f);
            facing = static_cast<float>(p[1]) * radians_per_degree;
        }
        break;
    case 1:
    case 2:
    case 3:
    case 10:
    case 11:
    case 17:
        target = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
        // Only a plain walk can ask for a final turn, by a nonzero p6; the other point orders end
        // facing whichever way they arrived.
        turns = current.type == 1 && p[5] != 0;
        facing = static_cast<float>(p[4]) * radians_per_degree;
        break;
    default:
        return 0;
    }
    if (Room* room = room_list.get(u.room_at_position())) {
        // Areas are made of cells, so the centre of the unit's cell is compared rather than its
        // exact position. A unit in no room skips this test and walks straight to the target.
        const D3DVECTOR here = cell_centre(*f, u.cell_x, u.cell_y, u.position.z);
        if (!room->same_area(here.x, here.y, target.x, target.y)) {
            u.door_state = passage_choose;
            return door_passage_step(u, &target);
        }
        current.area_reached = 1;
    }
    if (arrived(pos, target)) {
        u.route.reset();
        u.walking = 0;
        u.start_idle(0, -1);
        // The comparison is exact. After a turn the answer is 0, and the order goes on at a later
        // call that finds angle1 equal to facing.
        if (!turns || u.angle1 == facing)
            return 1;
        // Units turn at once: the tick's turn takes the target heading.
        u.set_direction(facing);
        u.target_heading = facing;
        return 0;
    }
    if (!u.path_request(target.x, target.y, target.z, 1))
        return -1;
    u.walking = 1;
    u.set_state(Unit::state_run, 0, -1);
    return 0;
}

int32_t OrderQueue::door_passage_step(Unit& u, const D3DVECTOR* target)
{
    // The passage waits while hand 1 is still playing the unit's activity.
    if (UnitHand::current_plays(u, u.activity_state, 1))
        return 0;
    Floor* f = u.floor_of();
    if (!f)
        return -1;
    // Looked up afresh on each call, as the door may vanish between ticks; the phases that need it
    // then end the order.
    Item* door = item_array.get(u.use_target);
    const int32_t side = u.door_side;
    switch (u.door_state) {
    case passage_choose: {
        Room* room = room_list.get(u.room_at_position());
        if (!room || !target)
            return -1;
        const D3DVECTOR here = cell_centre(*f, u.cell_x, u.cell_y, u.position.z);
        const int32_t own = room->area_number_at(here.x, here.y);
        const int32_t goal = room->area_number_at(target->x, target->y);
        // One passage crosses one area border. From area 2 to area 5 the unit first leaves area 2
        // (side 1); the next approach finds it in no area and takes a door of area 5 (side 2).
        const int32_t area = own == 0 ? goal : own;
        const int16_t from = own == 0 ? 2 : 1;
        const int32_t chosen = room->choose_door_in_area(area);
        if (item_array.get(chosen)) {
            u.use_target = chosen;
            u.door_side = from;
            u.door_state = passage_to_door;
            return 0;
        }
        if (u.get_customer())
            if (auto* g = dynamic_cast<UnitGuest*>(&u))
                g->opinion_item_class(door_class, area, room->layout);
        return -1;
    }
    case passage_to_door: {
        if (!door)
            return -1;
        const bool in_area = in_any_area(u);
        // Already on the wanted side, inside for side 2 or outside for side 1, so the door need
        // not be worked at all.
        if ((side == 2 && in_area) || (side == 1 && !in_area)) {
            u.door_state = passage_done;
            return 0;
        }
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!door->interact_rect(side, f->number, x1, y1, x2, y2))
            return -1;
        if (std::abs(u.cell_x - x1) < near_cells && std::abs(u.cell_y - y1) < near_cells) {
            // Near a closed swing door this branch repeats each tick: operate_door_spot walks the
            // unit to the spot and starts the opening, and the phase moves on once the door reads
            // as opened. Other items are passed at once.
            u.set_next_door_item(door->number);
            if (!door->is_swing_door() || door_is_open(*door))
                u.door_state = passage_through;
            else if (door->interact_target(side) && operate_door_spot(u, door->number, side, 1))
                u.set_used_item(door->number);
        } else {
            const D3DVECTOR c = cell_centre(*f, x1, y1, u.position.z);
            walk_near_point(u, c.x, c.y, c.z, 1, walk_range);
        }
        return 0;
    }
    case passage_through:
        if (!door)
            return -1;
        // The door is no longer in use from here on, but it stays the unit's next door item until
        // the passage is cleared.
        u.set_used_item(0);
        u.door_state = passage_into_area;
        return 0;
    case passage_into_area: {
        if (!door)
            return -1;
        // Reached after each finished walk. If the walk did not cross the border, or no cell or
        // path was found, the phase stays and another cell is drawn.
        const bool in_area = in_any_area(u);
        if ((side == 2 && in_area) || (side == 1 && !in_area)) {
            u.door_state = passage_done;
            return 0;
        }
        if (!room_list.get(u.room_at_position()))
            return -1;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Spots 3 and 4 are where the walk beyond the door is measured from, for entering and
        // leaving. The door's angle points into the area, so leaving adds half a turn, and area 0
        // asks for a cell outside every area.
        if (!door->interact_rect(side == 2 ? 3 : 4, f->number, x1, y1, x2, y2))
            return -1;
        const D3DVECTOR goal = cell_centre(*f, x1, y1, f->position.z);
        const float angle = door->angle1 + (side == 1 ? pi : 0.0f);
        walk_into_room_ahead(u, goal.x, goal.y, goal.z, 1, 3, angle,
                             side == 2 ? door->room_area : 0);
        return 0;
    }
    default:
        // With the state cleared, the next approach compares the areas again and may begin a
        // second passage.
        u.set_next_door_item(0);
        u.door_state = passage_none;
        u.use_target = 0;
        u.door_side = 0;
        return 0;
    }
}

int32_t OrderQueue::walk_near_point(Unit& u, float x, float y, float z, int32_t, int32_t range)
{
    Floor* f = u.floor_of();
    if (u.has_path() || !f)
        return 0;
    int32_t cx = 0, cy = 0;
    f->world_to_grid(x, y, cx, cy);
    if (std::abs(u.cell_x - cx) <= range && std::abs(u.cell_y - cy) <= range)
        return 0;
    // The offsets run from the point towards the unit.
    const int32_t x_lo = u.cell_x < cx ? -std::min(range, cx - u.cell_x) : 0;
    // Example: unit in column 10, point in column 20, range 3 gives offsets -3 to 0, so columns 17
    // to 20. A gap smaller than the range limits the offset, so the goal does not lie beyond the
    // unit.
    const int32_t x_hi = u.cell_x < cx ? 0 : std::min(range, u.cell_x - cx);
    const int32_t y_lo = u.cell_y < cy ? -std::min(range, cy - u.cell_y) : 0;
    const int32_t y_hi = u.cell_y < cy ? 0 : std::min(range, u.cell_y - cy);
    // The point itself remains the goal when no try finds a walkable cell off the pool rim.
    // Drawing the point's own cell uses up a try.
    D3DVECTOR goal{x, y, z};
    for (int32_t i = 0; i < tries; ++i) {
        const int32_t ox = misc.random_range(x_lo, x_hi);
        const int32_t oy = misc.random_range(y_lo, y_hi);
        if (ox == 0 && oy == 0)
            continue;
        const FloorGridCell* c = f->get_grid_cell(cx + ox, cy + oy);
        if (c && c->is_walkable() && !(c->path_flags() & FloorGridCell::flag_pool_rim)) {
            goal = cell_centre(*f, cx + ox, cy + oy, f->position.z);
            break;
        }
    }
    return walk_to(u, goal);
}

int32_t OrderQueue::walk_into_room_ahead(Unit& u, float x, float y, float, int32_t near,
                                         int32_t far, float angle, int32_t area)
{
    Floor* f = u.floor_of();
    const Room* room = f ? room_list.get(u.room_at_position()) : nullptr;
    if (!room)
        return 0;
    const RoomArea* in = nullptr;
    if (area != 0) {
        in = room_area_list.get(area);
        // An area of another room is refused, since the cells are drawn within the unit's room.
        if (!in || in->room != room->number)
            return 0;
    }
    int32_t cx = 0, cy = 0;
    f->world_to_grid(x, y, cx, cy);
    Angle8 heading;
    heading.from_radians(angle);
    Angle8 floor_turn;
    floor_turn.from_radians(f->direction);
    // The heading relative to the floor's own turn, 64 steps to a quarter: a door at 90 degrees on
    // a floor turned by 90 gives 0, along the columns. Slanted headings have no grid direction and
    // are refused.
    const uint8_t way = heading.sub(floor_turn).value();
    if (way != 0 && way != 64 && way != 128 && way != 192)
        return 0;
    // Both bounds are excluded, which keeps the unit off the border cells: 3 and 8 allow 4 to 7.
    const auto strictly_inside = [](int32_t v, int32_t lo, int32_t hi) { return v > lo && v < hi; };
    bool fallback = false;
    int32_t fallback_x = 0, fallback_y = 0;
    for (int32_t i = 0; i < tries; ++i) {
        int32_t dx = 0, dy = 0;
        if (way == 0 || way == 128) {
            // The sideways offset is at most the depth, so the cells form a widening wedge ahead:
            // at depth 2 they lie from -2 to 2 across.
            dx = way == 0 ? misc.random_range(near, far) : misc.random_range(-far, -near);
            dy = misc.random_range(-std::abs(dx), std::abs(dx));
        } else {
            dy = way == 64 ? misc.random_range(near, far) : misc.random_range(-far, -near);
            dx = misc.random_range(-std::abs(dy), std::abs(dy));
        }
        const int32_t gx = cx + dx, gy = cy + dy;
        if ((dx == 0 && dy == 0) || !strictly_inside(gx, room->x, room->last_column()) ||
            !strictly_inside(gy, room->y, room->last_row()))
            continue;
        bool ok = false;
        if (in) {
            ok = strictly_inside(gx, in->x1, in->x2) && strictly_inside(gy, in->y1, in->y2);
        } else {
            // Without an area the unit leaves one, for a cell in none; a cell
            // of an area serves only when no such cell turns up.
            bool in_area = false;
            for (int32_t k = 1; k <= room->area_count() && !in_area; ++k)
                if (const RoomArea* a = room->get_area(k))
                    in_area = a->holds(gx, gy);
            ok = !in_area;
            if (in_area && !fallback)
                fallback = true, fallback_x = gx, fallback_y = gy;
        }
        if (ok)
            return walk_to(u, cell_centre(*f, gx, gy, f->position.z));
    }
    if (fallback)
        return walk_to(u, cell_centre(*f, fallback_x, fallback_y, f->position.z));
    return 0;
}

int32_t OrderQueue::operate_door_spot(Unit& u, int32_t door, int32_t spot, int32_t mode)
{
    Floor* f = u.floor_of();
    Item* it = item_array.get(door);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!f || !it || !it->interact_rect(spot, f->number, x1, y1, x2, y2))
        return 0;
    const D3DVECTOR goal = cell_centre(*f, x1, y1, f->position.z);
    // The unit must stand on the spot itself, so the caller repeats this call each tick; 0 covers
    // walking, waiting and failure alike, and 1 means the door action has been started.
    if (!arrived(u.position, goal)) {
        if (!u.has_path() && u.path_request(goal.x, goal.y, goal.z, 1)) {
            u.walking = 1;
            u.set_state(Unit::state_run, 0, -1);
        }
        return 0;
    }
    u.route.reset();
    u.walking = 0;
    u.start_idle(0, -1);
    const float facing = spot_facing(*it, spot);
    u.set_direction(facing);
    u.target_heading = facing;
    // Mode 1 waits until nobody uses the door, any other mode until its cells are free.
    if (mode == 1 ? !door_is_free(*it) : !it->cells_free())
        return 0;
    // Taken once: if control is refused below, the next call finds the door already in hand and
    // only asks for control again.
    if (!UnitHand::holds(u, door, 1)) {
        if (!u.hand_process(door, spot, 1))
            return 0;
        u.take_item(door, spot, 1);
        UnitHand::set_value(u, 0, 1);
    }
    if (!UnitHand::control_allows(u, 1))
        return 0;
    UnitHand::update(u, 1, 1);
    return 1;
}
