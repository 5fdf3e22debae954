/*
 * Checks and creates a room area from the drawn rectangle. can_place yields the number of the room
 * that takes it, and place expects that number back while the rectangle is still the same, because
 * it works out the widened rectangle anew.
 */
#include "build/CObjectRoomArea.h"

#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"

void CObjectRoomArea::shown_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    if (!normalised(x1, y1, x2, y2))
        return;
    // What it shows is the rectangle fitted to the room; the check takes the
    // one widened over walls.
    if (Floor* f = floor_record())
        f->fit_rect_in_room(x1, y1, x2, y2, layout);
}

int32_t CObjectRoomArea::can_place()
{
    Floor* f = floor_record();
    if (!f || !layout_list.get(layout))
        return 0;
    // Only a negative balance refuses; cash of exactly 0 passes.
    if (const Group* g = group_list.get(group_list.player_group_number); g && g->cash < 0.0f) {
        set_build_help("RoomAreaNoCash");
        return 0;
    }
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Without a usable rectangle the answer is 0, the same as a refusal.
    if (!widened(x1, y1, x2, y2))
        return 0;
    return f->check_new_room_area(area_kind, x1, y1, x2, y2, layout);
}

int32_t CObjectRoomArea::place(int32_t room)
{
    Floor* f = floor_record();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!f || !layout_list.get(layout) || !widened(x1, y1, x2, y2))
        return 0;
    return f->add_room_area_in_room(area_kind, x1, y1, x2, y2, room);
}
