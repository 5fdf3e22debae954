// Stencil marks and shadow volumes of planes: which mark a plane answers,
// and the caps, silhouette quads and extruded vertices a build gives.
#include "NullSys3DFixture.h"

#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/ShadowVolume.h"

#include <memory>
#include <vector>

namespace {

class ShadowVolumeTest : public NullSys3DTest
{
protected:
    Light light;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        light.set_type(Light::type_directional);
        light.heading = 0.3f;
        light.pitch = 0.7f;
    }

    D3DVECTOR direction()
    {
        D3DMATRIX m;
        matrix_orbit_view(m, light.heading, light.pitch, 0.0f, light.distance);
        D3DVECTOR l;
        matrix_get_at(l, m);
        return l;
    }

    // A plane of the given positions and triangles, in format 1.
    static std::unique_ptr<Plane> make(const std::vector<D3DVECTOR>& points,
                                       const std::vector<PlanePrimitive>& tris, int frames = 0)
    {
        auto p = std::make_unique<Plane>(1, 0);
        p->init(0, 0, 0, frames);
        p->add_vertices(static_cast<int32_t>(points.size()), 0);
        auto* v = static_cast<PlaneVertex1*>(p->vertex_array(1));
        for (size_t i = 0; i < points.size(); ++i) {
            v[i] = PlaneVertex1{};
            v[i].pos = points[i];
        }
        p->add_triangles(static_cast<int32_t>(tris.size()), 0);
        for (size_t i = 0; i < tris.size(); ++i)
            p->set_triangle(static_cast<int32_t>(i), 0, tris[i].a, tris[i].b, tris[i].c);
        return p;
    }

    // A light straight along +z through a frame, so that dot products are exact.
    static void straight_up(Light& l)
    {
        l.set_type(Light::type_directional);
        l.frame = new Frame();
        l.frame->local = matrix_identity();
        l.frame->dirty = 1;
    }

    // Facing -z: lit by a light along +z.
    static std::unique_ptr<Plane> lit_triangle(int frames = 0)
    {
        return make({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 2}}, frames);
    }

    static void cross_vectors(D3DVECTOR& out, const D3DVECTOR& a, const D3DVECTOR& b)
    {
        out = D3DVECTOR{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float normal_dot(const Plane& p, int t, const D3DVECTOR& l)
    {
        const auto* v = static_cast<const PlaneVertex1*>(p.vertex_array(1));
        const PlanePrimitive& k = p.indices[t];
        const D3DVECTOR &A = v[k.a].pos, &B = v[k.b].pos, &C = v[k.c].pos;
        D3DVECTOR e1{B.x - A.x, B.y - A.y, B.z - A.z}, e2{C.x - B.x, C.y - B.y, C.z - B.z}, n;
        cross_vectors(n, e1, e2);
        return n.x * l.x + n.y * l.y + n.z * l.z;
    }
};

TEST_F(ShadowVolumeTest, AClosedCubeGivesThreeLitFacesAndSixSilhouetteEdges)
{
    std::vector<D3DVECTOR> pts;
    for (int i = 0; i < 8; ++i)
        pts.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    // Faces as corner quads (around each face); windings fixed outward below.
    const uint16_t quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    std::vector<PlanePrimitive> tris;
    for (const auto& q : quads) {
        tris.push_back({q[0], q[1], q[2]});
        tris.push_back({q[0], q[2], q[3]});
    }
    auto p = make(pts, tris);
    // Outward: the normal points away from the centre.
    for (int t = 0; t < 12; ++t) {
        PlanePrimitive k = p->indices[t];
        const D3DVECTOR c{(pts[k.a].x + pts[k.b].x + pts[k.c].x) / 3,
                          (pts[k.a].y + pts[k.b].y + pts[k.c].y) / 3,
                          (pts[k.a].z + pts[k.b].z + pts[k.c].z) / 3};
        if (normal_dot(*p, t, c) < 0.0f)
            p->set_triangle(t, 0, k.a, k.c, k.b);
    }
    const ShadowVolume v = p->build_shadow_volume(light, 0.0f);
    EXPECT_EQ(v.triangle_count, 18);
    EXPECT_EQ(v.vertex_count, 13); // the 7 corners of the lit faces, 6 of them extruded
    ASSERT_NE(v.indices, nullptr);
    for (int i = 0; i < v.triangle_count * 3; ++i)
        ASSERT_LT(v.indices[i], v.vertex_count);
    for (int i = 0; i < v.vertex_count; ++i)
        EXPECT_EQ(v.vertices[i].color, 0xFF000000u);
}

TEST_F(ShadowVolumeTest, ALitTriangleGivesACapAndThreeQuads)
{
    Light up;
    straight_up(up);
    auto p = lit_triangle();
    const ShadowVolume v = p->build_shadow_volume(up, 100.0f);
    EXPECT_EQ(v.triangle_count, 7);
    ASSERT_EQ(v.vertex_count, 6);
    // The cap's corners first, in cap order, then copies moved 400 along the light.
    const auto* src = static_cast<const PlaneVertex1*>(p->vertex_array(1));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v.indices[i], i);
        EXPECT_FLOAT_EQ(v.vertices[i].pos.x, src[i].pos.x);
        EXPECT_FLOAT_EQ(v.vertices[i].pos.y, src[i].pos.y);
        EXPECT_FLOAT_EQ(v.vertices[i].pos.z, 0.0f);
    }
    for (int i = 3; i < 6; ++i)
        EXPECT_FLOAT_EQ(v.vertices[i].pos.z, 400.0f);
    for (int i = 0; i < v.triangle_count * 3; ++i)
        ASSERT_LT(v.indices[i], 6);
    EXPECT_EQ(v.matrix._11, 1.0f); // no frame: the identity
    EXPECT_EQ(v.matrix._43, 0.0f);
}

