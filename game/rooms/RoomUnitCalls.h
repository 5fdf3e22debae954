// What units ask of rooms and room areas when they take or leave an area:
// the user lists of areas of kind 15 and the holders of areas of kinds 26
// and 27 (their holder key is the unit's gender letter). The rooms fill
// them; until then they keep nothing and refuse nothing.
#pragma once

#include <cstdint>

class Room;
class RoomArea;

void room_area_add_user(RoomArea& area, int32_t unit);
void room_area_remove_user(RoomArea& area, int32_t unit);
void room_find_area_for_unit(Room& room, RoomArea& area, int32_t unit);
bool room_area_can_take(RoomArea& area, int32_t kind, char key);
void room_area_take(RoomArea& area, int32_t kind, char key, int32_t unit);
void room_area_release(RoomArea& area, int32_t kind, int32_t unit);
