/*
 * Checks the yes-or-no overlap queries for cylinders, spheres, boxes and cylinder sectors, mostly
 * with tables of shapes placed just inside, just outside or exactly on a boundary. Cylinders stand
 * along z with the centre at mid-height. The shapes tried here with no radius, a cylinder of no
 * height or inverted bounds must answer false. Touching often counts as overlap, but a sphere
 * against a cylinder's flat end is an exception, so the boundary cases each fix a rule of their
 * own.
 */
#include "enfx/Collision.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Radius 2, spanning z 0..10 around (0, 0).
constexpr Cylinder3 tall{{0, 0, 5}, 2, 10};

// The first case meets at a single point and still counts: 3 = 2 + 1 across, and the other's
// bottom is at 12 - 2 = 10. On the diagonal, 2.1 * sqrt(2) = 2.97 is within the radius sum of 3
// and 2.2 * sqrt(2) = 3.11 is not.
TEST(CollisionOverlapTest, CylinderAgainstCylinder)
{
    struct Case
    {
        const char* what;
        Cylinder3 other;
        bool overlap;
    } cases[] = {
        {"footprints and heights touch at one point", {{3, 0, 12}, 1, 4}, true},
        {"side by side, apart", {{3.01f, 0, 5}, 1, 4}, false},
        {"stacked, a gap between", {{0, 0, 12.01f}, 1, 4}, false},
        {"diagonal, just inside", {{2.1f, 2.1f, 5}, 1, 4}, true},
        {"diagonal, just outside", {{2.2f, 2.2f, 5}, 1, 4}, false},
        {"inside the other", {{0.5f, 0, 5}, 0.5f, 1}, true},
        {"no radius", {{0, 0, 5}, 0, 4}, false},
        {"no height", {{0, 0, 5}, 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlap_cylinder_cylinder(tall, c.other), c.overlap);
        // Overlap is symmetric, so swapping the arguments must not change the answer.
        EXPECT_EQ(overlap_cylinder_cylinder(c.other, tall), c.overlap);
    }
}

// Above the top, the circle the sphere cuts in the end plane decides: 1 up with radius 2 leaves
// sqrt(3) = 1.73, so it reaches 2 + 1.73 = 3.73 from the axis. At exactly its radius above or
// below, that circle shrinks to a point and the answer is false, although touching the side
// counts.
TEST(CollisionOverlapTest, CylinderAgainstSphere)
{
    struct Case
    {
        const char* what;
        Sphere3 sphere;
        bool overlap;
    } cases[] = {
        {"beside the side, touching", {{5, 0, 5}, 3}, true},
        {"beside the side, apart", {{5.1f, 0, 5}, 3}, false},
        // 1 above the top, radius 2: the cut circle has radius sqrt(3).
        {"above the top, cut circle reaches", {{3.7f, 0, 11}, 2}, true},
        {"above the top, cut circle short", {{3.8f, 0, 11}, 2}, false},
        {"exactly its radius above the top", {{0, 0, 12}, 2}, false},
        {"exactly its radius below the bottom", {{0, 0, -2}, 2}, false},
        {"just under its radius above the top", {{0, 0, 11.99f}, 2}, true},
        {"inside", {{0, 0, 5}, 1}, true},
        {"no radius", {{0, 0, 5}, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlap_cylinder_sphere(tall, c.sphere), c.overlap);
    }
    EXPECT_FALSE(overlap_cylinder_sphere(Cylinder3{{0, 0, 5}, 0, 10}, Sphere3{{0, 0, 5}, 1}));
    EXPECT_FALSE(overlap_cylinder_sphere(Cylinder3{{0, 0, 5}, 2, 0}, Sphere3{{0, 0, 5}, 1}));
}

// Near a corner the true distance decides, not the distance on each axis: a centre 1.8 out on both
// axes is 2.55 away and misses with radius 2. The touching case sits at 0.999 of the limit, which
// keeps rounding from deciding it.
TEST(CollisionOverlapTest, CylinderAgainstBox)
{
    const Box3 box{{0, 0, 0}, {10, 10, 10}};
    const float off = 2.0f / std::sqrt(2.0f); // r = 2 along the diagonal
    struct Case
    {
        const char* what;
        Cylinder3 cyl;
        bool overlap;
    } cases[] = {
        {"touches a corner at distance r", {{10 + off * 0.999f, 10 + off * 0.999f, 5}, 2, 4}, true},
        {"off the corner, within the grown square", {{11.8f, 11.8f, 5}, 2, 4}, false},
        {"touches a side", {{12, 5, 5}, 2, 4}, true},
        {"beside a side", {{12.01f, 5, 5}, 2, 4}, false},
        {"stands on the top", {{5, 5, 12}, 2, 4}, true},
        {"above the top", {{5, 5, 12.01f}, 2, 4}, false},
        {"axis inside the box", {{5, 5, 5}, 2, 4}, true},
        {"no radius", {{5, 5, 5}, 0, 4}, false},
        {"no height", {{5, 5, 5}, 2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlap_cylinder_box(c.cyl, box), c.overlap);
    }
    EXPECT_FALSE(overlap_cylinder_box(Cylinder3{{5, 5, 5}, 2, 4}, Box3{{10, 0, 0}, {0, 10, 10}}))
        << "an inverted box holds nothing";
}

TEST(CollisionOverlapTest, SphereAgainstSphere)
{
    const Sphere3 a{{0, 0, 0}, 2};
    struct Case
    {
        const char* what;
        Sphere3 b;
        bool overlap;
    } cases[] = {
        {"distance equals the radius sum", {{3, 0, 0}, 1}, true},
        {"apart", {{3.01f, 0, 0}, 1}, false},
        {"same x and y, z beyond the sum", {{0, 0, 3.5f}, 1}, false},
        {"diagonal, touching", {{0, 3, 4}, 3}, true},
        {"no radius at the centre", {{0, 0, 0}, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlap_sphere_sphere(a, c.b), c.overlap);
        EXPECT_EQ(overlap_sphere_sphere(c.b, a), c.overlap);
    }
}

TEST(CollisionOverlapTest, SphereAgainstBoxUsesTheNearestPoint)
{
    const Box3 box{{0, 0, 0}, {10, 10, 10}};
    struct Case
    {
        const char* what;
        Sphere3 sphere;
        bool overlap;
    } cases[] = {
        {"inside", {{5, 5, 5}, 1}, true},
        {"touching a face", {{12, 5, 5}, 2}, true},
        {"beside a face", {{12.01f, 5, 5}, 2}, false},
        {"over a corner, touching", {{11, 11, 11}, 1.75f}, true},
        {"over a corner, apart", {{11, 11, 11}, 1.7f}, false},
        // x within the box, y and z each 1.5 out: 2.12 from the edge.
        {"beside an edge, within the grown box", {{5, 11.5f, 11.5f}, 2}, false},
        {"beside an edge, reaching it", {{5, 11.5f, 11.5f}, 2.2f}, true},
        {"no radius inside", {{5, 5, 5}, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlap_sphere_box(c.sphere, box), c.overlap);
    }
    // The sphere reaches both swapped x bounds, 6 and 4, so their order has to be noticed for the
    // answer to be false.
    EXPECT_FALSE(overlap_sphere_box(Sphere3{{5, 5, 5}, 3}, Box3{{6, 0, 0}, {4, 10, 10}}))
        << "an inverted box holds nothing";
}

// A quarter sector: radius 4 around (0, 0), z 0..10, where x >= 0 and y >= 0.
const CylinderSector quarter{{{0, 0, 5}, 4, 10}, {D3DXPLANE(1, 0, 0, 0), D3DXPLANE(0, 1, 0, 0)}};

// The box must share a point with the cylinder in front of both planes at once. The box from 3 to
// 5 on x and y is in front of both, but its nearest corner is 3 * sqrt(2) = 4.24 from the axis,
// past the radius of 4. A box with no height still counts, unlike a cylinder with none.
TEST(CollisionOverlapTest, SectorAgainstBox)
{
    struct Case
    {
        const char* what;
        Box3 box;
        bool overlap;
    } cases[] = {
        {"inside the quarter", {{1, 1, 2}, {2, 2, 3}}, true},
        {"in the opposite quarter, touching the cylinder", {{-3, -3, 2}, {-1, -1, 3}}, false},
        {"across the axis", {{-1, -1, 2}, {1, 1, 3}}, true},
        {"in the quarter, beyond the radius", {{3, 3, 2}, {5, 5, 3}}, false},
        {"in the quarter, under the cylinder", {{1, 1, -5}, {2, 2, -1}}, false},
        {"beside the quarter on +x, half in", {{3, -2, 2}, {5, 1, 3}}, true},
        {"flat in height", {{1, 1, 2}, {2, 2, 2}}, true},
        {"inverted", {{2, 2, 2}, {1, 1, 3}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlap_sector_box(quarter, c.box), c.overlap);
    }
}

TEST(CollisionOverlapTest, SectorBoxClipsTheFootprint)
{
    // The circle of radius 1.2 around (-1, 2) reaches the box's left side,
    // but the plane y >= 3 cuts that part of the box away.
    const CylinderSector cut{{{-1, 2, 5}, 1.2f, 10},
                             {D3DXPLANE(0, 1, 0, -3), D3DXPLANE(0, 0, 0, 1000)}};
    const Box3 box{{0, 0, 0}, {4, 4, 10}};
    // What the plane leaves of the box starts at y = 3, and its nearest point to the axis, (0, 3),
    // is sqrt(2) = 1.41 away, beyond 1.2.
    EXPECT_FALSE(overlap_sector_box(cut, box));
    CylinderSector whole = cut;
    // With no normal and a positive constant, this plane has every point in front and cuts
    // nothing, so the circle's reach to x = 0.2 counts again.
    whole.plane[0] = D3DXPLANE(0, 0, 0, 1000);
    EXPECT_TRUE(overlap_sector_box(whole, box));

    // Both planes cut off opposite corners: a hexagon around the axis.
    const float s = 1.0f / std::sqrt(2.0f);
    const CylinderSector band{{{2, 2, 5}, 3, 10},
                              {D3DXPLANE(s, s, 0, -s), D3DXPLANE(-s, -s, 0, 7 * s)}};
    // The planes keep 1 <= x + y <= 7, which cuts the corners (0, 0) and (4, 4) off the square.
    // Each cut adds a point, 4 to 5 to 6, so a clipped footprint can have six.
    EXPECT_TRUE(overlap_sector_box(band, box));
    // A degenerate footprint: a box with no width still counts by its line.
    EXPECT_TRUE(overlap_sector_box(band, Box3{{2, 0, 0}, {2, 4, 10}}));
}

// Here a sphere exactly its radius above or below counts, unlike the same sphere against a plain
// cylinder. A shape whose centre is behind a plane still counts while its radius reaches across:
// from x = -0.5 radius 1 gets to 0.5, from -1.5 only to -0.5.
TEST(CollisionOverlapTest, SectorAgainstSphereAndCylinder)
{
    struct SphereCase
    {
        const char* what;
        Sphere3 sphere;
        bool overlap;
    } spheres[] = {
        {"in the quarter", {{1, 1, 5}, 0.5f}, true},
        {"behind a plane, reaching across it", {{-0.5f, 1, 5}, 1}, true},
        {"behind a plane", {{-1.5f, 1, 5}, 1}, false},
        {"exactly its radius below the bottom", {{1, 1, -1}, 1}, true},
        {"exactly its radius above the top", {{1, 1, 11}, 1}, true},
        {"beyond the top", {{1, 1, 11.01f}, 1}, false},
        {"no radius", {{1, 1, 5}, 0}, false},
    };
    for (const SphereCase& c : spheres) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlap_sector_sphere(quarter, c.sphere), c.overlap);
    }
    struct CylCase
    {
        const char* what;
        Cylinder3 cyl;
        bool overlap;
    } cylinders[] = {
        {"in the quarter", {{2, 2, 5}, 1, 2}, true},
        {"wholly behind a plane", {{-2, 2, 5}, 1, 2}, false},
        {"across a plane", {{-0.5f, 2, 5}, 1, 2}, true},
        {"beyond the radius", {{5.1f, 0, 5}, 1, 2}, false},
        {"stacked on top", {{1, 1, 11}, 1, 2}, true},
        {"above the top", {{1, 1, 11.01f}, 1, 2}, false},
        {"no height", {{2, 2, 5}, 1, 0}, false},
    };
    for (const CylCase& c : cylinders) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlap_sector_cylinder(quarter, c.cyl), c.overlap);
    }
    // A sector whose own cylinder lies behind a plane is empty.
    const CylinderSector empty{{{-10, 0, 5}, 4, 10},
                               {D3DXPLANE(1, 0, 0, 0), D3DXPLANE(0, 1, 0, 0)}};
    // The large cylinder overlaps the sector's own cylinder and crosses both planes, yet the
    // answer is false, because the sector's cylinder spans x -14..-6, all of it behind x = 0.
    EXPECT_FALSE(overlap_sector_cylinder(empty, Cylinder3{{0, 1, 5}, 20, 2}));
    EXPECT_FALSE(overlap_sector_box(empty, Box3{{-20, -20, 0}, {20, 20, 10}}));
}

} // namespace