TEST_F(ShadowVolumeTest, WeldedCornersCancelTheSharedEdge)
{
    Light up;
    straight_up(up);
    // A square facing -z whose second triangle uses copies of two corners.
    auto p = make({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}},
                  {{0, 1, 2}, {3, 4, 5}});
    const ShadowVolume v = p->build_shadow_volume(up, 0.0f);
    EXPECT_EQ(v.triangle_count, 2 + 4 * 2); // two caps, four outline edges
    EXPECT_EQ(v.vertex_count, 8);
    ASSERT_NE(p->shadow_data, nullptr);
    EXPECT_EQ(p->shadow_data[3], 0);
    EXPECT_EQ(p->shadow_data[4], 2);
    EXPECT_EQ(p->shadow_data[5], 5);
}

TEST_F(ShadowVolumeTest, NothingIsBuiltForSpotLightsUnlitPlanesOrOtherFormats)
{
    auto p = lit_triangle();
    Light spot;
    spot.set_type(Light::type_spot);
    ShadowVolume v = p->build_shadow_volume(spot, 0.0f);
    EXPECT_EQ(v.triangle_count, 0);
    EXPECT_EQ(v.vertex_count, 0);

    Light up;
    straight_up(up);
    p->set_triangle(0, 0, 0, 2, 1); // turned away from the light
    v = p->build_shadow_volume(up, 0.0f);
    EXPECT_EQ(v.triangle_count, 0);
    EXPECT_EQ(v.vertex_count, 0);

    auto q = lit_triangle();
    q->convert_format(3);
    v = q->build_shadow_volume(up, 0.0f);
    EXPECT_EQ(v.triangle_count, 0);
    EXPECT_EQ(v.vertices, nullptr);
}

TEST_F(ShadowVolumeTest, ATriangleSeenEdgeOnCountsAsLitAndBadCornersAreSkipped)
{
    Light up;
    straight_up(up);
    // Upright: its normal (0, -1, 0) is square to the light. The second
    // triangle names a corner the plane does not have.
    auto p = make({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 1, 9}});
    const ShadowVolume v = p->build_shadow_volume(up, 0.0f);
    EXPECT_EQ(v.triangle_count, 7);
    EXPECT_EQ(v.vertex_count, 6);
}

TEST_F(ShadowVolumeTest, AFramedPlaneDrawsWithItsWorldMatrixAndKeepsItsWeldMap)
{
    Light up;
    straight_up(up);
    auto p = lit_triangle(1);
    ASSERT_NE(p->frames, nullptr);
    p->frames[0].local = matrix_identity();
    p->frames[0].local._43 = 50.0f;
    p->frames[0].dirty = 1;
    ShadowVolume v = p->build_shadow_volume(up, 0.0f);
    EXPECT_FLOAT_EQ(v.matrix._43, 50.0f);
    EXPECT_EQ(v.triangle_count, 7); // a translation does not turn the light
    const uint16_t* weld = p->shadow_data;
    v = p->build_shadow_volume(up, 0.0f);
    EXPECT_EQ(p->shadow_data, weld);
    EXPECT_EQ(v.triangle_count, 7);
}

TEST(StencilMark, AnActorsPlaneAnswersTheActorsSwitch)
{
    Actor actor;
    Plane p(1, 0);
    p.set_stencil_mark(1);
    EXPECT_EQ(p.get_stencil_mark(), 1);
    p.actor = &actor;
    p.frame_mode = 4;
    actor.stencil_mark = 0;
    EXPECT_EQ(p.get_stencil_mark(), 0);
    actor.stencil_mark = 0xFF;
    EXPECT_EQ(p.get_stencil_mark(), -1); // sign-extended
    p.frame_mode = 0;
    EXPECT_EQ(p.get_stencil_mark(), 1);
    p.actor = nullptr;
}

} // namespace
