/*
 * Records the item number a unit targets, without checking it.
 */
#include "units/Unit.h"

void Unit::set_target_item(int32_t item_number)
{
    target_item = item_number;
}
