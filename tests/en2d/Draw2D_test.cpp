// The drawing primitives as they land in the layer planes: pixel-exact
// corners, texture coordinates, material runs, the layer limits, and the
// shapes of lines, triangles, pies, polylines and sprites.
#include "en2d/BmpRes.h"
#include "en2d/View2D.h"

#include "en3d/PlaneMaterial.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

const Color red{255, 0, 0, 255};
// Half transparent, so that a vertex colour shows where the alpha byte goes as well as the
// exchanged red and blue.
const Color blue{0, 0, 255, 128};

TEST(Draw2DTest, QuadCoversExactlyItsPixels)
{
    Recording2D rec;
    // Both corners are inclusive: 10 to 10 is one pixel, drawn from 9.5 to 10.5.
    ASSERT_EQ(rec.view.draw_quad(10, 10, 10, 10, 4, red), 1);
    const auto v = rec.vertices(4);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[0].y, 9.5f);
    EXPECT_FLOAT_EQ(v[2].x, 10.5f);
    EXPECT_FLOAT_EQ(v[2].y, 10.5f);
    EXPECT_EQ(v[0].z, 0.0f);
    // Red and blue exchanged in the vertex.
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    const auto p = rec.primitives(4);
    // The two triangles are 0, 3, 1 and 1, 3, 2. They share the edge from 1 to 3 and have the same
    // winding, which culling or a changed vertex order would depend on.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].a, 0);
    EXPECT_EQ(p[0].b, 3);
    EXPECT_EQ(p[0].c, 1);
    EXPECT_EQ(p[1].a, 1);
    EXPECT_EQ(p[1].b, 3);
    EXPECT_EQ(p[1].c, 2);
    const PlaneMaterial& m = rec.material(4, 0);
    EXPECT_EQ(m.pass, 2);
    EXPECT_EQ(m.blend_mode, 3);
    EXPECT_EQ(m.shading_kind, 0x10000 | 1 | 0x10);
    EXPECT_EQ(m.filter_group, 1);
}

TEST(Draw2DTest, OnlyPositiveAnglesRotateAboutTheTruncatedCentre)
{
    Recording2D rec;
    // All three quads go into one layer, four vertices each: 0 to 3 for angle 0, 4 to 7 for the
    // negative angle, 8 to 11 for the rotated one.
    for (float a : {0.0f, -0.5f, 0.5f})
        ASSERT_EQ(
            rec.view.draw_quad(100, 100, 109, 119, 1, red, nullptr, 3, 1, 1, 1, -1, -1, -1, -1, a),
            1);
    const auto v = rec.vertices(1);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].x, 99.5f);
    EXPECT_FLOAT_EQ(v[4].x, 99.5f);
    // The centre in world units is trunc((-220.5 + -210.5) / 2) = -215,
    // trunc((-140.5 + -120.5) / 2) = -130.
    const float cx = -215.0f + 320.0f, cy = -130.0f + 240.0f;
    // With the centre at 105, 110 the corner offset is -5.5, -10.5, which rotates to about 105.21,
    // 98.15. An untruncated centre at 104.5, 109.5 would miss the tolerance.
    const float dx = 99.5f - cx, dy = 99.5f - cy;
    EXPECT_NEAR(v[8].x, cx + dx * std::cos(0.5f) - dy * std::sin(0.5f), 1e-3f);
    EXPECT_NEAR(v[8].y, cy + dx * std::sin(0.5f) + dy * std::cos(0.5f), 1e-3f);
}

TEST(Draw2DTest, LayerLimitsRefuseTheWholeShape)
{
    Recording2D rec;
    // 5461 triangles: 2730 quads and one point.
    for (int i = 0; i < 2730; ++i)
        ASSERT_EQ(rec.view.draw_quad(0, 0, 1, 1, 5, red), 1) << i;
    // 2730 quads use 5460 triangles and leave one free. A quad needs two, so it is refused whole,
    // while the point below still fits because it takes a single primitive.
    EXPECT_EQ(rec.view.draw_quad(0, 0, 1, 1, 5, red), 0);
    EXPECT_EQ(rec.view.draw_point(3, 3, 5, red), 1);
    EXPECT_EQ(rec.primitive_count(5), 5461);
    EXPECT_EQ(rec.view.draw_point(3, 3, 5, red), 0);
    EXPECT_EQ(rec.primitive_count(5), 5461);
    // Only the accepted shapes count here, 10920 + 1, so the refused quad left no stray vertices
    // behind.
    EXPECT_EQ(rec.vertex_count(5), 2730 * 4 + 1);

    // 12288 vertices: pies of one triangle add seven each.
    for (int i = 0; i < 1755; ++i)
        ASSERT_EQ(rec.view.draw_pie(0, 0, 99, 99, 0.1f, 0.2f, 6, red, nullptr, 3, 1, 1, 1, -1, -1,
                                    -1, -1),
                  1);
    // 1755 pies of seven give 12285 and leave three free vertices, too few for a quad. Their 1755
    // triangles stay far below the other limit, so only the vertex limit is at work in this layer.
    EXPECT_EQ(rec.vertex_count(6), 12285);
    EXPECT_EQ(rec.view.draw_quad(0, 0, 1, 1, 6, red), 0);
    EXPECT_EQ(rec.view.draw_point(0, 0, 6, red), 1);
    // The point before took the count to 12286. The line's end point takes one more, and the
    // segment then needs two vertices where one is left.
    EXPECT_EQ(rec.view.draw_line(0, 0, 5, 5, 6, red, red), 0);
    // The line's end point went in before the line was refused.
    EXPECT_EQ(rec.vertex_count(6), 12287);
}

