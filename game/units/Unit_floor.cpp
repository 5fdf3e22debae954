// A unit's place on its floor: its cell, its floor and the per-cell
// counters it holds there.
#include "floors/Floor.h"
#include "units/Unit.h"

namespace {

Floor* floor_of(const Unit& u)
{
    return floor_array.get_as<Floor>(u.floor);
}

} // namespace

void Unit::set_position(float x, float y, float z)
{
    GameObject::set_position(x, y, z);
    if (const Floor* f = floor_of(*this)) {
        f->world_to_grid(x, y, cell_x, cell_y);
    }
}

void Unit::set_floor(const Floor* f)
{
    set_floor_index(f ? f->number : 0);
}

void Unit::set_floor_index(int32_t floor_number)
{
    if (floor_number == floor) {
        return;
    }
    // The counters go with the unit.
    const int32_t marks = cell_marks;
    if (Floor* old = floor_of(*this)) {
        while (cell_marks > 0) {
            old->unmark_unit_footprint(*this);
        }
    }
    cell_marks = 0;
    floor = floor_number;
    if (Floor* f = floor_of(*this)) {
        for (int32_t i = 0; i < marks; ++i) {
            f->mark_unit_footprint(*this);
        }
    }
}

void Unit::join_floor_cells()
{
    if (Floor* f = floor_of(*this)) {
        f->mark_unit_footprint(*this);
    }
}

void Unit::leave_floor_cells()
{
    if (Floor* f = floor_of(*this)) {
        f->unmark_unit_footprint(*this);
    }
}

void Unit::mark_footprint()
{
    join_floor_cells();
}

void Unit::unmark_footprint()
{
    leave_floor_cells();
}
