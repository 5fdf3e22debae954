// The use grids "itemgrid": small rectangles of cell codes laid over an
// item, one per floor cell under and around it, saying how a unit may use
// or pass the cell. Definitions name a grid by row number. A grid's source
// lists its top row (the highest y) first; cells are kept row-major by y.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

class File;
class Filetxt;

#pragma pack(push, 1)
struct ItemGridDef
{
    static constexpr int32_t max_cells = 1024;
    static constexpr uint8_t max_code = 4;
    // What a cell outside the grid answers.
    static constexpr uint8_t outside = 3;

    RecordHeader head;   // 0: name = the grid's code
    uint8_t width;       // 35
    uint8_t height;      // 36
    uint16_t cell_count; // 37: width * height
    uint32_t cells;      // 39: kept by the table; 0 in caches

    // The code at (x, y) of this record of item_grid_res; outside the grid
    // (an item's rectangle may be larger than its grid) 3.
    uint8_t cell(int32_t x, int32_t y) const;
    // The code at row-major index i; 3 outside 0..count - 1.
    uint8_t cell_at_index(int32_t i) const;
};
static_assert(sizeof(ItemGridDef) == 43, "use grid records are 43 bytes");
#pragma pack(pop)

class ItemGridRes final : public RecordTable<ItemGridDef, ObjectResText>
{
public:
    const char* table_name() override { return "itemgrid"; }
    const char* folder() override { return "ITEM\\"; }
    void before_load() override { cells_.clear(); }
    void unload() override;
    void parse_row(Filetxt& text, ItemGridDef& r) override;
    bool io_row(File& file, ItemGridDef& r, bool writing) override;
    // The cells belong to the table's pool.
    void release_row(ItemGridDef&) override {}

    // Record n's cells (its cell_count of them); null for none.
    const uint8_t* cells(int32_t n) const;

private:
    std::vector<uint8_t*> cells_; // by record number
};

extern ItemGridRes item_grid_res;
