// Staff of class 3: walk about their post room when idle, and seat a guest
// at its table with it (actions 1 and 2, the second also going to an item
// of class 10 of the room afterwards), marking it served.
#include "units/UnitStaff.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "tables/InteractionScriptRes.h"
#include "units/UnitArray.h"

namespace {

// The item's places for the guest's side, by action.
constexpr int32_t place_code[3] = {0, 24, 25};
constexpr int32_t class_10 = 10;

} // namespace

int UnitClass3::process()
{
    if (!unit_staff::idle(*this))
        return 0;
    const Room* room = room_list.get(block.post_room);
    D3DVECTOR at{};
    if (!room || !room->random_free_position(at, 0))
        return 0;
    if (!order_queue || order_queue->busy())
        return 0;
    unit_staff::walk(*this, at.x, at.y, position.z, 0, 0, 0);
    return 1;
}

int UnitClass3::hand_state(InteractionRef& record, int32_t hand)
{
    const int r = Unit::hand_state(record, hand);
    unit_staff::add_seat(*this, record, action.target, false);
    return r;
}

void UnitClass3::activity_step()
{
    if ((action.kind != 1 && action.kind != 2) || !order_queue || order_queue->busy())
        return;
    Unit* guest = unit_array.get(action.target);
    if (!guest) {
        activity_finish(0);
        return;
    }
    switch (action.step) {
    case 1: {
        Item* it = item_array.get(guest->target_item);
        const int32_t n = it ? it->place_for_unit(guest->unit_number, place_code[action.kind]) : 0;
        if (!n) {
            activity_finish(0);
            return;
        }
        order_use_item(it->number, n, guest->unit_number, 0);
        activity_finish(1);
        return;
    }
    case 2:
        guest->served = 1;
        guest->served_by = unit_number;
        if (action.kind == 2)
            if (const Room* room = room_list.get(room_at_position()))
                if (const int32_t item = room->choose_item_of_class(class_10, 1))
                    walk_to_item(item, 1, 0);
        activity_finish(1);
        return;
    default:
        activity_finish(1);
        return;
    }
}

int UnitClass3::activity_finish(int32_t result)
{
    if (action.kind != 1 && action.kind != 2)
        return 0;
    if (action.step >= 3)
        return finish_action(static_cast<int8_t>(result));
    // A failed seating skips the mark; the second action marks whatever.
    const int32_t next = action.kind == 1 && !result ? 3 : action.step + 1;
    unit_staff::go_to_step(*this, next);
    return 1;
}
