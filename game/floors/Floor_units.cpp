// The per-cell unit counters of a floor.
#include "floors/Floor.h"
#include "units/Unit.h"

#include <cstddef>

namespace {

// The counter of a cell; null outside the grid.
int16_t* counter(Floor& f, int32_t cx, int32_t cy)
{
    if (cx < 0 || cy < 0 || cx >= f.grid_width || cy >= f.grid_height) {
        return nullptr;
    }
    const size_t i =
        static_cast<size_t>(cy) * static_cast<size_t>(f.grid_width) + static_cast<size_t>(cx);
    if (f.unit_counters.size() <= i) {
        f.unit_counters.resize(static_cast<size_t>(f.grid_width) *
                               static_cast<size_t>(f.grid_height));
    }
    return &f.unit_counters[i];
}

} // namespace

void Floor::mark_unit_footprint(Unit& u)
{
    const int32_t cx = u.cell_marks ? u.mark_x : u.cell_x;
    const int32_t cy = u.cell_marks ? u.mark_y : u.cell_y;
    int16_t* c = counter(*this, cx, cy);
    if (!c) {
        return;
    }
    ++*c;
    ++u.cell_marks;
    u.mark_x = cx;
    u.mark_y = cy;
}

void Floor::unmark_unit_footprint(Unit& u)
{
    if (u.cell_marks == 0) {
        return;
    }
    if (int16_t* c = counter(*this, u.mark_x, u.mark_y)) {
        --*c;
    }
    --u.cell_marks;
}

void Floor::move_unit_footprint(Unit& u, int32_t cx, int32_t cy, int32_t)
{
    int16_t* to = counter(*this, cx, cy);
    if (!to || u.cell_marks == 0) {
        return;
    }
    if (int16_t* from = counter(*this, u.mark_x, u.mark_y)) {
        *from = static_cast<int16_t>(*from - u.cell_marks);
    }
    *to = static_cast<int16_t>(*to + u.cell_marks);
    u.mark_x = cx;
    u.mark_y = cy;
}

int32_t Floor::units_on(int32_t cx, int32_t cy) const
{
    if (cx < 0 || cy < 0 || cx >= grid_width || cy >= grid_height) {
        return 0;
    }
    const size_t i =
        static_cast<size_t>(cy) * static_cast<size_t>(grid_width) + static_cast<size_t>(cx);
    return i < unit_counters.size() ? unit_counters[i] : 0;
}
