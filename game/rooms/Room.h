// A room of a firm's floor, as the tables see it: its list number, its name
// and its room type ("room" record). The rooms themselves come with the
// rooms subsystem; until then the list holds what its callers add.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class Room
{
public:
    int32_t number = 0;
    char name[101] = {};
    int32_t room_type = 0;
};

// The global room list, 1-based.
extern PtrArray room_array;
