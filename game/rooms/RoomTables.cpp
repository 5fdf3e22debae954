#include "rooms/RoomTables.h"

RoomRes room_res;
