// A unit's place on its floor: its stored cell, its footprint in the
// floor's unit counters and the reservation of its own cell.
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "units/Unit.h"

namespace {

Floor* floor_of(const Unit& u)
{
    return floor_list.get(u.floor);
}

} // namespace

void Unit::set_position(float x, float y, float z)
{
    // The stored cell follows the footprint (Floor::move_unit_footprint);
    // off the grid it follows the position.
    GameObject::set_position(x, y, z);
    Floor* f = floor_of(*this);
    if (!f || !off_grid)
        return;
    int32_t cx = cell_x;
    int32_t cy = cell_y;
    f->world_to_grid(x, y, cx, cy);
    set_grid_pos(cx, cy);
}

void Unit::set_floor(WorldSector*) {}

void Unit::set_floor_index(int32_t floor_number)
{
    if (floor_number == floor)
        return;
    if (Floor* old = floor_of(*this); old && !off_grid)
        old->unmark_unit_footprint(number);
    floor = floor_number;
    if (Floor* f = floor_of(*this); f && !off_grid)
        f->mark_unit_footprint(number);
}

void Unit::join_floor_cells()
{
    if (Floor* f = floor_of(*this))
        f->occupy_cells(cell_x, cell_y, cell_x, cell_y);
}

void Unit::leave_floor_cells()
{
    if (Floor* f = floor_of(*this))
        f->release_cells(cell_x, cell_y, cell_x, cell_y);
}

void Unit::mark_footprint()
{
    if (!off_grid)
        return;
    off_grid = 0;
    if (Floor* f = floor_of(*this))
        f->mark_unit_footprint(number);
}

void Unit::unmark_footprint()
{
    if (off_grid)
        return;
    if (Floor* f = floor_of(*this))
        f->unmark_unit_footprint(number);
    off_grid = 1;
}
