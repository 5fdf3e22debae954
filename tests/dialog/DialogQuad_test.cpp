// Quads: the outline of four corners clipped to the object's rectangle,
// and what a fresh quad and line draw.
#include "dialog/DialogLine.h"
#include "dialog/DialogQuad.h"

#include "DialogKindsFixture.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace dialog_kinds;

struct P
{
    float u, v;
};

// Collects from every layer, so the drawing tests do not depend on which layer the object draws
// to.
std::vector<Recording2D::Vertex> all_vertices(const Recording2D& rec)
{
    std::vector<Recording2D::Vertex> out;
    for (int l = 1; l <= View2D::layer_count; ++l)
        for (const auto& v : rec.vertices(l))
            out.push_back(v);
    return out;
}

// The buffers are sized by max_outline, the most points outline may write. Only the first n
// entries are filled, and n is 0 when nothing is left after clipping.
std::vector<P> outline_of(const DialogQuad& q)
{
    float us[DialogQuad::max_outline], vs[DialogQuad::max_outline];
    const int n = q.outline(us, vs);
    std::vector<P> out;
    for (int i = 0; i < n; ++i)
        out.push_back({us[i], vs[i]});
    return out;
}

// Each edge that meets the square adds its clipped start and end, so a shared corner appears
// twice, and the first point is repeated at the end to close the line: four edges give 8 + 1 = 9
// points. An edge wholly outside adds no more than the square's corner that the outline must turn
// around.
TEST(DialogQuadTest, OutlineIsClippedToTheUnitSquare)
{
    const struct
    {
        const char* what;
        float corners[8];
        std::vector<P> points;
    } cases[] = {
        {"inside: every corner twice, then the first again",
         {0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f},
         {{0.25f, 0.25f},
          {0.75f, 0.25f},
          {0.75f, 0.25f},
          {0.75f, 0.75f},
          {0.75f, 0.75f},
          {0.25f, 0.75f},
          {0.25f, 0.75f},
          {0.25f, 0.25f},
          {0.25f, 0.25f}}},
        {"over the bottom-right corner: the square's corner joins the cut edges",
         {0.5f, 0.5f, 1.5f, 0.5f, 1.5f, 1.5f, 0.5f, 1.5f},
         {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"a diamond around the square: its own border",
         {-0.5f, 0.5f, 0.5f, -0.5f, 1.5f, 0.5f, 0.5f, 1.5f},
         {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 0}}},
        {"wholly right of the square: nothing", {1.5f, 0.2f, 2, 0.2f, 2, 0.8f, 1.5f, 0.8f}, {}},
        {"vertical and horizontal edges through the square",
         {0.5f, -1, 0.5f, 2, 0.5f, 2, 0.5f, -1},
         {{0.5f, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0.5f, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogQuad q;
        const float* k = c.corners;
        q.set_geometry(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]);
        const std::vector<P> got = outline_of(q);
        ASSERT_EQ(got.size(), c.points.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(got[i].u, c.points[i].u);
            EXPECT_FLOAT_EQ(got[i].v, c.points[i].v);
            EXPECT_FALSE(std::isnan(got[i].u));
        }
    }
}

// Valid indexes are 0 to 3 for a quad and 0 to 1 for a line. The calls with 4, -1 and 2 must leave
// the points at zero.
TEST(DialogQuadTest, CornersAndColourHaveDefinedValuesAndBadIndexesAreIgnored)
{
    DialogQuad q;
    DialogLine l;
    uint32_t c = 0;
    q.get_color(c);
    EXPECT_EQ(c, 0xFF000000u);
    l.get_color(c);
    EXPECT_EQ(c, 0xFF000000u);
    for (const auto& p : q.points)
        EXPECT_EQ(p[0] + p[1], 0.0f);
    for (const auto& p : l.points)
        EXPECT_EQ(p[0] + p[1], 0.0f);
    EXPECT_EQ(q.line_width, 2.0f);
    q.set_point(4, 9, 9);
    q.set_point(-1, 9, 9);
    l.set_point(2, 9, 9);
    for (const auto& p : q.points)
        EXPECT_EQ(p[0], 0.0f);
    for (const auto& p : l.points)
        EXPECT_EQ(p[0], 0.0f);
    q.set_color(255, 0, 0, 255);
    q.get_color(c);
    // The colour word has red in the lowest byte and alpha in the highest, so opaque red is
    // 0xFF0000FF.
    EXPECT_EQ(c, 0xFF0000FFu);
    // The line's colour, points and width survive its reset.
    l.set_color_word(0x80112233);
    l.set_points(0, 0.5f, 1, 0.5f);
    l.reset();
    l.get_color(c);
    EXPECT_EQ(c, 0x80112233u);
    EXPECT_EQ(l.points[1][0], 1.0f);
}

// Fractions map onto the rectangle 100 to 300 by 100 to 200, so 0.5 is x 200 and y 150. Unclipped,
// the corner at 1.5 would land at x 400 and y 250. The bounds allow one pixel around the clipped
// shape for the line's thickness.
TEST(DialogQuadTest, DrawsThePolylineInThePixelsOfItsRectangle)
{
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    DialogQuad q;
    place(q, 100, 100, 300, 200);
    q.set_geometry(0.5f, 0.5f, 1.5f, 0.5f, 1.5f, 1.5f, 0.5f, 1.5f);
    q.set_line_width(1.0f);
    q.draw();
    const auto v = all_vertices(rec);
    // Without this the loop below would pass on an empty recording.
    ASSERT_FALSE(v.empty());
    for (const auto& p : v) {
        EXPECT_GE(p.x, 199.0f);
        EXPECT_LE(p.x, 301.0f);
        EXPECT_GE(p.y, 149.0f);
        EXPECT_LE(p.y, 201.0f);
    }
    const int before = rec.total_vertices();
    q.set_geometry(1.5f, 0.2f, 2, 0.2f, 2, 0.8f, 1.5f, 0.8f);
    q.draw();
    EXPECT_EQ(rec.total_vertices(), before); // outside: nothing
    q.hide();
    // This outline lies fully inside the rectangle, so only the hidden state can explain that no
    // vertices are added.
    q.set_geometry(0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f);
    q.draw();
    EXPECT_EQ(rec.total_vertices(), before);
}

// A height fraction of 0.5 at both ends puts the line at y 150, and fractions 0 and 1 put its ends
// at the left and right edges. The tolerances leave room for its thickness.
TEST(DialogLineTest, RunsBetweenItsFractionsOfTheRectangle)
{
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    DialogLine l;
    place(l, 100, 100, 300, 200);
    l.set_points(0, 0.5f, 1, 0.5f);
    l.draw();
    const auto v = all_vertices(rec);
    ASSERT_FALSE(v.empty());
    float lo = 1e9f, hi = -1e9f;
    for (const auto& p : v) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        EXPECT_NEAR(p.y, 150.0f, 1.5f);
    }
    EXPECT_NEAR(lo, 100.0f, 1.5f);
    EXPECT_NEAR(hi, 300.0f, 1.5f);
}

} // namespace
