// "itembitmap": the cell bitmap of every pool tile model and corner piece
// (8 x 8 cells of rim, water, water without a surface or nothing), and the
// model tables of the pool tiles' shapes.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct PoolTileRecord
{
    ArchiveRecordHeader head; // 0: "ITEM\" + model code + ".BMP"
    int16_t cells_width;      // 43
    int16_t cells_height;     // 45
    uint32_t cells;           // 47: kept by the table; 0 in caches
};
#pragma pack(pop)
static_assert(sizeof(PoolTileRecord) == 51, "pool bitmap records are 51 bytes");

class PoolTileRes final : public ArchiveRecordTable<PoolTileRecord>
{
public:
    static constexpr int32_t side = 8;

    const char* table_name() override { return "itembitmap"; }
    const char* folder() override { return "ITEM\\"; }
    const char* member_ext() override { return ".BMP"; }
    void before_load() override { cells_.clear(); }
    void unload() override;
    void parse_row(Filemem& member, PoolTileRecord& r) override;
    bool io_row(File& file, PoolTileRecord& r, bool writing) override;

    // The record of the bitmap of a model code; 0 when none.
    int32_t find_bitmap(const char* code) const;
    // Record n's 64 cell kinds, row by row; null for none.
    const uint8_t* cells(int32_t n) const;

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

private:
    std::vector<uint8_t*> cells_; // by record number
};

extern PoolTileRes pool_tile_res;
