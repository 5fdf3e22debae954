/*
 * Checks a cell and its four side neighbours for the byte0 values 1, 2 and 13; a null cell does
 * not block.
 */
#include "floors/Floor.h"

bool Floor::can_stand_at(int32_t cx, int32_t cy) const
{
    static constexpr int32_t dx[5] = {0, 1, -1, 0, 0};
    static constexpr int32_t dy[5] = {0, 0, 0, 1, -1};
    for (int i = 0; i < 5; ++i) {
        const FloorGridCell* c = get_grid_cell(cx + dx[i], cy + dy[i]);
        if (c && (c->byte0 == 1 || c->byte0 == 2 || c->byte0 == 13))
            return false;
    }
    return true;
}
