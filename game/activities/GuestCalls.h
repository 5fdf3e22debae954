// Guest operations the scripts call that the guest's own code does not give
// yet: the opinion about a room that still has space answers as if there
// were nothing to say, and the walk ahead goes straight on.
#pragma once

#include <cstdint>

class UnitGuest;

// It carries luggage.
bool guest_carries_luggage(const UnitGuest& g);
// The opinion about a room that still has space.
void guest_opinion_room_space(UnitGuest& g, int32_t layout);
// A walk of 1 to 3 cells straight on from the point in the direction
// (radians); 0 when no order was given.
int32_t guest_walk_to_random_cell_ahead(UnitGuest& g, float x, float y, float z, float direction);
