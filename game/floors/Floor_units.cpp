// The per-cell unit counters of a floor: the low four bits of each cell's
// occupancy byte. A unit holds all of its counters on one cell.
#include "floors/Floor.h"
#include "units/Unit.h"

namespace {

// Adds d to the cell's unit count, kept within its four bits.
void add_units(FloorGridCell& c, int32_t d)
{
    int32_t n = (c.units & FloorGridCell::unit_mask) + d;
    n = n < 0 ? 0 : n > FloorGridCell::unit_mask ? FloorGridCell::unit_mask : n;
    c.units = static_cast<uint8_t>((c.units & ~FloorGridCell::unit_mask) | n);
}

} // namespace

void Floor::mark_unit_footprint(Unit& u)
{
    // Counters held elsewhere come along to the unit's cell.
    FloorGridCell* c = get_grid_cell(u.cell_x, u.cell_y);
    if (!c) {
        return;
    }
    if (u.cell_marks > 0 && (u.mark_x != u.cell_x || u.mark_y != u.cell_y)) {
        move_unit_footprint(u, u.cell_x, u.cell_y, 0);
    }
    add_units(*c, 1);
    ++u.cell_marks;
    u.mark_x = u.cell_x;
    u.mark_y = u.cell_y;
}

void Floor::unmark_unit_footprint(Unit& u)
{
    if (u.cell_marks == 0) {
        return;
    }
    if (FloorGridCell* c = get_grid_cell(u.mark_x, u.mark_y)) {
        add_units(*c, -1);
    }
    --u.cell_marks;
}

void Floor::move_unit_footprint(Unit& u, int32_t cx, int32_t cy, int32_t)
{
    FloorGridCell* to = get_grid_cell(cx, cy);
    if (!to || u.cell_marks == 0) {
        return;
    }
    if (FloorGridCell* from = get_grid_cell(u.mark_x, u.mark_y)) {
        add_units(*from, -u.cell_marks);
    }
    add_units(*to, u.cell_marks);
    u.mark_x = cx;
    u.mark_y = cy;
}

int32_t Floor::units_on(int32_t cx, int32_t cy) const
{
    const FloorGridCell* c = get_grid_cell(cx, cy);
    return c ? c->units & FloorGridCell::unit_mask : 0;
}
