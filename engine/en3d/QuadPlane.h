// A sky box: a cube of edge 2 x size about its plane's origin. In cube form
// eight corners carry three-component coordinates into one cube texture and
// all twelve triangles use one material; in face form each chosen face is
// its own quad with its own material. Vertices are of format 3, all white.
#pragma once

#include "en3d/Plane.h"

#include <cstdint>

class QuadPlane : public Plane
{
public:
    uint8_t cube_form = 0;
    float size = 0.0f; // half edge of the last build

    QuadPlane() : Plane(1, 0) {}

    // An empty plane with one frame; the caller then adds the materials
    // (one in cube form, one per face in face form).
    void setup(bool cube);
    // Appends the geometry; faces by mask bits 0 to 5 in face form. The
    // caller invalidates the plane afterwards.
    void build(float a, uint16_t first_material, uint32_t face_mask);
    void destroy();
};
