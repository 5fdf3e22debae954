#include "rooms/Room.h"

PtrArray room_array(50, 0, PtrArray::kind_of<Room>());
