/*
 * Fixed lookups turn a bitmap's pixel colours into cell kinds, and a tile's kind, shape and
 * variant, or a notch code, into a model number; they hold no state, and whatever the tables do
 * not cover gives 0.
 */
#include "grounds/PathwayTileRes.h"

PathwayTileRes pathway_tile_res;

uint8_t PathwayTileRes::kind_of_colour(uint32_t rgb)
{
    switch (rgb) {
    case 0x00FF00:
        return 1;
    case 0x0000FF:
        return 2;
    case 0xFFFF00:
        return 3;
    case 0xFF0000:
        return 4;
    case 0xFFFFFF:
        return 5;
    default:
        return 0;
    }
}

int32_t PathwayTileRes::tile_model(int32_t kind, int32_t shape, int32_t variant)
{
    if (shape < 1 || shape > 6)
        return 0;
    switch (kind) {
    case 1:
        return 18;
    case 6:
        return 1;
    case 2:
    case 3: {
        static const int32_t m[6] = {2, 4, 6, 7, 14, 18};
        return shape == 4 && kind == 3 ? 8 : m[shape - 1];
    }
    case 4:
    case 5: {
        // Shapes 4 and 5 return before this table is read, so their zeros are only fillers that
        // keep shape 6 at index 5.
        static const int32_t m[6] = {3, 5, 6, 0, 0, 18};
        if (shape == 4) {
            static const int32_t k4[4] = {9, 11, 12, 13};
            static const int32_t k5[2] = {9, 10};
            if (kind == 4)
                return variant >= 1 && variant <= 4 ? k4[variant - 1] : 0;
            return variant >= 1 && variant <= 2 ? k5[variant - 1] : 0;
        }
        if (shape == 5)
            return variant >= 1 && variant <= 4 ? 13 + variant : 0;
        return m[shape - 1];
    }
    default:
        return 0;
    }
}

int32_t PathwayTileRes::corner_model(int32_t kind, int32_t code)
{
    if (kind == 1)
        return 18;
    // Codes 1 to 5 give 19 to 23, just above the highest tile model, 18.
    return code >= 1 && code <= 5 ? 18 + code : 0;
}
