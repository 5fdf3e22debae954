// The room a unit stands in.
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "units/Unit.h"

int32_t Unit::room_at_position() const
{
    const Floor* f = floor_list.get(floor);
    return f ? f->room_at(cell_x, cell_y) : 0;
}
