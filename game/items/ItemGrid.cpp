/*
 * Reads the use grids from text or from a binary cache and answers cell codes out of them. A
 * record carries only the size and the count; its cells are found through `cells_` by record
 * number, so the lookups in `ItemGridDef` go through the global table. `parse_row` and `io_row`
 * both fill that slot and set a count equal to width times height, on which the index arithmetic
 * relies.
 */
#include "items/ItemGrid.h"

#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"

#include "ilib/File.h"
#include "ilib/Filetxt.h"

#include <cstring>

ItemGridRes item_grid_res;

uint8_t ItemGridDef::cell(int32_t x, int32_t y) const
{
    // The index test alone would not do: in a grid 4 wide, (4, 0) would become index 4, the first
    // cell of row 1.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return outside;
    return cell_at_index(y * width + x);
}

uint8_t ItemGridDef::cell_at_index(int32_t i) const
{
    const uint8_t* c = item_grid_res.cells(head.number);
    return c && i >= 0 && i < cell_count ? c[i] : outside;
}

void ItemGridRes::unload()
{
    RecordTable::unload();
    cells_.clear();
}

const uint8_t* ItemGridRes::cells(int32_t n) const
{
    // Record numbers start at 1, and the list can be shorter than the record count, so both limits
    // are tested.
    return n >= 1 && n <= count && static_cast<size_t>(n) < cells_.size()
               ? cells_[static_cast<size_t>(n)]
               : nullptr;
}

void ItemGridRes::parse_row(Filetxt& text, ItemGridDef& r)
{
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    expect(text, "GridWidth");
    read_u8(text, &r.width);
    expect(text, "GridHeight");
    read_u8(text, &r.height);
    r.cells = 0;
    r.cell_count = 0;
    // Cleared before the return for an empty grid, so that such a grid has no cells and its
    // lookups answer `outside`.
    words_of(cells_, r.head.number) = nullptr;
    const int32_t n = int32_t(r.width) * r.height;
    if (n > ItemGridDef::max_cells)
        report("The total grid area is larger than %d.", ItemGridDef::max_cells);
    if (n == 0)
        return;
    void* where = nullptr;
    auto* cells = static_cast<uint8_t*>(alloc_block(&where, n));
    std::memset(cells, 0, static_cast<size_t>(n));
    // The source lists the top row first.
    for (int32_t y = r.height - 1; y >= 0; --y)
        for (int32_t x = 0; x < r.width; ++x) {
            uint8_t v = 0;
            read_u8(text, &v);
            if (v > ItemGridDef::max_code)
                report("Grid '%d' is not a defined grid.", v);
            // In a grid 3 wide and 2 high the first code read lands at index 3 and the fourth at
            // index 0.
            cells[y * r.width + x] = v;
        }
    // The cast loses nothing, as two byte-sized sides multiply to 65025 at most.
    r.cell_count = static_cast<uint16_t>(n);
    words_of(cells_, r.head.number) = cells;
}

bool ItemGridRes::io_row(File& file, ItemGridDef& r, bool writing)
{
    if (writing) {
        ItemGridDef image = r;
        image.cells = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, cells(r.head.number), r.cell_count, 1);
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.cells = 0;
    // The cell readers trust the count to match the rectangle.
    if (r.cell_count != int32_t(r.width) * r.height || r.cell_count > ItemGridDef::max_cells)
        return false;
    void* cells = nullptr;
    if (!SaveBlock::read_array(*this, file, &cells, r.cell_count, 1))
        return false;
    if (r.cell_count > 0 && !cells)
        return false;
    words_of(cells_, r.head.number) = static_cast<uint8_t*>(cells);
    return true;
}
