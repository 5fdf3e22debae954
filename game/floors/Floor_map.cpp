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

// fn (cell, pixel) for every cell, grid rows from the last to the first,
// each into its picture row (height - 1 - y).
template <class Fn>
void each_cell_pixel(const FloorGridCell* cells, int32_t width, int32_t height, uint32_t* picture,
                     int32_t pitch, Fn fn)
{
    for (int32_t y = height - 1; y >= 0; --y) {
        auto* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(picture) +
                                                static_cast<ptrdiff_t>(height - 1 - y) * pitch);
        const FloorGridCell* c = cells + static_cast<ptrdiff_t>(y) * width;
        for (int32_t x = 0; x < width; ++x)
            fn(c[x], out[x]);
    }
}

} // namespace

void Floor::draw_map(uint32_t* picture, int32_t pitch) const
{
    if (!picture || !cells)
        return;
    // Each cell's colour picked by selects, the last rule first so that the
    // first rule that holds wins; a cell no rule takes keeps its pixel.
    each_cell_pixel(cells, width, height, picture, pitch, [](const FloorGridCell& c, uint32_t& px) {
        const uint32_t pool_state = c.get(FloorGridCell::pool);
        const uint32_t path_state = c.get(FloorGridCell::path);
        const bool door = has(c, FloorGridCell::door) || has(c, FloorGridCell::lift_door);
        const bool wall = c.is_wall() || c.is_window();
        const bool blocked = has(c, FloorGridCell::item_block);
        uint32_t colour = px;
        colour = path_state > 1 ? path_colour : colour;
        colour = pool_state > FloorGridCell::pool_basin ? pool_colour : colour;
        colour = pool_state == FloorGridCell::pool_basin ? basin_colour : colour;
        colour = blocked ? item_colour : colour;
        colour = wall ? wall_colour : colour;
        colour = door ? door_colour : colour;
        px = colour;
    });
}

void Floor::draw_unit_dots(uint32_t* picture, int32_t pitch) const
{
    if (!picture || !cells)
        return;
    each_cell_pixel(cells, width, height, picture, pitch, [](const FloorGridCell& c, uint32_t& px) {
        px = has(c, FloorGridCell::units) ? unit_colour : px;
    });
}
