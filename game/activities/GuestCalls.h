// Guest operations the scripts call that the guest's own code does not give
// yet: the opinion about a room that still has space answers as if there
// were nothing to say.
#pragma once

#include <cstdint>

class UnitGuest;

// It carries luggage.
bool guest_carries_luggage(const UnitGuest& g);
// The opinion about a room that still has space.
void guest_opinion_room_space(UnitGuest& g, int32_t layout);
