// "pathbitmap": the cell bitmap of every pathway tile model and corner
// piece (4 x 4 cells: which are path, edge or other ground), and the tile
// catalogue of the shape rebuild: the model of a tile of a kind, shape and
// variant, and the corner piece of a notch.
#pragma once

#include "grounds/TileBitmapTable.h"

#include <cstdint>

#pragma pack(push, 1)
struct PathwayTileRecord
{
    ArchiveRecordHeader head; // 0: "ITEM\" + model code + ".BMP"
    int16_t bitmap_width;     // 43
    int16_t bitmap_height;    // 45
    uint32_t kind_map;        // 47: kept by the table; 0 in caches

    void set_cells(int16_t side)
    {
        bitmap_width = bitmap_height = side;
        kind_map = 0;
    }
    bool has_cells(int16_t side) const { return bitmap_width == side && bitmap_height == side; }
};
#pragma pack(pop)
static_assert(sizeof(PathwayTileRecord) == 51, "pathway bitmap records are 51 bytes");

class PathwayTileRes final : public TileBitmapTable<PathwayTileRecord>
{
public:
    static constexpr int32_t side = 4;

    PathwayTileRes() : TileBitmapTable(side, kind_of_colour) {}
    const char* table_name() override { return "pathbitmap"; }
    // Record n's 4 x 4 kind map, row by row; null for none.
    const uint8_t* kind_map(int32_t n) const { return cells(n); }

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
};

extern PathwayTileRes pathway_tile_res;
