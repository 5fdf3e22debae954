/*
 * Stores needs and carried values by index, ignoring an index other than 0 or 1.
 */
#include "units/Unit.h"

void Unit::set_need(int32_t index, int32_t value)
{
    if (index == 0 || index == 1)
        needs[index] = value;
}

void Unit::set_carried(int32_t hand, int32_t value)
{
    if (hand == 0 || hand == 1)
        carried[hand] = value;
}
