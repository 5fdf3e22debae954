// What the pastimes of a guest in its own room share: the rule that ties
// them to that room, and the steps several of them are built from (sit
// down, play an animation out of the way, take from an item, put away,
// empty the hands, use an item for the planned minutes). Each step reports
// its result to the current activity's finish routine, or gives an order
// and reports nothing, so that it runs again once the order is done.
#pragma once

#include <cstdint>

class Room;
class RoomArea;
class UnitGuest;

// The guest stands outside its booked room, where activities 20 to 40 end
// at once; activity 32 may stay elsewhere while 71 runs or waits.
bool pastime_outside_own_room(const UnitGuest& g);
// The room where the guest stands; none outside every room.
Room* pastime_room(const UnitGuest& g);
// The room area of that room holding the guest's cell; none.
RoomArea* pastime_area(const UnitGuest& g, const Room& room);
// On to the step with a fresh count of tries; 1.
int32_t pastime_next(UnitGuest& g, int32_t step);
// A walk order to the world point at the guest's own height.
void pastime_walk_to(UnitGuest& g, float x, float y);

void pastime_sit_step(UnitGuest& g);
void pastime_play_step(UnitGuest& g, const char* script, int32_t lo, int32_t hi);
void pastime_take_step(UnitGuest& g, int32_t type);
void pastime_put_step(UnitGuest& g, int32_t type);
void pastime_empty_hands(UnitGuest& g);
void pastime_use_step(UnitGuest& g, int32_t type);
