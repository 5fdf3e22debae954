/*
 * Sizes the floor's cell grid, looks up cells and items with range checks, and keeps in each cell
 * a small count of the items marked on it. The cells lie row by row in one vector, which
 * set_grid_size must fill before a lookup can find anything. Marking and unmarking an item need
 * the same rectangle, or counts stay behind.
 */
#include "floors/Floor.h"

#include "items/ItemArray.h"

#include <algorithm>
#include <cstddef>

void Floor::set_grid_size(int32_t width, int32_t height)
{
    // A negative size becomes 0, and resizing clears the content of every cell.
    grid_width = std::max(width, 0);
    grid_height = std::max(height, 0);
    cells.assign(static_cast<std::size_t>(grid_width) * static_cast<std::size_t>(grid_height),
                 FloorGridCell{});
}

FloorGridCell* Floor::get_grid_cell(int32_t x, int32_t y)
{
    // On a grid 10 wide, cell (3, 2) is entry 23. The size test catches dimensions set without new
    // cells.
    if (x < 0 || y < 0 || x >= grid_width || y >= grid_height ||
        cells.size() <
            static_cast<std::size_t>(grid_width) * static_cast<std::size_t>(grid_height)) {
        return nullptr;
    }
    return &cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_width) +
                  static_cast<std::size_t>(x)];
}

const FloorGridCell* Floor::get_grid_cell(int32_t x, int32_t y) const
{
    return const_cast<Floor*>(this)->get_grid_cell(x, y);
}

Item* Floor::get_item(int32_t n) const
{
    if (n < 1 || n > item_count()) {
        return nullptr;
    }
    return item_array.get(items[static_cast<std::size_t>(n - 1)]);
}

namespace {

// Adds step to the item counter (bits 0 to 2) of every cell of the
// rectangle that lies on the grid, kept within 0..7.
void step_item_cells(Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int step)
{
    for (int32_t x = std::max(x1, 0); x <= x2 && x < f.grid_width; ++x) {
        for (int32_t y = std::max(y1, 0); y <= y2 && y < f.grid_height; ++y) {
            FloorGridCell* c = f.get_grid_cell(x, y);
            if (!c) {
                continue;
            }
            const int count = (c->items & FloorGridCell::item_count_mask) + step;
            // A step out of 0..7 skips the cell, so the count never spills into the bits above it.
            if (count < 0 || count > FloorGridCell::item_count_mask) {
                continue;
            }
            c->items = static_cast<uint8_t>((c->items & ~FloorGridCell::item_count_mask) | count);
        }
    }
}

} // namespace

void Floor::mark_item_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t item_number)
{
    if (item_array.get(item_number)) {
        step_item_cells(*this, x1, y1, x2, y2, 1);
    }
}

void Floor::unmark_item_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t item_number)
{
    // Call this while the item is still listed; afterwards it changes nothing.
    if (item_array.get(item_number)) {
        step_item_cells(*this, x1, y1, x2, y2, -1);
    }
}