TEST(Draw2DTest, EqualMaterialsShareOneRun)
{
    Recording2D rec;
    Texture* a = rec.texture("A.TGA", 16, 16);
    Texture* b = rec.texture("B.TGA", 16, 16);
    rec.view.draw_quad(0, 0, 9, 9, 2, red, a, 3, 2, 2, 2);
    // Only the colour differs, and that is kept in the vertices, so the run is shared.
    rec.view.draw_quad(20, 0, 29, 9, 2, blue, a, 3, 2, 2, 2);
    EXPECT_EQ(rec.material_count(2), 1);
    rec.view.draw_quad(0, 0, 9, 9, 2, red, b, 3, 2, 2, 2);
    // Going back to the first texture opens a third run: a new shape is compared with the latest
    // run only, which keeps the drawing order.
    rec.view.draw_quad(0, 0, 9, 9, 2, red, a, 3, 2, 2, 2);
    EXPECT_EQ(rec.material_count(2), 3);
    const auto p = rec.primitives(2);
    // Each quad adds two primitives, so 0 to 3 belong to the first two quads, 4 and 5 to the
    // third, 6 and 7 to the fourth.
    EXPECT_EQ(p[0].material, 0);
    EXPECT_EQ(p[3].material, 0);
    EXPECT_EQ(p[4].material, 1);
    EXPECT_EQ(p[6].material, 2);
    EXPECT_EQ(rec.material(2, 1).textures[0], b);
    EXPECT_EQ(rec.material(2, 0).shading_kind, 0x10000);
    EXPECT_EQ(rec.material(2, 0).filter_group, 4);
    // The layers hold their own references until the flush.
    EXPECT_EQ(a->refs, 3);
    rec.view.clear_layers();
    EXPECT_EQ(a->refs, 1);
    // Clearing the layers gave back their references, and this gives back the test's own.
    texture_mgr.release(a);
    texture_mgr.release(b);
}

