// Activity 3: into a room through one of its doors, or, with target 0, out
// of the room the guest stands in. Walk to the door's near spot, step
// through (opening it first where its type needs that), walk on beyond.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr int32_t door_class = 17;
constexpr int32_t near_cells = 3;
constexpr int32_t max_walks = 10;

// The room the step is about: the target, or when leaving the room the
// guest stands in.
Room* room_concerned(const UnitGuest& g)
{
    return room_list.get(g.action.target != 0 ? g.action.target : g.room_at_position());
}

Item* door_item(const UnitGuest& g)
{
    Item* d = item_array.get(g.door_item);
    return d && d->class_id() == door_class ? d : nullptr;
}

void complain_no_door(UnitGuest& g)
{
    const Room* r = room_concerned(g);
    g.opinion_item_class(door_class, 0, r ? r->layout : 0);
}

// The world point of the first cell of the door's spot n.
bool spot_point(const UnitGuest& g, const Item& door, int32_t n, int32_t& cx, int32_t& cy, float& x,
                float& y)
{
    const Floor* f = g.floor_of();
    int32_t x2 = 0, y2 = 0;
    if (!f || !door.interact_rect(n, g.floor, cx, cy, x2, y2))
        return false;
    f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), x, y);
    return true;
}

bool in_rect(int32_t x, int32_t y, const Room& r)
{
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

void near_spot_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    const bool leaving = a.target == 0;
    if (!leaving && !room_list.get(a.target)) {
        activity_report(g, 0);
        return;
    }
    Item* door = door_item(g);
    int32_t cx = 0, cy = 0;
    float x = 0, y = 0;
    if (!door || !spot_point(g, *door, leaving ? 1 : 2, cx, cy, x, y)) {
        complain_no_door(g);
        activity_report(g, 0);
        return;
    }
    if (std::abs(g.cell_x - cx) > near_cells || std::abs(g.cell_y - cy) > near_cells) {
        if (a.tries > max_walks) {
            activity_report(g, 0);
            return;
        }
        // A walk order: the script waits for it before it counts again.
        g.walk_near_point(D3DVECTOR{x, y, g.position.z}, 1, near_cells);
        ++a.tries;
        return;
    }
    g.set_door_item(door->number);
    if (!door->is_door() || door->door_is_open()) {
        activity_report(g, 1);
        return;
    }
    const auto pass = [&](int32_t spot) {
        if (g.order_queue)
            g.order_queue->add(&g, ORDER_PASS_DOOR, 1, 0, door->number, spot,
                               static_cast<int32_t>(x - door->position.x),
                               static_cast<int32_t>(y - door->position.y), 0, 0);
    };
    if (leaving) {
        if (door->interact_target(1))
            pass(1);
        return;
    }
    const Room* target = room_list.get(a.target);
    if (target && in_rect(g.cell_x, g.cell_y, *target)) {
        activity_report(g, 1);
        return;
    }
    if (door->interact_target(2))
        pass(2);
}

void far_spot_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    const bool leaving = a.target == 0;
    if (!leaving && !room_list.get(a.target)) {
        activity_report(g, 0);
        return;
    }
    Item* door = door_item(g);
    int32_t cx = 0, cy = 0;
    float x = 0, y = 0;
    if (!door || !spot_point(g, *door, leaving ? 4 : 3, cx, cy, x, y)) {
        complain_no_door(g);
        activity_report(g, 0);
        return;
    }
    const int32_t dx = std::abs(g.cell_x - cx), dy = std::abs(g.cell_y - cy);
    const bool near = dx <= near_cells && dy <= near_cells && (dx != 0 || dy != 0);
    const bool right_side = leaving ? g.room_at_position() == 0 : g.room_at_position() != 0;
    // Still on the door's own cells is not yet through it.
    const bool on_door = g.cell_x >= door->rect_x1 && g.cell_x <= door->rect_x2 &&
                         g.cell_y >= door->rect_y1 && g.cell_y <= door->rect_y2;
    if (near && right_side && !on_door) {
        g.set_door_item(0);
        activity_report(g, 1);
        return;
    }
    if (a.tries > max_walks) {
        activity_report(g, 0);
        return;
    }
    float direction =
        static_cast<float>(relative_direction(*door)) * (2.0f * std::numbers::pi_v<float> / 256.0f);
    if (leaving)
        direction += std::numbers::pi_v<float>;
    // One to three cells straight on, into the room or out of every room.
    g.walk_to_random_cell_ahead(D3DVECTOR{x, y, g.position.z}, 1, 3, direction, a.target, 0);
    ++a.tries;
}

} // namespace

