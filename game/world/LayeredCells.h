// The cells of a layered grid: up to four texture layers a cell whose
// weights vary per corner. The first two layers share one material that
// blends them by vertex alpha; every further layer is a material of its own
// drawn over them with its own alphas, on copies of the lattice vertices
// that differ only in alpha.
#pragma once

#include <cstdint>

class Plane;
class SectorGround;
class Texture;
struct GridLoad;
struct GroundSite;
struct LayeredGridCell;

namespace terrain {

// A corner's lattice vertex and up to two alpha variants of it (-1 unused).
struct VertexVariants
{
    int32_t vertex[3] = {-1, -1, -1};
};

// The first variant whose alpha lies within 4 of alpha, else a new copy of
// the lattice vertex with that alpha (entered when the list has room).
int32_t vertex_with_alpha(Plane& plane, VertexVariants& variants, uint8_t alpha);

// The drawing alpha of each layer at each corner, from the cell's layer
// weights: a[j][k] for layers j = 1 .. n - 1 (layer 0 has none), clamped to
// 255. Returns the layer count n with the cell's textures in drawing order.
int drawing_alphas(const LayeredGridCell& cell, int16_t textures[4], int32_t alphas[4][4]);

// The source plane of one scene sector's cells of a ".gr2".
void build_layer_plane(Plane& source, Texture* lightmap, int first_row, int first_column,
                       int last_row, int last_column, const GridLoad& load,
                       const SectorGround& ground, const GroundSite& site, float lightmap_span);

} // namespace terrain
