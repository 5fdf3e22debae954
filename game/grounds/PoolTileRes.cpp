/*
 * Turns the four bitmap colours into cell kinds 1 to 4 and maps tile and corner kinds to model
 * numbers, answering 0 for whatever has no entry.
 */
#include "grounds/PoolTileRes.h"

#include "grounds/PathwayTileRes.h"

PoolTileRes pool_tile_res;

uint8_t PoolTileRes::kind_of_colour(uint32_t rgb)
{
    switch (rgb) {
    case 0x0000FF:
        return 1;
    case 0x00FF00:
        return 2;
    case 0xFFFF00:
        return 3;
    case 0xFF0000:
        return 4;
    default:
        return 0;
    }
}

int32_t PoolTileRes::model_number(int32_t kind, int32_t shape, int32_t variant)
{
    if (kind == 1)
        return 1;
    if (kind == 6)
        return 0;
    // Kinds 2 to 5 share the pathways' catalogue.
    return kind >= 2 && kind <= 5 ? PathwayTileRes::tile_model(kind, shape, variant) : 0;
}

// Corner kinds 1 to 5 give models 19 to 23.
int32_t PoolTileRes::corner_model_number(int32_t corner_kind)
{
    return corner_kind >= 1 && corner_kind <= 5 ? 18 + corner_kind : 0;
}
