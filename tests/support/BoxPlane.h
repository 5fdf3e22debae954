// A closed box of quads around the origin, 2 half on a side and height
// high, facing outwards: a stand-in mesh for pick tests and benchmarks.
#pragma once

#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"

#include <cstdint>

inline Plane* box_plane(float half, float height)
{
    const float h = half, t = height;
    const D3DVECTOR c[8] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0},
                            {-h, -h, t}, {h, -h, t}, {h, h, t}, {-h, h, t}};
    static const uint16_t faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                                         {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    auto* p = new Plane(1, 0);
    p->init(8, 12, 1, 1);
    auto* v = static_cast<PlaneVertex1*>(p->vertex_array(1));
    for (int i = 0; i < 8; ++i)
        v[i] = {c[i], {0.0f, 0.0f, 1.0f}, 0xFFFFFFFFu, 0.0f, 0.0f};
    for (int f = 0; f < 6; ++f) {
        p->set_triangle(2 * f, 0, faces[f][0], faces[f][1], faces[f][2]);
        p->set_triangle(2 * f + 1, 0, faces[f][0], faces[f][2], faces[f][3]);
    }
    return p;
}
