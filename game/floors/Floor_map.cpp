// A floor in the minimap's picture: one 32-bit pixel per cell, grid row 0
// at the picture's bottom, by the first rule a cell meets; and the dots of
// the cells with units on them.
#include "floors/Floor.h"

#include <cstddef>

namespace {

constexpr uint32_t door_colour = 0xFF0000FFu;
constexpr uint32_t wall_colour = 0xFF808080u;
constexpr uint32_t item_colour = 0xFF0000FFu;
constexpr uint32_t basin_colour = 0xFF00FFFFu;
constexpr uint32_t pool_colour = 0xFF008000u;
constexpr uint32_t path_colour = 0xFF000080u;
constexpr uint32_t unit_colour = 0xFFFF0000u;

// The picture row of grid row y.
uint32_t* picture_row(uint32_t* picture, int32_t pitch, int32_t height, int32_t y)
{
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(picture) +
                                       static_cast<ptrdiff_t>(height - 1 - y) * pitch);
}

} // namespace

void Floor::draw_map(uint32_t* picture, int32_t pitch) const
{
    if (!picture || !cells)
        return;
    for (int32_t y = height - 1; y >= 0; --y) {
        uint32_t* out = picture_row(picture, pitch, height, y);
        const FloorGridCell* c = cells + static_cast<ptrdiff_t>(y) * width;
        for (int32_t x = 0; x < width; ++x, ++c) {
            if (c->get(FloorGridCell::door) != 0 || c->get(FloorGridCell::lift_door) != 0) {
                out[x] = door_colour;
            } else if (c->is_wall() || c->is_window()) {
                out[x] = wall_colour;
            } else if (c->get(FloorGridCell::item_block) != 0) {
                out[x] = item_colour;
            } else {
                const uint8_t pool_state = c->get(FloorGridCell::pool);
                const uint8_t path_state = c->get(FloorGridCell::path);
                if (pool_state == FloorGridCell::pool_basin)
                    out[x] = basin_colour;
                else if (pool_state > FloorGridCell::pool_reserved)
                    out[x] = pool_colour;
                else if (path_state > 1)
                    out[x] = path_colour;
            }
        }
    }
}

void Floor::draw_unit_dots(uint32_t* picture, int32_t pitch) const
{
    if (!picture || !cells)
        return;
    for (int32_t y = height - 1; y >= 0; --y) {
        uint32_t* out = picture_row(picture, pitch, height, y);
        const FloorGridCell* c = cells + static_cast<ptrdiff_t>(y) * width;
        for (int32_t x = 0; x < width; ++x, ++c)
            if (c->get(FloorGridCell::units) != 0)
                out[x] = unit_colour;
    }
}
