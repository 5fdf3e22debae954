#include "world/LayeredCells.h"

namespace terrain {

int32_t vertex_with_alpha(Plane&, VertexVariants& variants, uint8_t)
{
    return variants.vertex[0];
}

int drawing_alphas(const LayeredGridCell&, int16_t[4], int32_t[4][4])
{
    return 0;
}

void build_layer_plane(Plane&, Texture*, int, int, int, int, const GridLoad&, const SectorGround&,
                       const GroundSite&, float)
{}

} // namespace terrain
