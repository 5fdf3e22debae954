// The label by which in-game messages name a room: its own name, preceded
// by its room type's name when the room's name does not already say it.
#pragma once

#include <cstdint>

// The label of room n of the room list: the room's own name or a shared
// buffer the next call overwrites; null when n names no room.
const char* room_message_label(uint16_t room);
// The label of a room of that name and type name: the name itself when it
// holds the type name (compared in upper case), else "type, name" in the
// shared buffer.
const char* room_label_of(const char* room_name, const char* type_name);
