// "pathbitmap": the cell bitmap of every pathway tile model and corner
// piece (4 x 4 cells: which are path, edge or other ground), and the tile
// catalogue of the shape rebuild: the model of a tile of a kind, shape and
// variant, and the corner piece of a notch.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct PathwayTileRecord
{
    ArchiveRecordHeader head; // 0: "ITEM\" + model code + ".BMP"
    int16_t bitmap_width;     // 43
    int16_t bitmap_height;    // 45
    uint32_t kind_map;        // 47: kept by the table; 0 in caches
};
#pragma pack(pop)
static_assert(sizeof(PathwayTileRecord) == 51, "pathway bitmap records are 51 bytes");

class PathwayTileRes final : public ArchiveRecordTable<PathwayTileRecord>
{
public:
    static constexpr int32_t side = 4;

    const char* table_name() override { return "pathbitmap"; }
    const char* folder() override { return "ITEM\\"; }
    const char* member_ext() override { return ".BMP"; }
    void before_load() override { maps_.clear(); }
    void unload() override;
    void parse_row(Filemem& member, PathwayTileRecord& r) override;
    bool io_row(File& file, PathwayTileRecord& r, bool writing) override;

    // The record of the bitmap of a model code; 0 when none.
    int32_t find_bitmap(const char* code) const;
    // Record n's 4 x 4 kind map, row by row; null for none.
    const uint8_t* kind_map(int32_t n) const;

    // The kind of a pixel colour (red << 16 | green << 8 | blue).
    static uint8_t kind_of_colour(uint32_t rgb);

    // Cell kinds of the bitmaps.
    static bool is_kind_0(uint8_t k) { return k == 0; }
    static bool is_kind_2_or_3(uint8_t k) { return k == 2 || k == 3; }
    static bool is_kind_1_or_4(uint8_t k) { return k == 1 || k == 4; }
    static bool is_kind_5(uint8_t k) { return k == 5; }
    // Tile kinds.
    static bool is_connecting(uint8_t k) { return k >= 1 && k <= 5; }
    static bool is_tile_kind_2_or_3(uint8_t k) { return k == 2 || k == 3; }
    static bool is_tile_kind_4_or_5(uint8_t k) { return k == 4 || k == 5; }
    static bool is_tile_kind_1_to_4(uint8_t k) { return k >= 1 && k <= 4; }

    // 0 keeps the tile's model.
    static int32_t tile_model(int32_t kind, int32_t shape, int32_t variant);
    // 0 for none.
    static int32_t corner_model(int32_t kind, int32_t code);

private:
    std::vector<uint8_t*> maps_; // by record number
};

extern PathwayTileRes pathway_tile_res;