TEST(Draw2DTest, TexturesAndSpritesPickTheirTexels)
{
    Recording2D rec;
    Texture* t = rec.texture("SHEET.TGA", 64, 32);
    // Edges of -1 take the whole texture, so the quad is 64 by 32 and its coordinates run from 0
    // to 1.
    ASSERT_EQ(rec.view.draw_texture(5, 6, 3, t, red, 0, 0, 0, -1, -1, -1, -1, 0.0f), 1);
    auto v = rec.vertices(3);
    EXPECT_FLOAT_EQ(v[2].x - v[0].x, 64.0f);
    EXPECT_FLOAT_EQ(v[2].y - v[0].y, 32.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    EXPECT_FLOAT_EQ(v[2].v, 1.0f);
    EXPECT_EQ(rec.view.draw_texture(5, 6, 3, nullptr, red, 0, 0, 0, -1, -1, -1, -1, 0.0f), 0);

    Texture* big = rec.texture("BIG.TGA", 256, 128);
    SpriteRecord s{};
    std::strcpy(s.name, "SP");
    std::strcpy(s.texture, "BIG.TGA");
    // The sprite's edges are inclusive texels: 100 to 139 is 40 wide.
    s.left = 100;
    s.top = 40;
    s.right = 139;
    s.bottom = 79;
    // The edges 2, 2, 5, 5 count from the sprite's corner and include the last texel: u runs from
    // 100 + 2 = 102 to 100 + 5 + 1 = 106, four texels drawn on four pixels.
    ASSERT_EQ(rec.view.draw_sprite_def(0, 0, 7, &s, big, red, 3, 0, 0, 0, 2, 2, 5, 5, 0.0f), 1);
    v = rec.vertices(7);
    EXPECT_FLOAT_EQ(v[0].u, 102.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[0].v, 42.0f / 128.0f);
    EXPECT_FLOAT_EQ(v[2].u, 106.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[2].v, 46.0f / 128.0f);
    EXPECT_FLOAT_EQ(v[2].x - v[0].x, 4.0f);
    // An edge of -1 takes the sprite's own.
    ASSERT_EQ(rec.view.draw_sprite_def(0, 0, 8, &s, big, red, 3, 0, 0, 0, -1, -1, -1, -1, 0.0f), 1);
    v = rec.vertices(8);
    EXPECT_FLOAT_EQ(v[2].u, 140.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[2].x - v[0].x, 40.0f);
    EXPECT_EQ(rec.view.draw_sprite_def(0, 0, 8, nullptr, big, red, 3, 0, 0, 0, -1, -1, -1, -1, 0),
              0);
    texture_mgr.release(t);
    texture_mgr.release(big);
}

TEST(Draw2DTest, LinesPointsAndTrianglesKeepTheirCorners)
{
    Recording2D rec;
    ASSERT_EQ(rec.view.draw_line(1, 2, 30, 40, 1, red, blue), 1);
    auto p = rec.primitives(1);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, 1); // the end point first
    EXPECT_EQ(p[1].kind, 2);
    // Vertex 0 belongs to the end point, so the segment itself is vertices 1 and 2. Its ends stay
    // on whole coordinates, without the half pixel that quads get.
    auto v = rec.vertices(1);
    EXPECT_FLOAT_EQ(v[1].x, 1.0f);
    EXPECT_FLOAT_EQ(v[2].x, 30.0f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    EXPECT_EQ(v[2].colour, 0x800000FFu);

    // Corners move outwards by half a pixel so that the edge pixels are covered: 10 becomes 9.5,
    // 20 becomes 20.5 and 30 becomes 30.5, while x = 15, midway between the sides, stays.
    ASSERT_EQ(rec.view.draw_triangle(10, 10, 20, 10, 15, 30, 2, red, red, red), 1);
    v = rec.vertices(2);
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[1].x, 20.5f);
    EXPECT_FLOAT_EQ(v[2].x, 15.0f);
    EXPECT_FLOAT_EQ(v[0].y, 9.5f);
    EXPECT_FLOAT_EQ(v[2].y, 30.5f);
    p = rec.primitives(2);
    EXPECT_EQ(p[0].b, 2);
    EXPECT_EQ(p[0].c, 1);
}

TEST(Draw2DTest, OutlineBarsDoNotOverlap)
{
    Recording2D rec;
    ASSERT_EQ(
        rec.view.draw_outline(10, 10, 29, 19, 1, red, 2, nullptr, 1, 1, 1, -1, -1, -1, -1, 0.0f),
        1);
    const auto v = rec.vertices(1);
    ASSERT_EQ(v.size(), 16u);
    int area = 0;
    // Vertices 0 and 2 of each quad are opposite corners, which is enough for its area. The ring
    // is 200 - 96 = 104; bars that overlapped in the four 2 x 2 corners would add up to 120.
    for (int q = 0; q < 4; ++q)
        area += int((v[4 * q + 2].x - v[4 * q].x) * (v[4 * q + 2].y - v[4 * q].y));
    // The ring of a 20 x 10 rectangle two pixels thick.
    EXPECT_EQ(area, 20 * 10 - 16 * 6);
}

TEST(Draw2DTest, PieSectorsFanAroundTheCentre)
{
    Recording2D rec;
    // Angles run anticlockwise from the right side, and an end below the start goes on through the
    // full turn. Each rectangle corner passed adds a triangle to the first one: 0.1 to 3.3 passes
    // the two top corners and gives three, 1.0 round to 0.9 passes all four and gives five.
    const struct
    {
        float start, end;
        int triangles;
    } cases[] = {
        {0.0f, 1.5707964f, 2}, // centre, right middle, top-right, top middle
        {1.0f, 0.9f, 5},       // all but a thin wedge
        {0.1f, 0.2f, 1},       // one side, small sweep
        {0.1f, 3.3f, 3},       // right to left through the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        rec.view.clear_layers();
        ASSERT_EQ(rec.view.draw_pie(0, 0, 99, 99, c.start, c.end, 1, red, nullptr, 3, 1, 1, 1, -1,
                                    -1, -1, -1),
                  1);
        EXPECT_EQ(rec.primitive_count(1), c.triangles);
        // All seven vertices are written whatever the sweep; only the number of triangles using
        // them changes.
        EXPECT_EQ(rec.vertex_count(1), 7);
    }
    rec.view.clear_layers();
    rec.view.draw_pie(0, 0, 99, 99, 0.0f, 1.5707964f, 1, red, nullptr, 3, 1, 1, 1, -1, -1, -1, -1);
    const auto v = rec.vertices(1);
    EXPECT_FLOAT_EQ(v[5].x, 99.5f); // start on the right side, at mid height
    EXPECT_NEAR(v[5].y, 49.5f, 1e-3f);
    EXPECT_NEAR(v[6].x, 49.5f, 1e-3f); // end on the top side, at mid width
    EXPECT_FLOAT_EQ(v[6].y, -0.5f);
    const auto p = rec.primitives(1);
    // The first triangle goes from the start point, 5, to the top-right corner, 1, and the second
    // from that corner to the end point, 6.
    EXPECT_EQ(p[0].b, 5);
    EXPECT_EQ(p[0].c, 1);
    EXPECT_EQ(p[1].b, 1);
    EXPECT_EQ(p[1].c, 6);
}

