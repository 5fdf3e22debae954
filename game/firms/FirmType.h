// What a firm row's firm type id says (1 the spa centre, 2..6 the hotels,
// 7 and 8 the other buildings), the hotel index of a type id, and the cell
// test of a firm bitmap.
#pragma once

#include <cstdint>

struct FirmBitmapRow;

struct FirmType
{
    // The "firm" row's firm type id; 0 for a row the table does not hold.
    static int32_t id_of(int32_t row);
    static bool is_duzav_kind(int32_t row) { return id_of(row) >= 1 && id_of(row) <= 6; }
    static bool is_duzav_type(int32_t row) { return id_of(row) >= 2 && id_of(row) <= 6; }
    static bool is_spa(int32_t row) { return id_of(row) == 1; }
    static bool is_type7(int32_t row) { return id_of(row) == 7; }
    static bool is_type7_or_8(int32_t row) { return id_of(row) == 7 || id_of(row) == 8; }
};

// Hotel type ids 2..6 give 1..5; any other id 0.
inline int32_t duzav_type_to_index(int32_t type_id)
{
    return type_id >= 2 && type_id <= 6 ? type_id - 1 : 0;
}

// The style tests of a "firmtype" record (0 for none): an item definition's
// or item set's "Style", and a texture's class. Style or class 0, 3 and 4
// always pass, 1 needs the record's style flag 0x2, 2 its flag 0x4, any
// other never; a definition or set the tables do not hold never passes.
bool firm_allows_item_style(int32_t firm_type, int32_t item);
bool firm_allows_item_set_style(int32_t firm_type, int32_t item_set);
bool firm_allows_texture_class(int32_t firm_type, int32_t texture_class);

// True outside the bitmap and on its 0 cells; mask holds width x height
// cells row by row (none: every cell is blocked).
bool firm_bitmap_blocked(const FirmBitmapRow& bitmap, const uint8_t* mask, int32_t x, int32_t y);
