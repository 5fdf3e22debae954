// "itembitmap": the cell bitmap of every pool tile model and corner piece
// (8 x 8 cells of rim, water, water without a surface or nothing), and the
// model tables of the pool tiles' shapes.
#pragma once

#include "grounds/TileBitmapTable.h"

#include <cstdint>

#pragma pack(push, 1)
struct PoolTileRecord
{
    ArchiveRecordHeader head; // 0: "ITEM\" + model code + ".BMP"
    int16_t cells_width;      // 43
    int16_t cells_height;     // 45
    uint32_t cells;           // 47: kept by the table; 0 in caches

    void set_cells(int16_t side)
    {
        cells_width = cells_height = side;
        cells = 0;
    }
    bool has_cells(int16_t side) const { return cells_width == side && cells_height == side; }
};
#pragma pack(pop)
static_assert(sizeof(PoolTileRecord) == 51, "pool bitmap records are 51 bytes");

class PoolTileRes final : public TileBitmapTable<PoolTileRecord>
{
public:
    static constexpr int32_t side = 8;

    PoolTileRes() : TileBitmapTable(side, kind_of_colour) {}
    const char* table_name() override { return "itembitmap"; }

    static uint8_t kind_of_colour(uint32_t rgb);

    // Tile kinds.
    static bool is_pool_kind(uint8_t k) { return k >= 2 && k <= 5; }
    static bool is_tile_kind_2_or_3(uint8_t k) { return k == 2 || k == 3; }
    static bool is_kind_4_or_5(uint8_t k) { return k == 4 || k == 5; }
    // Cell kinds.
    static bool is_kind_2_or_3(uint8_t k) { return k == 2 || k == 3; }
    static bool is_kind_1_3_or_4(uint8_t k) { return k == 1 || k == 3 || k == 4; }
    static bool is_kind_2(uint8_t k) { return k == 2; }
    static bool is_kind_1(uint8_t k) { return k == 1; }

    // 0 for no model.
    static int32_t model_number(int32_t kind, int32_t shape, int32_t variant);
    static int32_t corner_model_number(int32_t corner_kind);
};

extern PoolTileRes pool_tile_res;
