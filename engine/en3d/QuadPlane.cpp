/*
 * Fills a plane with the geometry of a box around its origin. setup chooses the form and must come
 * first, as it starts the plane anew; build then appends vertices and triangles behind those
 * already there, offsetting its indices to match. Both forms share the corner scaling and the same
 * winding.
 */
#include "en3d/QuadPlane.h"

#include "en3d/PlaneVertex.h"

namespace {

constexpr uint32_t white = 0xFFFFFFFFu;

// Cube corners as signs of (x, y, z).
constexpr int8_t cube_corners[8][3] = {{-1, 1, 1}, {1, 1, 1},   {-1, -1, 1}, {1, -1, 1},
                                       {1, 1, -1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
// Two triangles a side, in the order x = a, y = a, x = -a, y = -a, z = a, z = -a. For each, the
// cross product of its first two edges from the first corner points into the box; reversing one
// would turn that side outward.
constexpr uint16_t cube_triangles[12][3] = {{1, 4, 3}, {3, 4, 6}, {0, 5, 1}, {1, 5, 4},
                                            {2, 7, 0}, {0, 7, 5}, {3, 6, 2}, {2, 6, 7},
                                            {0, 1, 2}, {2, 1, 3}, {4, 5, 6}, {6, 5, 7}};
constexpr int8_t face_corners[6][4][3] = {
    {{1, -1, 1}, {1, -1, -1}, {-1, -1, 1}, {-1, -1, -1}}, // y = -a
    {{1, 1, 1}, {1, 1, -1}, {1, -1, 1}, {1, -1, -1}},     // x = a
    {{-1, 1, 1}, {-1, 1, -1}, {1, 1, 1}, {1, 1, -1}},     // y = a
    {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, 1}, {-1, 1, -1}}, // x = -a
    {{-1, 1, 1}, {1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     // z = a
    {{1, 1, -1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, // z = -a
};
// On the four upright sides corner 1 lies below corner 0, so v grows as z falls.
constexpr float face_uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

D3DVECTOR corner(const int8_t s[3], float a)
{
    return D3DVECTOR{s[0] * a, s[1] * a, s[2] * a};
}

} // namespace

void QuadPlane::setup(bool cube)
{
    init(0, 0, 0, 1);
    cube_form = cube ? 1 : 0;
    if (cube_form) {
        convert_format(3);
    }
}

void QuadPlane::build(float a, uint16_t first_material, uint32_t face_mask)
{
    size = a;
    // In face form setup leaves the format alone, so the first build converts it; the vertex
    // writes below need format 3.
    if (vertex_format != 3) {
        convert_format(3);
    }
    if (cube_form) {
        const int32_t first = add_vertices(8, 0);
        // Fetched after add_vertices, so that the pointer covers the new vertices.
        auto* v = static_cast<PlaneVertex3*>(vertex_array(3)) + first;
        for (int i = 0; i < 8; ++i) {
            const D3DVECTOR p = corner(cube_corners[i], a);
            // The cube texture is looked up by (-y, z, x).
            v[i] = PlaneVertex3{p, white, -p.y, p.z, p.x};
        }
        const int32_t t = add_triangles(12, 0);
        for (int i = 0; i < 12; ++i) {
            const uint16_t* c = cube_triangles[i];
            set_triangle(t + i, first_material, static_cast<uint16_t>(first + c[0]),
                         static_cast<uint16_t>(first + c[1]), static_cast<uint16_t>(first + c[2]));
        }
        return;
    }
    uint16_t n = 0;
    for (int k = 0; k < 6; ++k) {
        if (!(face_mask & (1u << k))) {
            continue;
        }
        const int32_t r = add_vertices(4, 0);
        const int32_t t = add_triangles(2, 0);
        auto* v = static_cast<PlaneVertex3*>(vertex_array(3)) + r;
        for (int i = 0; i < 4; ++i) {
            v[i] = PlaneVertex3{corner(face_corners[k][i], a), white, face_uv[i][0], face_uv[i][1],
                                1.0f};
        }
        // Numbered by chosen faces, not by k: with mask 0x24 (bits 2 and 5) and first_material 4,
        // the faces get materials 4 and 5.
        const uint16_t m = static_cast<uint16_t>(first_material + n);
        const uint16_t r0 = static_cast<uint16_t>(r);
        set_triangle(t, m, r0, static_cast<uint16_t>(r0 + 1), static_cast<uint16_t>(r0 + 2));
        set_triangle(t + 1, m, static_cast<uint16_t>(r0 + 2), static_cast<uint16_t>(r0 + 1),
                     static_cast<uint16_t>(r0 + 3));
        ++n;
    }
}

void QuadPlane::destroy()
{
    free_all();
    release();
}