TEST(Draw2DTest, SegmentsWithoutLengthAddNoNaN)
{
    Recording2D rec;
    EXPECT_EQ(rec.view.draw_thick_line(5, 5, 5, 5, 3, 1, red, nullptr, 3, 1, 1, 1, -1, -1, -1, -1),
              0);
    EXPECT_EQ(rec.vertex_count(1), 0);
    ASSERT_EQ(rec.view.draw_thick_line(0, 0, 10, 0, 4, 1, red, nullptr, 3, 1, 1, 1, -1, -1, -1, -1),
              1);
    auto v = rec.vertices(1);
    // A thickness of 4 lies two units to each side of the line, with no half pixel added.
    EXPECT_FLOAT_EQ(v[0].y, -2.0f);
    EXPECT_FLOAT_EQ(v[1].y, 2.0f);
    EXPECT_FLOAT_EQ(v[3].x, 10.0f);

    // The second and third points are the same, which puts a segment without length between two
    // real ones.
    const float xs[] = {0, 10, 10, 20}, ys[] = {0, 0, 0, 5};
    ASSERT_EQ(rec.view.draw_polyline(xs, ys, 4, 2, 2, red, nullptr, 3, 1, 1, 1, -1, -1, -1, -1), 1);
    // Three segments of four vertices: unlike a single thick line, a polyline keeps a quad for the
    // empty segment instead of refusing it.
    EXPECT_EQ(rec.vertex_count(2), 12);
    EXPECT_EQ(rec.primitive_count(2), 6);
    // Dividing a zero direction by its zero length would give NaN, and that would spread into the
    // corners.
    for (const auto& q : rec.vertices(2)) {
        EXPECT_FALSE(std::isnan(q.x));
        EXPECT_FALSE(std::isnan(q.y));
    }
    v = rec.vertices(2);
    // The middle segment has no length: a quad of no area at its point.
    for (int i = 4; i < 8; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, 10.0f);
        EXPECT_FLOAT_EQ(v[i].y, 0.0f);
    }
    // One point has no segment, so the call succeeds and adds nothing.
    EXPECT_EQ(rec.view.draw_polyline(xs, ys, 1, 2, 2, red, nullptr, 3, 1, 1, 1, -1, -1, -1, -1), 1);
    EXPECT_EQ(rec.vertex_count(2), 12);
}

TEST(Draw2DTest, TransformedQuadsOffTheScreenAreDropped)
{
    Recording2D rec;
    D3DMATRIX m;
    // At angle 0 the matrix is scale and position, and the argument 1 mirrors x, so _11 is -2
    // while _22 stays 2.
    View2D::make_transform(m, 100, 50, 0.0f, 1, 2.0f);
    EXPECT_FLOAT_EQ(m._11, -2.0f);
    EXPECT_FLOAT_EQ(m._22, 2.0f);
    EXPECT_FLOAT_EQ(m._41, 100.0f);
    ASSERT_EQ(rec.view.draw_transformed(&m, 0, 0, 1, nullptr, red, 3, 1, 1, 1, 0, 0, 10, 10), 1);
    auto v = rec.vertices(1);
    // x is 100 - 2 * 10 = 80 and, below, y is 50 + 2 * 10 = 70.
    EXPECT_FLOAT_EQ(v[1].x, 80.0f); // mirrored and doubled
    EXPECT_FLOAT_EQ(v[2].y, 70.0f);
    EXPECT_EQ(rec.material(1, 0).options, 2);
    // Without a matrix the given position decides: 700 lies beyond the right edge, and a quad of
    // 10 at -30 ends left of 0. Both answer 0, and the count below shows that they added no
    // vertices.
    EXPECT_EQ(rec.view.draw_transformed(nullptr, 700, 0, 1, nullptr, red, 3, 1, 1, 1, 0, 0, 10, 10),
              0);
    EXPECT_EQ(rec.view.draw_transformed(nullptr, -30, 0, 1, nullptr, red, 3, 1, 1, 1, 0, 0, 10, 10),
              0);
    EXPECT_EQ(rec.vertex_count(1), 4);
}

} // namespace
