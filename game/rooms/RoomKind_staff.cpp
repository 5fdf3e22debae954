// The serving rooms' staff and the rooms' choices of an item for a unit:
// "Rooms and layouts II" fills them.
#include "rooms/RoomKinds.h"

void RoomKind2::summon_staff_to_item(int32_t) {}

void RoomKind3::summon_staff_to_item(int32_t) {}

void RoomKind4::summon_staff_to_item(int32_t) {}

int32_t RoomKind2::request_task1_for_unit(int32_t, int32_t)
{
    return 0;
}

int32_t RoomKind3::request_service(int32_t, int32_t)
{
    return 0;
}

int32_t Room::choose_door_near(int32_t) const
{
    return 0;
}

int32_t Room::choose_item_of_class(int32_t, int32_t) const
{
    return 0;
}

int32_t Room::find_item_for_activity(int32_t, int32_t) const
{
    return 0;
}
