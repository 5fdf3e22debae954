/*
 * Answers whether a guest carries luggage by testing two carried_type slots, where zero means
 * empty.
 */
#include "activities/GuestCalls.h"

#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "ilib/Misc.h"

#include <cmath>

bool guest_carries_luggage(const UnitGuest& g)
{
    return g.carried_type[0] != 0 || g.carried_type[1] != 0;
}

void guest_opinion_room_space(UnitGuest&, int32_t) {}
