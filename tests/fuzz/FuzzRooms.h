// The world the room records name: floor 1 of 32 x 32 cells, layout 1 (a
// guest room of 5 x 4) with layout area 1 (kind 16 over 1..2 x 1..2), as
// the fuzz seeds and the room records target both make it.
#pragma once

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"

namespace fuzz {

inline void make_room_world()
{
    Floor* f = new Floor();
    f->make_lists();
    floor_list.append(f);
    f->set_size(32, 32);
    f->alloc_grid();
    Layout& l = *layout_list.get(layout_list.add());
    l.kind = 1, l.width = 5, l.height = 4, l.enclosure = Layout::walled;
    LayoutArea& a = *layout_area_list.get(layout_area_list.add_new());
    a.kind = 16, a.layout = l.number;
    a.set_rect(1, 1, 2, 2);
    l.add_area_number(a.number);
}

// Room 1: a guest room of layout 1 at (2, 2) of floor 1, its lists empty
// and nothing on the grid: the room the area records name.
inline void make_bare_room()
{
    Room* r = Room::create(1);
    room_list.append(r);
    r->layout = 1, r->floor = 1, r->x = 2, r->y = 2;
    r->set_direction(0.0f);
    r->reset();
}

// Everything goes, rooms first, without taking anything off the grid twice.
inline void free_room_world()
{
    room_area_list.free();
    room_list.free();
    layout_list.free();
    layout_area_list.free();
    floor_list.free();
}

} // namespace fuzz
