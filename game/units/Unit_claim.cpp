// The class-28 item a unit claims, bound both ways.
#include "units/Unit.h"

#include "items/ItemArray.h"
#include "items/ItemClasses.h"

void Unit::set_claimed_item(int32_t item)
{
    if (item == claimed_item) {
        return;
    }
    auto* old = dynamic_cast<ItemClass28*>(item_array.get(claimed_item));
    // Stored before the old item lets go, so that its call back here finds
    // nothing left to clear.
    claimed_item = item;
    if (old && old->bound_unit == number) {
        old->set_bound_unit(0);
    }
    auto* next = dynamic_cast<ItemClass28*>(item_array.get(item));
    if (next && next->bound_unit == 0) {
        next->set_bound_unit(number);
    }
}
