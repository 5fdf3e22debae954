/*
 * Supplies unit calls for room areas that change nothing, while the question whether an area can
 * take one is answered yes.
 */
#include "rooms/RoomUnitCalls.h"

void room_area_add_user(RoomArea&, int32_t) {}

void room_area_remove_user(RoomArea&, int32_t) {}

void room_find_area_for_unit(Room&, RoomArea&, int32_t) {}

bool room_area_can_take(RoomArea&, int32_t, char)
{
    return true;
}

void room_area_take(RoomArea&, int32_t, char, int32_t) {}

void room_area_release(RoomArea&, int32_t, int32_t) {}
