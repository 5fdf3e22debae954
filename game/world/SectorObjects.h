// A world sector's scenery: the objects its token script places are merged
// into one batch per scene sector (static models into the batch plane,
// models with morph-animated parts into the batch actor) instead of standing
// as actors of their own. The batches stay within 16-bit vertex numbers and
// the engine's buffer sizes.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class Plane;

namespace sector_batch {

// The batch's material numbers for the source's materials: an equal one
// (every source material's diffuse colour set to the default first) or a
// new copy. Then the source's vertices, moved by the placement (normals
// turned), and its triangles with their corners shifted and materials
// mapped; the batch is marked changed and sorted by material.
void merge(Plane& batch, Plane& source, const D3DMATRIX& placement);

// The colour a fresh material gets.
uint32_t default_material_colour();

} // namespace sector_batch
