// The plane hit test: segments against small planes (sides, edges, the
// nearest of several hits, the formats it skips), placed, shared and
// hardware-skinned planes.
#include "en3d/Plane.h"

#include "PlaneTestPlanes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace plane_test;

namespace {

using PlaneHitTest = PlaneTest;

void set_position(Plane& p, int i, float x, float y, float z)
{
    const D3DVECTOR v{x, y, z};
    std::memcpy(vertex_at(p, i), &v, sizeof v);
}

// The square (0, 0)..(2, 2) at height z as triangles 1 (below the diagonal
// y = x) and 2, both facing up (+z).
std::unique_ptr<Plane> square(int format = 1, float z = 0.0f)
{
    auto p = std::make_unique<Plane>(static_cast<int8_t>(format), 0);
    p->init(4, 2, 1, 1);
    set_position(*p, 0, 0, 0, z);
    set_position(*p, 1, 2, 0, z);
    set_position(*p, 2, 2, 2, z);
    set_position(*p, 3, 0, 2, z);
    p->set_triangle(0, 0, 0, 1, 2);
    p->set_triangle(1, 0, 0, 2, 3);
    return p;
}

struct Shot
{
    const char* what;
    D3DVECTOR start, end;
    uint8_t two_sided;
    int hit; // triangle number, 0 none
    float t;
};

} // namespace

TEST_F(PlaneHitTest, SegmentsAgainstASquare)
{
    const Shot shots[] = {
        {"down into triangle 1", {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0, 1, 0.5f},
        {"down into triangle 2", {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 0, 2, 0.5f},
        {"beside the square", {3, 3, 1}, {3, 3, -1}, 0, 0, 0},
        {"up from below, one-sided", {1.5f, 0.5f, -1}, {1.5f, 0.5f, 1}, 0, 0, 0},
        {"up from below, two-sided", {1.5f, 0.5f, -1}, {1.5f, 0.5f, 1}, 1, 1, 0.5f},
        {"ends on the square", {1.5f, 0.5f, 1}, {1.5f, 0.5f, 0}, 0, 1, 1.0f},
        {"starts on the square", {1.5f, 0.5f, 0}, {1.5f, 0.5f, -1}, 0, 1, 0.0f},
        {"stops short", {1.5f, 0.5f, 2}, {1.5f, 0.5f, 1}, 0, 0, 0},
        {"starts beyond", {1.5f, 0.5f, -1}, {1.5f, 0.5f, -2}, 0, 0, 0},
        {"on the shared edge: the earlier triangle", {1, 1, 1}, {1, 1, -1}, 0, 1, 0.5f},
        {"slanted", {1, 0, 1}, {2, 1, -3}, 0, 1, 0.25f},
        {"along the square", {-1, 1, 0}, {3, 1, 0}, 1, 0, 0},
    };
    auto p = square();
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.what);
        float t = -7.0f;
        EXPECT_EQ(p->hit_test(t, s.start, s.end, s.two_sided), s.hit);
        if (s.hit) {
            EXPECT_FLOAT_EQ(t, s.t);
        } else {
            EXPECT_EQ(t, -7.0f); // untouched without a hit
        }
    }
}

TEST_F(PlaneHitTest, NearestHitWinsWhateverTheOrder)
{
    // Two squares of one plane, at z 0 and z 1, listed both ways round.
    for (bool upper_first : {false, true}) {
        SCOPED_TRACE(upper_first ? "upper first" : "lower first");
        Plane p(1, 0);
        p.init(8, 4, 1, 1);
        const float z_first = upper_first ? 1.0f : 0.0f;
        const float z_second = upper_first ? 0.0f : 1.0f;
        const float xy[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
        for (int i = 0; i < 4; ++i) {
            set_position(p, i, xy[i][0], xy[i][1], z_first);
            set_position(p, 4 + i, xy[i][0], xy[i][1], z_second);
        }
        p.set_triangle(0, 0, 0, 1, 2);
        p.set_triangle(1, 0, 0, 2, 3);
        p.set_triangle(2, 0, 4, 5, 6);
        p.set_triangle(3, 0, 4, 6, 7);
        float t = 0;
        EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, 3}, {1.5f, 0.5f, -1}, 0), upper_first ? 1 : 3);
        EXPECT_FLOAT_EQ(t, 0.5f);
        // From below the lower one comes first (two-sided).
        EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, -1}, {1.5f, 0.5f, 3}, 1), upper_first ? 3 : 1);
        EXPECT_FLOAT_EQ(t, 0.25f);
    }
}

