// A floor's minimap picture by its rules, one cell at a time and each rule in
// its order: what the floor's own passes must draw, whichever vector unit
// they run on.
#pragma once

#include "floors/Floor.h"

#include <cstddef>
#include <cstdint>

namespace floor_picture {

inline uint32_t map_pixel(const FloorGridCell& c, uint32_t pixel)
{
    const uint8_t pool = c.get(FloorGridCell::pool);
    const uint8_t path = c.get(FloorGridCell::path);
    if (c.get(FloorGridCell::door) != 0 || c.get(FloorGridCell::lift_door) != 0)
        return 0xFF0000FFu;
    if (c.is_wall() || c.is_window())
        return 0xFF808080u;
    if (c.get(FloorGridCell::item_block) != 0)
        return 0xFF0000FFu;
    if (pool == 2)
        return 0xFF00FFFFu;
    if (pool != 0 && pool != 1)
        return 0xFF008000u;
    if (path != 0 && path != 1)
        return 0xFF000080u;
    return pixel;
}

inline uint32_t dot_pixel(const FloorGridCell& c, uint32_t pixel)
{
    return c.get(FloorGridCell::units) != 0 ? 0xFFFF0000u : pixel;
}

// The map's pass (or the dots') over a picture of that pitch in bytes.
inline void draw(const Floor& f, uint32_t* picture, int32_t pitch, bool dots)
{
    for (int32_t y = f.height - 1; y >= 0; --y) {
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(picture) +
                                                static_cast<ptrdiff_t>(f.height - 1 - y) * pitch);
        for (int32_t x = 0; x < f.width; ++x) {
            const FloorGridCell& c = *f.get_grid_cell(x, y);
            row[x] = dots ? dot_pixel(c, row[x]) : map_pixel(c, row[x]);
        }
    }
}

} // namespace floor_picture
