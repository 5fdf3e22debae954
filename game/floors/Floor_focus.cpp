#include "floors/Floor.h"

void Floor::on_focus() {}

void Floor::on_unfocus() {}

bool Floor::can_stand_at(int32_t cx, int32_t cy) const
{
    const FloorGridCell* c = get_grid_cell(cx, cy);
    return c && !c->has_item();
}