TEST_F(PlaneHitTest, LinesAndPointsAreSkippedButCounted)
{
    Plane p(1, 0);
    p.init(4, 2, 1, 1);
    set_position(p, 0, 0, 0, 0);
    set_position(p, 1, 2, 0, 0);
    set_position(p, 2, 2, 2, 0);
    set_position(p, 3, 0, 2, 0);
    p.set_line(0, 0, 0, 2);
    p.set_point(1, 0, 1);
    float t = 0;
    EXPECT_EQ(p.hit_test(t, {1, 1, 1}, {1, 1, -1}, 1), 0);
    p.add_triangles(1, 0);
    p.set_triangle(2, 0, 0, 1, 2);
    EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0), 3);
}

TEST_F(PlaneHitTest, FormatsWithoutPositionsToTestAreNeverHit)
{
    const struct
    {
        int format;
        int hit;
    } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {9, 1}, {6, 0}, {8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        auto p = square(c.format);
        float t = 0;
        EXPECT_EQ(p->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0), c.hit);
    }
    Plane empty(1, 0);
    float t = 0;
    EXPECT_EQ(empty.hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 1), 0);
    Plane zero(0, 0);
    zero.init(4, 2, 1, 1);
    zero.set_triangle(0, 0, 0, 1, 2);
    EXPECT_EQ(zero.hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 1), 0);
}

TEST_F(PlaneHitTest, PlacedPlaneIsTestedInItsOwnSpace)
{
    auto moved = square();
    moved->frames[0].local = translation(10, 0, 5);
    moved->frames[0].dirty = 1;
    float t = 0;
    // The square now lies at (10..12, 0..2, 5).
    EXPECT_EQ(moved->hit_test(t, {11.5f, 0.5f, 6}, {11.5f, 0.5f, 2}, 0), 1);
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_EQ(moved->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0), 0);

    // Vertices already in world space ignore the frame.
    moved->world_space = 1;
    EXPECT_EQ(moved->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 0), 1);
    EXPECT_FLOAT_EQ(t, 0.5f);

    // A frame that flattens the plane to nothing is never hit.
    auto flat = square();
    D3DMATRIX m = translation(0, 0, 0);
    m._33 = 0.0f;
    flat->frames[0].local = m;
    flat->frames[0].dirty = 1;
    EXPECT_EQ(flat->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 1), 0);
}

TEST_F(PlaneHitTest, SharingCloneTestsItsSourceThroughItsOwnFrame)
{
    auto src = square();
    std::unique_ptr<Plane> c(Plane::clone(*src, 1));
    ASSERT_EQ(c->shares_source, 1);
    float t = 0;
    EXPECT_EQ(c->hit_test(t, {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 0), 2);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(c->vertex_count, 0);
    EXPECT_EQ(c->primitive_count, 0);

    c->frames[0].local = translation(0, 0, -1);
    c->frames[0].dirty = 1;
    EXPECT_EQ(c->hit_test(t, {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 0), 2);
    EXPECT_FLOAT_EQ(t, 1.0f);
    // The source stays where it was.
    EXPECT_EQ(src->hit_test(t, {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 0), 2);
    EXPECT_FLOAT_EQ(t, 0.5f);
}

TEST_F(PlaneHitTest, SkinnedVerticesArePlacedByTheirBones)
{
    // Bone 0 at rest, bone 1 raised by 4; each vertex half on each bone, so
    // the square is tested at height 2.
    Plane p(7, 0);
    p.init(4, 2, 1, 2);
    p.frames[1].local = translation(0, 0, 4);
    p.frames[1].dirty = 1;
    const float xy[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
        PlaneVertex7 v{};
        v.pos[0] = v.pos[1] = D3DVECTOR{xy[i][0], xy[i][1], 0};
        v.reg[0] = 0;
        v.reg[1] = 3;
        v.weight[0] = v.weight[1] = 0.5f;
        std::memcpy(vertex_at(p, i), &v, sizeof v);
    }
    p.set_triangle(0, 0, 0, 1, 2);
    p.set_triangle(1, 0, 0, 2, 3);
    float t = 0;
    EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, 3}, {1.5f, 0.5f, 1}, 0), 1);
    EXPECT_FLOAT_EQ(t, 0.5f);

    // A bone register past the frames leaves its point as it stands.
    auto* v = reinterpret_cast<PlaneVertex7*>(p.get_vertex());
    for (int i = 0; i < 4; ++i) {
        v[i].reg[1] = 30;
    }
    EXPECT_EQ(p.hit_test(t, {1.5f, 0.5f, 3}, {1.5f, 0.5f, -1}, 0), 1);
    EXPECT_FLOAT_EQ(t, 0.75f);
}

TEST_F(PlaneHitTest, CornerOutsideTheVerticesIsSkipped)
{
    auto p = square();
    p->set_triangle(0, 0, 0, Plane::no_vertex, 2);
    p->set_triangle(1, 0, 0, 2, 4);
    float t = 0;
    EXPECT_EQ(p->hit_test(t, {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 1), 0);
    EXPECT_EQ(p->hit_test(t, {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, 1), 0);
}
