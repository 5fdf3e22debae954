#include "rooms/Room.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"

PtrArray room_array(50, 0, PtrArray::kind_of<Room>());

RoomArea* Room::find_area(int32_t n)
{
    for (RoomArea& a : areas) {
        if (a.number == n) {
            return &a;
        }
    }
    return nullptr;
}

SceneSector* Room::get_scene() const
{
    if (scene) {
        return scene;
    }
    const Floor* f = floor_list.get(floor);
    return f ? f->sector : nullptr;
}

void Room::check_placement_at(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, float direction,
                              int32_t& out_x1, int32_t& out_y1, int32_t& out_x2, int32_t& out_y2,
                              float& out_angle) const
{
    // Layouts are placed as they stand until the rooms subsystem turns them.
    out_x1 = ax1;
    out_y1 = ay1;
    out_x2 = ax2;
    out_y2 = ay2;
    out_angle = direction;
}
