// The grounds' tile bitmaps as the pathway and pool tables read their
// members: the first byte picks the tile size (4 or 8 cells), the rest is
// the member. A decoded bitmap holds only the kinds of its colour map.
#include "FuzzSaved.h"

#include "grounds/PathwayTileRes.h"
#include "grounds/PoolTileRes.h"
#include "grounds/TileBitmap.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool pool = data[0] & 1;
    const int32_t side = pool ? PoolTileRes::side : PathwayTileRes::side;
    uint8_t kinds[64] = {};
    std::string error;
    const bool ok = tile_bitmap::decode(
        data + 1, size - 1, side,
        pool ? PoolTileRes::kind_of_colour : PathwayTileRes::kind_of_colour, kinds, "fuzz", error);
    must(ok == error.empty());
    for (int32_t i = 0; ok && i < side * side; ++i)
        must(kinds[i] <= (pool ? 4 : 5));
    return 0;
}
