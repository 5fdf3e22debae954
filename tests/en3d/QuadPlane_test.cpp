// Sky-box planes: the cube form's corners and coordinates, the face form's
// chosen faces and materials, and repeated builds.
#include "en3d/PlaneVertex.h"
#include "en3d/QuadPlane.h"

#include <gtest/gtest.h>

namespace {

// The cast holds only for vertex format 3, the format asked of vertex_array() and the one
// setup(true) is checked to choose.
const PlaneVertex3* verts(const QuadPlane& q)
{
    return static_cast<const PlaneVertex3*>(q.vertex_array(3));
}

TEST(QuadPlane, CubeFormBuildsEightCornersAndTwelveTriangles)
{
    QuadPlane q;
    q.setup(true);
    EXPECT_EQ(q.cube_form, 1);
    EXPECT_EQ(q.vertex_format, 3);
    q.build(1000.0f, 7, 0);
    EXPECT_FLOAT_EQ(q.size, 1000.0f);
    ASSERT_EQ(q.vertex_count, 8);
    ASSERT_EQ(q.primitive_count, 12);
    const PlaneVertex3* v = verts(q);
    EXPECT_FLOAT_EQ(v[0].pos.x, -1000.0f);
    EXPECT_FLOAT_EQ(v[0].pos.y, 1000.0f);
    EXPECT_FLOAT_EQ(v[0].pos.z, 1000.0f);
    EXPECT_FLOAT_EQ(v[0].u, -1000.0f);
    EXPECT_FLOAT_EQ(v[0].v, 1000.0f);
    EXPECT_FLOAT_EQ(v[0].w, -1000.0f);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].color, 0xFFFFFFFFu);
        // Each corner's coordinates come from its position: u = -y, v = z, w = x. Corner 0 at
        // (-1000, 1000, 1000) so gets (-1000, 1000, -1000).
        EXPECT_FLOAT_EQ(v[i].u, -v[i].pos.y);
        EXPECT_FLOAT_EQ(v[i].v, v[i].pos.z);
        EXPECT_FLOAT_EQ(v[i].w, v[i].pos.x);
    }
    // Corner 6 lies diagonally opposite corner 0, with all three signs turned.
    EXPECT_FLOAT_EQ(v[6].pos.x, 1000.0f);
    EXPECT_FLOAT_EQ(v[6].pos.y, -1000.0f);
    EXPECT_FLOAT_EQ(v[6].pos.z, -1000.0f);
    EXPECT_EQ(q.indices[0].a, 1);
    EXPECT_EQ(q.indices[0].b, 4);
    EXPECT_EQ(q.indices[0].c, 3);
    EXPECT_EQ(q.indices[11].a, 6);
    EXPECT_EQ(q.indices[11].c, 7);
    for (int t = 0; t < 12; ++t)
        EXPECT_EQ(q.primitive_materials[t], 7);
    q.destroy();
}

TEST(QuadPlane, FaceFormBuildsTheMaskedFacesWithTheirOwnMaterials)
{
    QuadPlane q;
    q.setup(false);
    // Mask 0x05 has bits 0 and 2 set, so two faces are built, each with 4 vertices and 2
    // triangles.
    q.build(2.0f, 3, 0x05);
    ASSERT_EQ(q.vertex_count, 8);
    ASSERT_EQ(q.primitive_count, 4);
    const PlaneVertex3* v = verts(q);
    // Face 0 (y = -a) then face 2 (y = a).
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].pos.y, -2.0f);
        EXPECT_FLOAT_EQ(v[4 + i].pos.y, 2.0f);
        EXPECT_FLOAT_EQ(v[4 + i].w, 1.0f);
    }
    EXPECT_FLOAT_EQ(v[1].v, 1.0f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    EXPECT_EQ(q.primitive_materials[0], 3);
    EXPECT_EQ(q.primitive_materials[1], 3);
    // Materials step by faces built, not by face number: face 2 is the second one built and gets 3
    // + 1 = 4, not 3 + 2.
    EXPECT_EQ(q.primitive_materials[2], 4);
    EXPECT_EQ(q.primitive_materials[3], 4);
    // The second face starts at vertex 4, so its second triangle 2, 1, 3 is stored as 6, 5, 7.
    EXPECT_EQ(q.indices[3].a, 6);
    EXPECT_EQ(q.indices[3].b, 5);
    EXPECT_EQ(q.indices[3].c, 7);

    // A second build appends; mask 0 adds nothing.
    q.build(2.0f, 3, 0);
    EXPECT_EQ(q.vertex_count, 8);
    q.build(5.0f, 0, 0x3F);
    // All six faces add 24 vertices and 12 triangles: 8 + 24 = 32 and 4 + 12 = 16.
    EXPECT_EQ(q.vertex_count, 32);
    EXPECT_EQ(q.primitive_count, 16);
    EXPECT_EQ(q.primitive_materials[15], 5);
    EXPECT_FLOAT_EQ(verts(q)[8].pos.x, 5.0f); // face 0 of the second set
    q.destroy();
}

} // namespace
