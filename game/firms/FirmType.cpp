#include "firms/FirmType.h"

#include "tables/FirmDefTables.h"

int32_t FirmType::id_of(int32_t row)
{
    const FirmDefRow* r = firm_res.row(row);
    return r ? static_cast<int32_t>(r->firm_type) : 0;
}

bool firm_bitmap_blocked(const FirmBitmapRow& bitmap, const uint8_t* mask, int32_t x, int32_t y)
{
    if (!mask || x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height)
        return true;
    return mask[static_cast<int64_t>(y) * bitmap.width + x] == 0;
}
