// The serving rooms' staff: "Rooms and layouts II" fills them.
#include "rooms/RoomKinds.h"

void RoomKind2::summon_staff_to_item(int32_t) {}

void RoomKind3::summon_staff_to_item(int32_t) {}

void RoomKind4::summon_staff_to_item(int32_t) {}
