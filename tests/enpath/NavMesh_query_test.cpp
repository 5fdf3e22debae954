#include "enpath/NavMesh.h"

#include "PfdWriter.h"
#include "enfx/PhysicsWorld.h"
#include "enpath/BlockArray.h"
#include "enpath/NavMeshSlot.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Rectangles w × h side by side along x, each split along its rising
// diagonal: rectangle k holds triangle 2k + 1 below the diagonal and 2k + 2
// above it. Plane surfaces at height z.
MeshBuilder strip(int32_t count, int32_t w, int32_t h, int32_t z = 0)
{
    MeshBuilder b;
    std::vector<int32_t> bottom, top;
    for (int32_t k = 0; k <= count; ++k) {
        bottom.push_back(b.point(k * w, 0, z));
        top.push_back(b.point(k * w, h, z));
    }
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
        b.polygon({bottom[k], bottom[k + 1], top[k + 1]});
        b.polygon({bottom[k], top[k + 1], top[k]});
    }
    return b;
}

class NavMeshQueryTest : public ::testing::Test
{
protected:
    void SetUp() override { navmesh_slots::clear_table(); }
    void TearDown() override { navmesh_slots::clear_table(); }
};

TEST_F(NavMeshQueryTest, TriangleAtTakesTheLastCollectedOpenTriangle)
{
    NavMesh mesh;
    ASSERT_TRUE(strip(1, 100, 100).load_into(mesh));
    struct Case
    {
        const char* what;
        float x, y;
        int32_t want;
    } cases[] = {
        {"below the diagonal", 75, 25, 1},
        {"above it", 25, 75, 2},
        // Both hold a point of their shared edge; the tree collects 1 first.
        {"on the shared edge", 50, 50, 2},
        {"on a corner", 100, 0, 1},
        {"outside the boxes", 150, 50, 0},
        {"inside the box, outside both", -0.5f, 50, 0},
        {"not a number", std::nanf(""), 50, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mesh.triangle_at(c.x, c.y, 0), c.want) << c.what;

    mesh.triangle(1)->block_state = NavTriangle::blocked;
    EXPECT_EQ(mesh.triangle_at(75, 25, 0), 0) << "blocked triangles hold nothing";
    EXPECT_EQ(mesh.triangle_at(50, 50, 0), 2);
    mesh.triangle(1)->block_state = NavTriangle::blocked_with_clearance;
    EXPECT_EQ(mesh.triangle_at(75, 25, 0), 1) << "only state 1 is blocked here";

    NavMesh empty;
    EXPECT_EQ(empty.triangle_at(0, 0, 0), 0);
    EXPECT_EQ(empty.nearest_triangle(0, 0), 0);
}

TEST_F(NavMeshQueryTest, DiscsStayOnWalkableGroundOrReachIntoTheNextSlot)
{
    // One rectangle 100 × 100: borders all round.
    NavMesh mesh;
    ASSERT_TRUE(strip(1, 100, 100).load_into(mesh));
    EXPECT_TRUE(mesh.triangle(1)->contains(97, 3, 0, 0)) << "radius 0 ignores borders";
    EXPECT_FALSE(mesh.triangle(1)->contains(75, 3, 5, 0)) << "3 from a border, no slot";
    EXPECT_TRUE(mesh.triangle(1)->contains(75, 10, 5, 0));

    // Placed at (1000, 2000) with the slot box exactly on the mesh's west
    // and south sides; east and north the box reaches further.
    const float box[6] = {1000, 2000, -100, 1200, 2200, 100};
    ASSERT_EQ(navmesh_slots::add(&mesh, nullptr, 1000, 2000, box), 1);
    struct Case
    {
        const char* what;
        int32_t triangle;
        float x, y;
        bool want;
    } cases[] = {
        {"over the south border on the box", 1, 75, 3, true},
        {"over the west border on the box", 2, 3, 75, true},
        {"in the south-west corner", 2, 3, 4, true},
        {"over the east border inside the box", 1, 97, 50, false},
        {"over the north border inside the box", 2, 50, 97, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mesh.triangle(c.triangle)->contains(c.x, c.y, 5, 0), c.want) << c.what;
}

TEST_F(NavMeshQueryTest, DiscsFollowOpenNeighboursAndStopAtBlockedOnes)
{
    // Three rectangles 100 wide and 400 tall; (160, 200) lies in triangle 3,
    // 40 from x = 200 (into triangle 6), 60 from x = 100 (triangle 4 to 1).
    NavMesh mesh;
    ASSERT_TRUE(strip(3, 100, 400).load_into(mesh));
    ASSERT_EQ(mesh.triangle_at(160, 200, 0), 3);
    struct Case
    {
        const char* what;
        float radius;
        int32_t blocked; // 0 for none
        bool want;
    } cases[] = {
        {"into open neighbours with their borders out of reach", 50, 0, true},
        {"across an edge to a blocked neighbour", 50, 6, false},
        {"a blocked triangle out of reach", 50, 1, true},
        {"through an open neighbour to a blocked one", 65, 1, false},
        {"through an open neighbour to an open one", 65, 0, true},
        {"reaching the south border", 210, 0, false},
    };
    for (const Case& c : cases) {
        for (int32_t i = 1; i <= mesh.triangle_count(); ++i)
            mesh.triangle(i)->block_state = i == c.blocked ? NavTriangle::blocked : 0;
        EXPECT_EQ(mesh.triangle(3)->contains(160, 200, c.radius, 0), c.want) << c.what;
        EXPECT_EQ(mesh.triangle_at(160, 200, c.radius), c.want ? 3 : 0) << c.what;
    }
}

TEST_F(NavMeshQueryTest, AWallIsFoundAgainAfterTheWorldRestartsItsStamps)
{
    NavMesh mesh;
    ASSERT_TRUE(strip(3, 100, 400).load_into(mesh));
    mesh.triangle(1)->block_state = NavTriangle::blocked;
    // Each physics step starts the counter from 0 again; stamps left in the
    // triangles from the first walk must not pass for visits of the second.
    for (int round = 0; round < 3; ++round) {
        physics_world.visit_stamp = 0;
        EXPECT_FALSE(mesh.triangle(3)->contains(160, 200, 65, 0)) << "round " << round;
    }
    for (int32_t i = 1; i <= mesh.triangle_count(); ++i)
        EXPECT_EQ(mesh.triangle(i)->visit_stamp, 0) << i;
}

TEST_F(NavMeshQueryTest, ClearanceWallNamesTheEdgeOrAWallSquareToItsEnd)
{
    NavMesh mesh;
    ASSERT_TRUE(strip(3, 100, 400).load_into(mesh));
    FloatVec2 a{}, b{};
    EXPECT_EQ(mesh.triangle(3)->clearance_wall(150, 150, 160, 200, a, b, 50, 0), 1);

    // The south border beside the point is the wall itself.
    EXPECT_EQ(mesh.triangle(3)->clearance_wall(150, 150, 160, 10, a, b, 20, 0), 0);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(b.x, 200);
    EXPECT_EQ(b.y, 0);

    // A blocked neighbour's edge reached through an open triangle.
    mesh.triangle(1)->block_state = NavTriangle::blocked;
    EXPECT_EQ(mesh.triangle(3)->clearance_wall(150, 150, 160, 200, a, b, 65, 0), 0);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(b.x, 100);

    // Beyond an edge's end: a wall through the point, square to the vector
    // toward the nearer corner, turned away from where the mover came from.
    NavMesh corner;
    MeshBuilder m;
    m.polygon({m.point(0, 0), m.point(100, 0), m.point(0, 100)});
    ASSERT_TRUE(m.load_into(corner));
    EXPECT_EQ(corner.triangle(1)->clearance_wall(-30, -10, -10, -10, a, b, 30, 0), 0);
    EXPECT_FLOAT_EQ(a.x, -10);
    EXPECT_FLOAT_EQ(a.y, -10);
    EXPECT_FLOAT_EQ(b.x, 0);
    EXPECT_FLOAT_EQ(b.y, -20);
}

TEST_F(NavMeshQueryTest, TrianglesNearAHeightAboveAndBelow)
{
    // Two triangles over the same ground, not linked: a plane at 10 and one
    // at 40; then the lower one on a height grid at 10 and the upper at 60.
    auto stacked = [](int32_t lower_kind, int32_t upper) {
        MeshBuilder m;
        m.polygon({m.point(0, 0, 10), m.point(100, 0, 10), m.point(0, 100, 10)}, lower_kind);
        m.polygon({m.point(0, 0, upper), m.point(100, 0, upper), m.point(0, 100, upper)});
        m.grid(1, 1, 100, {10, 10, 10, 10});
        return m;
    };
    NavMesh planes;
    ASSERT_TRUE(stacked(NavTriangle::surface_plane, 40).load_into(planes));
    struct Near
    {
        float z;
        int32_t above, below;
        float above_h, below_h;
    } near[] = {
        {25, 2, 1, 40, 10},
        {40, 0, 2, 0, 40},
        {5, 1, 0, 10, 0},
        {10, 2, 1, 40, 10},
    };
    for (const Near& c : near) {
        int32_t above = -1, below = -1;
        float ah = -1, bh = -1;
        planes.find_triangle_near(20, 20, c.z, 0, above, ah, below, bh, 0);
        EXPECT_EQ(above, c.above) << "z " << c.z;
        EXPECT_EQ(below, c.below) << "z " << c.z;
        if (above) {
            EXPECT_FLOAT_EQ(ah, c.above_h) << "z " << c.z;
        }
        if (below) {
            EXPECT_FLOAT_EQ(bh, c.below_h) << "z " << c.z;
        }
    }
    planes.triangle(2)->block_state = NavTriangle::blocked;
    int32_t above = 0, below = 0;
    float ah = 0, bh = 0;
    planes.find_triangle_near(20, 20, 25, 0, above, ah, below, bh, 0);
    EXPECT_EQ(above, 0) << "blocked left out";
    planes.find_triangle_near(20, 20, 25, 0, above, ah, below, bh, 1);
    EXPECT_EQ(above, 2) << "blocked taken in";

    NavMesh mixed;
    ASSERT_TRUE(stacked(NavTriangle::surface_grid, 60).load_into(mixed));
    struct AtHeight
    {
        float z;
        int32_t want;
    } at[] = {
        {20, 1},  {50, 2}, {76, 2}, {35, 1}, // 35: neither within 16, the grid one
        {100, 1},
    };
    for (const AtHeight& c : at)
        EXPECT_EQ(mixed.triangle_at_height(20, 20, c.z, 0), c.want) << "z " << c.z;
    EXPECT_EQ(planes.triangle_at_height(20, 20, 100, 0), 0) << "no grid surface to fall back on";
}

TEST_F(NavMeshQueryTest, SegmentExits)
{
    NavMesh mesh;
    ASSERT_TRUE(strip(1, 100, 100).load_into(mesh));
    struct Case
    {
        const char* what;
        int32_t x0, y0, x1, y1;
        int answer;
        int32_t neighbour, ex, ey;
    } cases[] = {
        {"starts and ends inside", 70, 20, 80, 30, 0, 0, 0, 0},
        {"leaves through a border", 70, 20, 70, -20, 1, 0, 70, 0},
        {"leaves into the neighbour", 70, 20, 20, 70, 1, 2, 45, 45},
        {"ends on the edge", 70, 20, 45, 45, 1, 2, 45, 45},
        {"lies after the triangle", 120, 50, 150, 50, 2, 0, 0, 0},
        {"lies before it", -50, 10, -10, 10, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t neighbour = -1, ex = 0, ey = 0;
        EXPECT_EQ(mesh.segment_exit(neighbour, ex, ey, 1, c.x0, c.y0, c.x1, c.y1), c.answer)
            << c.what;
        EXPECT_EQ(neighbour, c.neighbour) << c.what;
        if (c.answer == 1) {
            EXPECT_EQ(ex, c.ex) << c.what;
            EXPECT_EQ(ey, c.ey) << c.what;
        }
        // The float form gives the same answers, and the height on the way.
        int32_t n3 = -1;
        D3DVECTOR exit{};
        const D3DVECTOR from{static_cast<float>(c.x0), static_cast<float>(c.y0), 0};
        const D3DVECTOR to{static_cast<float>(c.x1), static_cast<float>(c.y1), 100};
        EXPECT_EQ(mesh.segment_exit_3d(n3, exit, 1, from, to), c.answer) << c.what;
        EXPECT_EQ(n3, c.neighbour) << c.what;
        if (c.answer == 1) {
            EXPECT_FLOAT_EQ(exit.x, static_cast<float>(c.ex)) << c.what;
            EXPECT_FLOAT_EQ(exit.y, static_cast<float>(c.ey)) << c.what;
            const float t = (exit.y - from.y) / (to.y - from.y);
            EXPECT_FLOAT_EQ(exit.z, 100 * t) << c.what;
        }
    }
    int32_t neighbour = -1, ex = 0, ey = 0;
    EXPECT_EQ(mesh.segment_exit(neighbour, ex, ey, 3, 0, 0, 1, 1), 2) << "no such triangle";
    EXPECT_EQ(neighbour, 0);

    // Out through a corner: of the two edges that meet there the float form
    // keeps the first, a border here; the integer form the last with a
    // neighbour.
    int32_t n3 = -1;
    D3DVECTOR exit{};
    EXPECT_EQ(mesh.segment_exit(neighbour, ex, ey, 1, 90, 50, 110, 150), 1);
    EXPECT_EQ(neighbour, 2);
    EXPECT_EQ(mesh.segment_exit_3d(n3, exit, 1, {90, 50, 0}, {110, 150, 0}), 1);
    EXPECT_EQ(n3, 0);
    EXPECT_FLOAT_EQ(exit.x, 100);
    EXPECT_FLOAT_EQ(exit.y, 100);
}

TEST_F(NavMeshQueryTest, NearestTriangleMatchesEveryTriangleTried)
{
    NavMesh mesh;
    ASSERT_TRUE(strip(8, 50, 70).load_into(mesh));
    TestRandom rng(34);
    for (int i = 0; i < 200; ++i) {
        const int32_t x = rng.range(-300, 700), y = rng.range(-300, 700);
        int32_t best = INT32_MAX;
        for (int32_t t = 1; t <= mesh.triangle_count(); ++t)
            best = std::min(best, static_cast<int32_t>(mesh.triangle(t)->edge_distance_sq(
                                      static_cast<float>(x), static_cast<float>(y))));
        const int32_t found = mesh.nearest_triangle(x, y);
        ASSERT_NE(found, 0);
        const auto got = static_cast<int32_t>(
            mesh.triangle(found)->edge_distance_sq(static_cast<float>(x), static_cast<float>(y)));
        EXPECT_EQ(got, best) << x << ", " << y;
        // Only distances below the bound count.
        EXPECT_EQ(mesh.nearest_triangle_within(x, y, best), 0) << x << ", " << y;
        const int32_t within = mesh.nearest_triangle_within(x, y, best + 1);
        ASSERT_NE(within, 0);
        EXPECT_EQ(static_cast<int32_t>(mesh.triangle(within)->edge_distance_sq(
                      static_cast<float>(x), static_cast<float>(y))),
                  best);
    }
}

TEST_F(NavMeshQueryTest, TheTreeSplitsAnyRange)
{
    // Five triangles with one centre: every range splits in the middle.
    MeshBuilder same;
    for (int i = 0; i < 5; ++i)
        same.polygon({same.point(0, 0), same.point(100, 0), same.point(0, 100)});
    NavMesh mesh;
    ASSERT_TRUE(same.load_into(mesh));
    mesh.build_tree();
    ASSERT_NE(mesh.tree_root(), nullptr);
    EXPECT_EQ(mesh.tree->count(), 9);
    EXPECT_EQ(mesh.triangle_at(10, 10, 0), 5) << "the last one collected";

    // Centres near both ends of the 32-bit range.
    MeshBuilder far;
    const int32_t big = 2000000000;
    far.polygon(
        {far.point(-big, -big), far.point(-big + 1000000, -big), far.point(-big, -big + 1000000)});
    far.polygon({far.point(big - 1000000, big - 1000000), far.point(big, big - 1000000),
                 far.point(big - 1000000, big)});
    far.polygon({far.point(0, 0), far.point(100, 0), far.point(0, 100)});
    NavMesh spread;
    ASSERT_TRUE(far.load_into(spread));
    // Nearest floats of the far corners.
    const float low = static_cast<float>(-big + 1000), high = static_cast<float>(big - 999000);
    EXPECT_EQ(spread.triangle_at(low, low, 0), 1);
    EXPECT_EQ(spread.triangle_at(high, high, 0), 2);
    EXPECT_EQ(spread.triangle_at(10, 10, 0), 3);
    EXPECT_EQ(spread.tree->count(), 5);

    // Emptying the mesh drops the tree; a reload builds it again.
    mesh.empty();
    EXPECT_EQ(mesh.tree_root(), nullptr);
    EXPECT_EQ(mesh.triangle_at(10, 10, 0), 0);
    ASSERT_TRUE(strip(1, 100, 100).load_into(mesh));
    EXPECT_EQ(mesh.triangle_at(75, 25, 0), 1);
}

TEST_F(NavMeshQueryTest, WalkProbeStopsWhereTheGroundEnds)
{
    NavMesh mesh;
    ASSERT_TRUE(strip(3, 100, 100).load_into(mesh));
    struct Case
    {
        const char* what;
        int32_t blocked;
        float tx, ty;
        int answer;
        float ex, ey;
    } cases[] = {
        {"reaches the target", 0, 250, 50, 2, 250, 50},
        {"stops at the east border", 0, 350, 50, 1, 300, 50},
        {"a little past the border", 0, 305, 50, 2, 300, 50},
        {"stops at a blocked triangle", 6, 250, 50, 1, 200, 50},
    };
    for (const Case& c : cases) {
        for (int32_t i = 1; i <= mesh.triangle_count(); ++i)
            mesh.triangle(i)->block_state = i == c.blocked ? NavTriangle::blocked : 0;
        float tx = c.tx, ty = c.ty, tz = 0;
        EXPECT_EQ(mesh.walk_probe(60, 50, 0, tx, ty, tz, 0, 0), c.answer) << c.what;
        EXPECT_FLOAT_EQ(tx, c.ex) << c.what;
        EXPECT_FLOAT_EQ(ty, c.ey) << c.what;
    }
    float tx = 50, ty = 50, tz = 0;
    EXPECT_EQ(mesh.walk_probe(-50, 40, 0, tx, ty, tz, 0, 0), 0) << "start on no triangle";
}

TEST_F(NavMeshQueryTest, WalksOverLinksThatLeadBackEndAtTheTriangleCount)
{
    // Two triangles on the same ground, each linked to the other across
    // its east edge: a straight walk east goes back and forth between them.
    Pfd m;
    m.headers(0).points({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}).i32(2);
    m.triangle(1, {1, 2, 3}).triangle(1, {1, 2, 3});
    m.i32(1).i32(1).i32(2).i32(2).i32(2).i32(0);
    NavMesh mesh;
    ASSERT_EQ(load(mesh, m.str()), 1);
    float tx = 200, ty = 20, tz = 0;
    EXPECT_EQ(mesh.walk_probe(20, 20, 0, tx, ty, tz, 0, 1), 1);
    EXPECT_FLOAT_EQ(tx, 80);

    const float box[6] = {0, 0, -10, 300, 300, 10};
    ASSERT_EQ(navmesh_slots::add(&mesh, nullptr, 0, 0, box), 1);
    NavMesh* at = &mesh;
    int32_t number = 1;
    EXPECT_EQ(NavMesh::locate_nearest(navmesh_slots::table(), navmesh_slots::count(), at, number, 0,
                                      {20, 20, 0}, {200, 20, 0}, 0),
              0);
    EXPECT_EQ(number, 1);
}

TEST_F(NavMeshQueryTest, TrianglesAtANumberOfStepsAway)
{
    NavMesh mesh;
    ASSERT_TRUE(strip(3, 100, 100).load_into(mesh));
    struct Case
    {
        float x, y;
        int32_t wanted;
        int found;
        int32_t out;
    } cases[] = {
        {50, 20, 0, 1, 1},  {50, 80, 1, 1, 2},  {150, 80, 1, 1, 4},
        {150, 20, 2, 1, 3}, {150, 80, 2, 0, 0}, // one step away only
        {250, 20, 2, 0, 0},                     // four steps away
        {50, 20, 2, 1, 1},                      // there and back again: no visit marks
    };
    for (const Case& c : cases) {
        int32_t out = 0;
        EXPECT_EQ(mesh.find_at_depth(out, 1, c.x, c.y, 0, 0, c.wanted), c.found)
            << c.x << ", " << c.y << " at " << c.wanted;
        EXPECT_EQ(out, c.out);
    }
    int32_t out = 0;
    float best = 1e10f;
    mesh.nearest_within_depth(out, 1, 290, 50, 0, 2, best);
    EXPECT_EQ(out, 3) << "triangle 6 lies beyond two steps";
    EXPECT_FLOAT_EQ(best, 90 * 90);
}

} // namespace
