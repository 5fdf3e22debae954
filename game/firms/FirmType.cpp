/*
 * Answers yes-or-no and id questions about firms by fetching one table row and testing a single
 * field of it. The three style tests all end in firm_type_allows_style.
 */
#include "firms/FirmType.h"

#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"

int32_t FirmType::id_of(int32_t row)
{
    const FirmDefRow* r = firm_res.row(row);
    return r ? static_cast<int32_t>(r->firm_type) : 0;
}

bool firm_allows_item_style(int32_t firm_type, int32_t item)
{
    const ItemDef* d = item_res.row(item);
    return d && firm_type_allows_style(firm_type, d->style);
}

bool firm_allows_item_set_style(int32_t firm_type, int32_t item_set)
{
    const ItemSetRow* s = item_set_res.row(item_set);
    return s && firm_type_allows_style(firm_type, s->style);
}

bool firm_allows_texture_class(int32_t firm_type, int32_t texture_class)
{
    // The range is checked before the cast: 256 would otherwise wrap to class 0, which always
    // passes.
    return texture_class >= 0 && texture_class <= 0xFF &&
           firm_type_allows_style(firm_type, static_cast<uint8_t>(texture_class));
}

bool firm_bitmap_blocked(const FirmBitmapRow& bitmap, const uint8_t* mask, int32_t x, int32_t y)
{
    if (!mask || x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height)
        return true;
    // In a bitmap 10 cells wide, x = 3, y = 2 is cell 23.
    return mask[static_cast<int64_t>(y) * bitmap.width + x] == 0;
}
