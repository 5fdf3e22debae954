// The occupancy counter of a floor's cells: the high four bits of byte 4.
#include "floors/Floor.h"

#include <algorithm>

void Floor::release_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    constexpr int step = 16;
    for (int32_t y = std::max(y1, 0); y <= y2 && y < grid_height; ++y) {
        for (int32_t x = std::max(x1, 0); x <= x2 && x < grid_width; ++x) {
            FloorGridCell* c = get_grid_cell(x, y);
            // A counter that would wrap round would read as fifteen claims.
            if (c && c->units >= step) {
                c->units = static_cast<uint8_t>(c->units - step);
            }
        }
    }
}
