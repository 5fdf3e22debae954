// An instance of a model placed in the scene. The plane code reads its
// skeleton data's bone count, its bounding sphere and its stencil-mark
// switch; the actor's own code fills them.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class Actor
{
public:
    int32_t bone_count = 0; // of the skeleton data, 0 without one
    D3DVECTOR sphere_centre{0.0f, 0.0f, 0.0f};
    float sphere_radius = 0.0f;
    uint8_t stencil_mark = 0;

    int get_bone_count() const { return bone_count; }
    // Centre and radius, in world space when world is set.
    void get_bounding_sphere(D3DVECTOR& centre, float& radius, bool world) const;
    bool get_stencil_mark() const { return stencil_mark != 0; }
};
