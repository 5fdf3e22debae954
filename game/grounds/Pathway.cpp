#include "grounds/Pathway.h"

#include <cstddef>

PtrArray pathway_array(8, 0, PtrArray::kind_of<Pathway>());

void Pathway::cell_to_tile(int32_t x, int32_t y, int32_t& tx, int32_t& ty, int32_t& tile_columns,
                           int32_t& tile_rows) const
{
    auto div4 = [](int32_t v) { return v >= 0 ? v / 4 : -((-v + 3) / 4); };
    tx = div4(x - origin_x);
    ty = div4(y - origin_y);
    tile_columns = columns;
    tile_rows = rows;
}

void Pathway::cell_kinds(int32_t tx1, int32_t ty1, int32_t, int32_t, uint8_t* out, int32_t width,
                         int32_t height) const
{
    const int32_t across = columns * 4;
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
            const int32_t x = tx1 * 4 + i;
            const int32_t y = ty1 * 4 + j;
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(across) +
                                   static_cast<std::size_t>(x);
            out[j * width + i] = at < cell_kinds_grid.size() ? cell_kinds_grid[at] : 0;
        }
}
