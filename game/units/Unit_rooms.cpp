// The room a unit stands in.
#include "rooms/Room.h"
#include "units/Unit.h"

int32_t Unit::room_at_position() const
{
    return room_at_cell(floor, cell_x, cell_y);
}
