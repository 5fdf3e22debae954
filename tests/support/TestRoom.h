// Rooms and room areas that fixtures make without a layout: a listed room
// of a room type code over a rectangle of a floor, on that floor's room
// list, with empty lists; an area of a layout-area number over a rectangle
// in it. Neither marks the floor's cells.
#pragma once

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomWork.h"

#include <cstdint>

inline Room& add_test_room(int32_t floor, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t code = 0)
{
    Room& r = *room_list.get(room_list.create(code));
    r.floor = floor;
    r.x = x1, r.y = y1;
    r.width = x2 - x1 + 1, r.height = y2 - y1 + 1;
    r.reset();
    if (Floor* f = floor_list.get(floor))
        f->append_room(r.number);
    return r;
}

inline RoomArea& add_test_area(Room& r, int32_t layout_area, int32_t x1, int32_t y1, int32_t x2,
                               int32_t y2, int32_t kind = 0)
{
    RoomArea& a = *room_area_list.get(room_area_list.add(kind));
    a.room = r.number;
    a.layout_area = layout_area;
    a.kind = kind;
    a.set_rect(x1, y1, x2, y2);
    room_work::list_add(r.areas, a.number);
    return a;
}

inline void add_test_room_item(Room& r, int32_t item)
{
    room_work::list_add(r.items, item);
}

// Every room, room area, layout and layout area goes.
inline void free_test_rooms()
{
    room_list.free();
    room_area_list.free();
    layout_list.free();
    layout_area_list.free();
}
