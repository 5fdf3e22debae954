// The pool's rules of the shared shape rebuild (TileRaster.cpp): pool kinds
// 2 to 5 join shapes, no side beyond the raster joins, edge items open the
// side they face, and a tile whose look changed shows its water, cuts the
// terrain and marks its cells.
#include "grounds/Pool.h"

#include "grounds/PoolTileRes.h"

bool Pool::connects(uint8_t kind)
{
    return PoolTileRes::is_pool_kind(kind);
}

int32_t Pool::model_number(int32_t kind, int32_t shape, int32_t variant)
{
    return PoolTileRes::model_number(kind, shape, variant);
}

int32_t Pool::corner_model(int32_t, int32_t corner_kind)
{
    return PoolTileRes::corner_model_number(corner_kind);
}

void Pool::refresh_tile(int32_t index)
{
    if (on_floor())
        show_water_tile(index);
    if (on_terrain())
        cut_terrain_tile(index);
    mark_tile_cells(index);
}