void activity_go_to_room_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 9))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        // A door still held from a trip that was ended from outside is let go.
        g.set_door_item(0);
        if (a.target != 0 && !room_list.get(a.target))
            activity_report(g, 0);
        else if (a.target != 0 && g.is_in_room(a.target))
            activity_report(g, 0);
        else if (g.room_at_position() == 0)
            activity_report(g, 1);
        else if (a.target != 0)
            start_sub_activity(g, ACT_GO_TO_ROOM, 0, 0);
        else
            activity_report(g, 1);
        return;
    case 2: {
        if (a.target == 0) {
            activity_report(g, 1);
            return;
        }
        const Room* r = room_list.get(a.target);
        if (!r || g.room_at_position() != 0) {
            activity_report(g, 0);
            return;
        }
        if (g.floor == r->floor) {
            activity_report(g, 1);
            return;
        }
        const Floor* there = floor_list.get(r->floor);
        start_sub_activity(g, ACT_USE_LIFT, there ? there->level : 0, 0);
        return;
    }
    case 3: {
        const Room* r = room_concerned(g);
        if (!r || (a.target != 0 && g.floor != r->floor) ||
            (a.target == 0 && g.room_at_position() == 0)) {
            activity_report(g, 0);
            return;
        }
        // The chosen door is the one the guest passes: it counts among the
        // door's users from now until the guest is through or gives up, so
        // that an open door waits for it.
        if (!door_item(g))
            g.set_door_item(r->choose_door());
        if (!door_item(g)) {
            g.set_door_item(0);
            g.opinion_item_class(door_class, 0, r->layout);
            activity_report(g, 0);
            return;
        }
        activity_report(g, 1);
        return;
    }
    case 4:
        near_spot_step(g);
        return;
    case 6:
        far_spot_step(g);
        return;
    case 7:
        activity_report(g, room_list.get(a.target) ? 1 : 0);
        return;
    case 8: {
        if (a.target == 0) {
            activity_report(g, 1);
            return;
        }
        const Room* r = room_list.get(a.target);
        if (!r) {
            activity_report(g, 0);
            return;
        }
        if (g.is_in_room(a.target)) {
            activity_report(g, 1);
            return;
        }
        const Layout* l = layout_list.get(r->layout);
        if (!l || l->kind != 2) {
            activity_report(g, 1);
            return;
        }
        D3DVECTOR at{};
        if (r->random_free_position2(at) && g.order_queue)
            g.order_queue->add(&g, ORDER_WALK, 1, 0, static_cast<int32_t>(at.x),
                               static_cast<int32_t>(at.y), static_cast<int32_t>(g.position.z), 0, 0,
                               0);
        return;
    }
    case 9: {
        if (room_list.get(a.target) && g.put_away_carry_item() == 0) {
            ++a.tries;
            return;
        }
        activity_report(g, a.target == 0 ? (g.room_at_position() == 0 ? 1 : 0)
                                         : (g.is_in_room(a.target) ? 1 : 0));
        return;
    }
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_go_to_room_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    if (a.step >= 1 && a.step <= 8) {
        a.step = result == 0 && a.step <= 6 ? 9 : a.step + 1;
        a.tries = 0;
        return 1;
    }
    g.set_door_item(0);
    const bool there = a.target == 0 ? g.room_at_position() == 0 : g.is_in_room(a.target);
    return g.finish_action(there ? 1 : 0);
}
