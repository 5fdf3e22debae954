// The serving rooms' call for staff to an item.
#include "rooms/Room.h"

#include "units/Unit.h"
#include "units/UnitArray.h"

void Room::summon_staff_to_item(int32_t item)
{
    // Busy: an action runs or orders wait.
    auto busy = [](Unit& u) {
        return !u.is_idle_slot() || (u.order_queue && u.order_queue->busy());
    };
    Unit* idle = nullptr;
    for (int32_t n : staff) {
        Unit* u = unit_array.get(n);
        if (!u) {
            continue;
        }
        if (u->use_target == item && busy(*u)) {
            return; // one is on its way
        }
        if (!idle && !busy(*u)) {
            idle = u;
        }
    }
    if (idle) {
        idle->walk_to_item(item, 1, 0);
    }
}
