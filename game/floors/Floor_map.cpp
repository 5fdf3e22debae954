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

bool has(const FloorGridCell& c, FloorGridCell::Field f)
{
    return (c.b[f.byte] & f.mask()) != 0;
}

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
    const int32_t w_cells = width, h_cells = height;
    // Each cell's colour picked by selects, the last rule first so that the
    // first rule that holds wins; a cell no rule takes keeps its pixel.
    for (int32_t y = h_cells - 1; y >= 0; --y) {
        uint32_t* out = picture_row(picture, pitch, h_cells, y);
        const FloorGridCell* c = cells + static_cast<ptrdiff_t>(y) * w_cells;
        for (int32_t x = 0; x < w_cells; ++x, ++c) {
            const uint32_t pool_state = c->get(FloorGridCell::pool);
            const uint32_t path_state = c->get(FloorGridCell::path);
            const bool door = has(*c, FloorGridCell::door) || has(*c, FloorGridCell::lift_door);
            const bool wall = c->is_wall() || c->is_window();
            const bool blocked = has(*c, FloorGridCell::item_block);
            uint32_t colour = out[x];
            colour = path_state > 1 ? path_colour : colour;
            colour = pool_state > FloorGridCell::pool_basin ? pool_colour : colour;
            colour = pool_state == FloorGridCell::pool_basin ? basin_colour : colour;
            colour = blocked ? item_colour : colour;
            colour = wall ? wall_colour : colour;
            colour = door ? door_colour : colour;
            out[x] = colour;
        }
    }
}

void Floor::draw_unit_dots(uint32_t* picture, int32_t pitch) const
{
    if (!picture || !cells)
        return;
    const int32_t w_cells = width, h_cells = height;
    for (int32_t y = h_cells - 1; y >= 0; --y) {
        uint32_t* out = picture_row(picture, pitch, h_cells, y);
        const FloorGridCell* c = cells + static_cast<ptrdiff_t>(y) * w_cells;
        for (int32_t x = 0; x < w_cells; ++x, ++c)
            out[x] = has(*c, FloorGridCell::units) ? unit_colour : out[x];
    }
}
