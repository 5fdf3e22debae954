// The serving rooms' call for staff to an item.
#include "rooms/Room.h"

#include "units/Unit.h"

void Room::summon_staff_to_item(int32_t item)
{
    Unit* idle = nullptr;
    for (int32_t n : staff) {
        Unit* u = unit_array.get_as<Unit>(n);
        if (!u) {
            continue;
        }
        if (u->called_to == item && !u->is_idle_slot()) {
            return; // one is on its way
        }
        if (!idle && u->is_idle_slot()) {
            idle = u;
        }
    }
    if (idle) {
        idle->called_to = item;
        ++idle->order_count;
    }
}
