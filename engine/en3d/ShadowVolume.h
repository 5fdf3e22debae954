// What Plane::build_shadow_volume gives back: format-1 vertices and a
// triangle list of 16-bit indices in two buffers shared by every plane,
// valid until the next build or the device's release, and the matrix to
// draw them with.
#pragma once

#include "d3d9/D3D9Types.h"
#include "en3d/PlaneVertex.h"

#include <cstdint>

struct ShadowVolume
{
    PlaneVertex1* vertices = nullptr;
    int32_t vertex_count = 0;
    uint16_t* indices = nullptr;
    int32_t triangle_count = 0;
    D3DMATRIX matrix{};
};
