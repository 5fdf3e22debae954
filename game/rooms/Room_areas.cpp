/*
 * Walks the room slots for the first room that holds an area, writing the out parameter only on a
 * hit.
 */
#include "rooms/Room.h"

RoomArea* Room::find_area_anywhere(int32_t n, Room** room)
{
    if (n <= 0)
        return nullptr;
    for (int32_t i = 1; i <= room_array.count(); ++i) {
        Room* r = room_array.get_as<Room>(i);
        if (!r)
            continue;
        if (RoomArea* a = r->find_area(n)) {
            if (room)
                *room = r;
            return a;
        }
    }
    return nullptr;
}
