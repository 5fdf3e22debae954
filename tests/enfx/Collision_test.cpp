/*
 * Checks sweep, clipping, oriented box and root-finding functions against answers worked out by
 * hand. The sweep tests mostly walk a table: a row gives a start and a motion, the tested function
 * writes the contact time into t as a fraction of that motion, and a shared helper compares
 * verdict and time. Outputs are usually preset to a marker value, so a call that must not write
 * can be caught writing. The later tests compare results directly. The tests share only constants
 * and the helper, so they can run in any order.
 */
#include "SweepCase.h"
#include "enfx/Collision.h"

#include "en3d/VecMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Absolute tolerance, suited to contact times between 0 and 1. The quartic test sets its own wider
// or tighter ones.
constexpr float eps = 1e-5f;
using sweep_case::SweepCase;
using sweep_case::untouched;

// Binds this suite's eps to the shared checker, so the table loops need not pass a tolerance.
void check(const SweepCase& c, bool got, float t)
{
    sweep_case::check(c, got, t, eps);
}

TEST(CollisionTest, PointAgainstBox)
{
    // Bounds count as inside, so a path lying in a face plane hits and one ending on a face hits
    // at t = 1.
    const Box3 box{{0, 0, 0}, {10, 10, 10}};
    // A hit needs all axes inside at the same time. In the corner row, x is inside from t = 0.5,
    // but y starts at 12 and only rises, so the intervals never overlap. In the two-slab row, x
    // and y both enter at 10 / 20 = 0.5.
    const SweepCase cases[] = {
        {"starts inside", {5, 5, 5}, {100, 0, 0}, true, 0.0f},
        {"enters through -x", {-10, 5, 5}, {20, 0, 0}, true, 0.5f},
        {"ends exactly on the face", {-10, 5, 5}, {10, 0, 0}, true, 1.0f},
        {"stops short", {-10, 5, 5}, {9, 0, 0}, false, 0},
        {"moves away", {-10, 5, 5}, {-5, 0, 0}, false, 0},
        {"no motion, inside", {2, 2, 2}, {0, 0, 0}, true, 0.0f},
        {"no motion, on a face", {10, 2, 2}, {0, 0, 0}, true, 0.0f},
        {"no motion, outside", {11, 2, 2}, {0, 0, 0}, false, 0},
        {"parallel in the face plane", {-10, 10, 5}, {20, 0, 0}, true, 0.5f},
        {"parallel beside the face", {-10, 10.5f, 5}, {20, 0, 0}, false, 0},
        {"diagonal past a corner", {-5, 12, 5}, {10, 10, 0}, false, 0},
        {"diagonal into two slabs", {-10, -10, 5}, {20, 20, 0}, true, 0.5f},
    };
    for (const SweepCase& c : cases) {
        // Reset for every row, so a time left by an earlier hit cannot pass for this row's result.
        float t = untouched;
        const bool hit = sweep_point_box(t, c.p, c.d, box);
        check(c, hit, t);
    }
}

TEST(CollisionTest, PointAgainstUprightCylinder)
{
    // Radius 2, spanning z 0..10 around (0, 0).
    const Cylinder3 cyl{{0, 0, 5}, 2, 10};
    // A side contact counts only if its height lies on the cylinder, and a cap contact only if it
    // lies within the radius. In the slanted row, z falls from 14 to 10 at t = 4 / 8 = 0.5, where
    // x = -2, exactly on the rim. In the last row, the side is reached at t = 0.8 but at z = 30,
    // and with no vertical motion a cap can never be reached.
    const SweepCase cases[] = {
        {"side from +x", {10, 0, 5}, {-10, 0, 0}, true, 0.8f},
        {"starts inside", {1, 0, 5}, {5, 0, 0}, true, 0.0f},
        {"passes beside", {10, 3, 5}, {-20, 0, 0}, false, 0},
        {"tangent to the side", {10, 2, 5}, {-20, 0, 0}, true, 0.5f},
        {"moves away", {10, 0, 5}, {10, 0, 0}, false, 0},
        {"side stops short", {10, 0, 5}, {-7, 0, 0}, false, 0},
        {"above, straight down to the top cap", {1, 0, 20}, {0, 0, -20}, true, 0.5f},
        {"above, straight up", {1, 0, 20}, {0, 0, 20}, false, 0},
        {"below, up through the bottom cap", {0, 1, -10}, {0, 0, 20}, true, 0.5f},
        {"below, up beside the radius", {3, 0, -10}, {0, 0, 20}, false, 0},
        {"outside the radius, vertical only", {3, 0, 5}, {0, 0, 10}, false, 0},
        {"above, slanted onto the top cap", {-4, 0, 14}, {4, 0, -8}, true, 0.5f},
        {"side contact above the top becomes a cap miss", {10, 0, 30}, {-10, 0, 0}, false, 0},
    };
    for (const SweepCase& c : cases) {
        float t = untouched;
        const bool hit = sweep_point_cylinder(t, c.p, c.d, cyl);
        check(c, hit, t);
    }
    // The start is the centre of both shapes, where a cylinder with real size would report a hit
    // at t = 0. The size test must therefore win over the starts-inside rule.
    for (const Cylinder3& degenerate : {Cylinder3{{0, 0, 5}, 0, 10}, Cylinder3{{0, 0, 5}, 2, 0}}) {
        float t = untouched;
        EXPECT_FALSE(sweep_point_cylinder(t, {0, 0, 5}, {1, 0, 0}, degenerate))
            << "no radius or no height is never hit, not even from inside";
    }
}

TEST(CollisionTest, PointAgainstPlane)
{
    // The plane is stored as normal and offset, z - 5 = 0, so the signed distance of a point is z
    // - 5.
    const D3DXPLANE floor(0, 0, 1, -5); // z = 5, front above
    // The plane is one-sided: crossing it from behind is no hit, while starting on it is a hit at
    // 0 whatever the motion. From z = 15 the distance is 10, and a drop of 20 gives t = 10 / 20 =
    // 0.5.
    const SweepCase cases[] = {
        {"on the plane, any motion", {3, 3, 5}, {0, 0, 7}, true, 0.0f},
        {"from the front, down", {0, 0, 15}, {0, 0, -20}, true, 0.5f},
        {"from the front, stops short", {0, 0, 15}, {0, 0, -5}, false, 0},
        {"from the front, parallel", {0, 0, 15}, {10, 0, 0}, false, 0},
        {"from the front, away", {0, 0, 15}, {0, 0, 5}, false, 0},
        {"from behind, up", {0, 0, 0}, {0, 0, 20}, false, 0},
    };
    for (const SweepCase& c : cases) {
        float t = untouched;
        const bool hit = sweep_point_plane(t, c.p, c.d, floor);
        check(c, hit, t);
    }
}

TEST(CollisionTest, PointAgainstSphere)
{
    const Sphere3 s{{0, 0, 0}, 5};
    // Surface and interior starts both give 0, even when the motion leads outwards. Head on, the
    // point travels from -10 to -5, so t = 5 / 20 = 0.25. The row that stands still has a motion
    // of zero length, which must give a plain miss and not a division by zero.
    const SweepCase cases[] = {
        {"head on", {-10, 0, 0}, {20, 0, 0}, true, 0.25f},
        {"starts inside", {1, 1, 1}, {1, 0, 0}, true, 0.0f},
        {"starts on the surface", {5, 0, 0}, {1, 0, 0}, true, 0.0f},
        {"tangent", {-10, 5, 0}, {20, 0, 0}, true, 0.5f},
        {"beside", {-10, 5.5f, 0}, {20, 0, 0}, false, 0},
        {"away", {-10, 0, 0}, {-20, 0, 0}, false, 0},
        {"short", {-10, 0, 0}, {4, 0, 0}, false, 0},
        {"stands still outside", {-10, 0, 0}, {0, 0, 0}, false, 0},
    };
    for (const SweepCase& c : cases) {
        float t = untouched;
        const bool hit = sweep_point_sphere(t, c.p, c.d, s);
        check(c, hit, t);
    }
    float t = untouched;
    // The point sits on the centre, yet a sphere without radius is never hit, and t must stay
    // unwritten.
    EXPECT_FALSE(sweep_point_sphere(t, {0, 0, 0}, {1, 0, 0}, Sphere3{{0, 0, 0}, 0}));
    EXPECT_EQ(t, untouched);
}

TEST(CollisionTest, SphereAgainstSphere)
{
    const Sphere3 fixed{{10, 0, 0}, 2};
    float t = untouched;
    // Works like a point against a sphere with the summed radius: 3 + 2 = 5, the centres are 10
    // apart, so the gap of 5 is closed by a motion of 10 at t = 0.5.
    EXPECT_TRUE(sweep_sphere_sphere(t, Sphere3{{0, 0, 0}, 3}, {10, 0, 0}, fixed));
    EXPECT_NEAR(t, 0.5f, eps);
    t = untouched;
    EXPECT_TRUE(sweep_sphere_sphere(t, Sphere3{{5, 0, 0}, 3}, {1, 0, 0}, fixed))
        << "touching at the start";
    EXPECT_EQ(t, 0.0f);
    t = untouched;
    // Either radius being zero rules out a hit, for the moving and for the fixed sphere. The third
    // call moves 4 against a gap of 5. The marker is not reset between the three, so the check at
    // the end covers them all.
    EXPECT_FALSE(sweep_sphere_sphere(t, Sphere3{{0, 0, 0}, 0}, {10, 0, 0}, fixed));
    EXPECT_FALSE(sweep_sphere_sphere(t, Sphere3{{0, 0, 0}, 3}, {10, 0, 0}, Sphere3{{10, 0, 0}, 0}));
    EXPECT_FALSE(sweep_sphere_sphere(t, Sphere3{{0, 0, 0}, 3}, {4, 0, 0}, fixed));
    EXPECT_EQ(t, untouched);
}

TEST(CollisionTest, PointAgainstAxisCylinder)
{
    float t = untouched;
    // Line along z through (0, 0): height and vertical motion do not count.
    EXPECT_TRUE(sweep_point_axis_cylinder(t, {-10, 0, 500}, {20, 0, 99}, {0, 0, 0}, 5, 2));
    EXPECT_NEAR(t, 0.25f, eps);
    t = untouched;
    // With the axis motion dropped, the remaining 2D motion is zero and the start is 10 from the
    // axis, outside the radius.
    EXPECT_FALSE(sweep_point_axis_cylinder(t, {-10, 0, 0}, {0, 0, 50}, {0, 0, 0}, 5, 2))
        << "motion along the axis only";
    EXPECT_EQ(t, untouched);
    // Line along x: the x motion is ignored.
    EXPECT_TRUE(sweep_point_axis_cylinder(t, {100, -10, 0}, {7, 20, 0}, {0, 0, 0}, 5, 0));
    EXPECT_NEAR(t, 0.25f, eps);
}

TEST(CollisionTest, BoxSweepTakesCornersInEitherOrder)
{
    const Box3 fixed{{10, 0, 0}, {20, 10, 10}};
    // A local row type is used because a box needs two corners besides its motion.
    struct Case
    {
        const char* what;
        D3DVECTOR a, b, d;
        bool hit;
        float t;
    } cases[] = {
        {"slides in along x", {0, 2, 2}, {4, 4, 4}, {12, 0, 0}, true, 0.5f},
        {"already overlapping", {12, 2, 2}, {14, 4, 4}, {1, 0, 0}, true, 0.0f},
        {"apart on a still axis", {0, 20, 2}, {4, 24, 4}, {12, 0, 0}, false, 0},
        {"spanning a still axis", {0, -5, 2}, {4, 15, 4}, {12, 0, 0}, true, 0.5f},
        {"too short", {0, 2, 2}, {4, 4, 4}, {5, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t1 = untouched, t2 = untouched;
        EXPECT_EQ(sweep_box_box(t1, c.a, c.b, c.d, fixed), c.hit);
        EXPECT_EQ(sweep_box_box(t2, c.b, c.a, c.d, fixed), c.hit);
        // The two corner orders must agree exactly, not just within eps. Times are compared on
        // hits only.
        if (c.hit) {
            EXPECT_NEAR(t1, c.t, eps);
            EXPECT_EQ(t1, t2);
        }
    }
}

TEST(CollisionTest, Outcodes)
{
    const Box3 box{{0, 0, 0}, {1, 1, 1}};
    EXPECT_EQ(box_outcode({0.5f, 0.5f, 0.5f}, box), 0);
    EXPECT_EQ(box_outcode({1, 1, 1}, box), 0) << "bounds are inside";
    // One bit is set for each bound exceeded, so a point outside on several axes carries several
    // bits, while a point on a bound carries none.
    EXPECT_EQ(box_outcode({-1, 2, 0.5f}, box), OUT_X_MIN | OUT_Y_MAX);
    EXPECT_EQ(box_outcode({2, -1, 2}, box), OUT_X_MAX | OUT_Y_MIN | OUT_Z_MAX);
    EXPECT_EQ(box_outcode({0.5f, 0.5f, -3}, box), OUT_Z_MIN);
    // The four values run minimum then maximum for one axis, then the same for the other, unlike
    // Box3, which takes two corners.
    const Rect2 r{0, 1, 0, 1};
    EXPECT_EQ(rect_outcode(-1, -1, r), RECT_OUT_X_MIN | RECT_OUT_Y_MIN);
    EXPECT_EQ(rect_outcode(2, 2, r), RECT_OUT_X_MAX | RECT_OUT_Y_MAX);
}

TEST(CollisionTest, SegmentMeetsBox)
{
    const Box3 box{{0, 0, 0}, {10, 10, 10}};
    struct Case
    {
        const char* what;
        D3DVECTOR a, b;
        bool meets;
    } cases[] = {
        {"both inside", {1, 1, 1}, {9, 9, 9}, true},
        {"both beyond +x", {11, 0, 0}, {20, 5, 5}, false},
        {"through the box", {-5, 5, 5}, {15, 5, 5}, true},
        {"past a corner, outside", {-5, 8, 5}, {8, 21, 5}, false},
        {"through the top and a side", {2, 5, 15}, {15, 5, 2}, true},
        {"over the top edge", {5, 5, 20}, {20, 5, 5}, false},
        {"diagonal through all axes", {-1, -1, -1}, {11, 11, 11}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(segment_meets_box(c.a, c.b, box), c.meets);
        // Swapping the ends must not change the answer, whichever end gets clipped first.
        EXPECT_EQ(segment_meets_box(c.b, c.a, box), c.meets);
    }
}

TEST(CollisionTest, ClipSegmentToRect)
{
    const Rect2 r{0, 10, 0, 10};
    float x0 = -5, y0 = 5, x1 = 15, y1 = 5;
    // The ends are passed by reference and moved in place, which is why they are set again before
    // each call.
    ASSERT_TRUE(clip_segment_rect(x0, y0, x1, y1, r));
    EXPECT_FLOAT_EQ(x0, 0);
    EXPECT_FLOAT_EQ(x1, 10);
    EXPECT_FLOAT_EQ(y0, 5);
    EXPECT_FLOAT_EQ(y1, 5);

    // The line y = x + 10 touches the rectangle only at (0, 10). That still counts as a hit, with
    // both ends collapsed onto the one point.
    x0 = -5, y0 = 5, x1 = 5, y1 = 15; // cuts the top-left corner
    ASSERT_TRUE(clip_segment_rect(x0, y0, x1, y1, r));
    EXPECT_FLOAT_EQ(x0, 0);
    EXPECT_FLOAT_EQ(y0, 10);
    EXPECT_FLOAT_EQ(x1, 0);
    EXPECT_FLOAT_EQ(y1, 10);

    // Here y = x + 13, so the segment is at y = 13 when it reaches x = 0. The rejection shows only
    // after some clipping arithmetic, and x0 must not keep an intermediate value.
    x0 = -5, y0 = 8, x1 = 5, y1 = 18;
    EXPECT_FALSE(clip_segment_rect(x0, y0, x1, y1, r));
    EXPECT_EQ(x0, -5) << "a rejected segment keeps its ends";
}

TEST(CollisionTest, PolygonMeetsRect)
{
    const Rect2 r{0, 10, 0, 10};
    // No edge touches the rectangle and no vertex lies in it, so edge tests alone would miss this.
    // The inside triangle below is the opposite case.
    const Point2 enclosing[] = {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}};
    const Point2 right_of[] = {{11, 0}, {20, 0}, {20, 10}, {11, 10}};
    const Point2 crossing_right[] = {{5, 2}, {15, 2}, {15, 8}, {5, 8}};
    // The nearest edge lies on x + y = 21, just beyond the corner (10, 10) with sum 20. In the
    // crossing variant that edge lies on x + y = 19 and cuts the corner off.
    const Point2 beside_corner[] = {{8, 13}, {13, 8}, {20, 15}, {15, 20}};
    const Point2 crossing_corner[] = {{8, 11}, {11, 8}, {20, 15}, {15, 20}};
    const Point2 inside[] = {{1, 1}, {2, 1}, {2, 2}};
    EXPECT_TRUE(polygon_meets_rect(enclosing, 4, r));
    EXPECT_FALSE(polygon_meets_rect(right_of, 4, r));
    EXPECT_TRUE(polygon_meets_rect(crossing_right, 4, r));
    EXPECT_FALSE(polygon_meets_rect(beside_corner, 4, r)) << "the boxes overlap, the shapes do not";
    EXPECT_TRUE(polygon_meets_rect(crossing_corner, 4, r));
    EXPECT_TRUE(polygon_meets_rect(inside, 3, r));
    // The count decides, not the array: with zero points there is no polygon, whatever the pointer
    // refers to.
    EXPECT_FALSE(polygon_meets_rect(inside, 0, r));
}

TEST(CollisionTest, OrientedBoxFrame)
{
    // A 4 x 2 x 6 box turned 90 degrees about z, centred at (10, 20, 3).
    const OrientedBox box{{{0, 4, 0}, {-2, 0, 0}, {0, 0, 6}}, {10, 20, 3}};
    Box3 extent;
    D3DMATRIX frame;
    // Must stop the test on failure, since extent and frame hold nothing usable until the call
    // succeeds.
    ASSERT_TRUE(oriented_box_frame(extent, frame, box));
    EXPECT_FLOAT_EQ(extent.max.x, 4);
    EXPECT_FLOAT_EQ(extent.max.y, 2);
    EXPECT_FLOAT_EQ(extent.max.z, 6);
    EXPECT_EQ(extent.min.x, 0);
    // The corner centre - (e0 + e1 + e2) / 2 = (11, 18, 0) maps to the origin,
    // the centre to the middle of the extent.
    D3DVECTOR o;
    // The frame maps world space into box space, where the box runs from the origin to its extent.
    // That lets an axis-aligned test serve a turned box.
    vecmath::point_transform(o, D3DVECTOR{11, 18, 0}, frame);
    EXPECT_NEAR(o.x, 0, eps);
    EXPECT_NEAR(o.y, 0, eps);
    EXPECT_NEAR(o.z, 0, eps);
    vecmath::point_transform(o, box.centre, frame);
    EXPECT_NEAR(o.x, 2, eps);
    EXPECT_NEAR(o.y, 1, eps);
    EXPECT_NEAR(o.z, 3, eps);

    OrientedBox flat = box;
    flat.edge[1] = {0, 0, 0};
    // Recognisable values show that a failed call leaves the extent as it was.
    Box3 kept{{7, 7, 7}, {8, 8, 8}};
    EXPECT_FALSE(oriented_box_frame(kept, frame, flat)) << "an edge of no length has no frame";
    EXPECT_EQ(kept.min.x, 7);
}

TEST(CollisionTest, BoxesAsOrientedBoxes)
{
    OrientedBox ob;
    box_as_oriented_box(ob, Box3{{0, 0, 0}, {2, 4, 6}});
    EXPECT_EQ(ob.edge[0].x, 2);
    EXPECT_EQ(ob.edge[1].y, 4);
    EXPECT_EQ(ob.edge[2].z, 6);
    EXPECT_EQ(ob.centre.y, 2);

    D3DMATRIX shift = matrix_identity();
    // Matrices follow the row vector convention, with the translation in the fourth row.
    shift._41 = 10; // translation moves the centre, not the edges
    box_to_oriented_box(ob, Box3{{0, 0, 0}, {2, 4, 6}}, shift);
    EXPECT_EQ(ob.centre.x, 11);
    EXPECT_EQ(ob.edge[0].x, 2);
}

TEST(CollisionTest, LinesAndQuadratics)
{
    float x = untouched, y = untouched;
    // Each line is given as a, b, c of a x + b y + c = 0.
    ASSERT_TRUE(intersect_lines_2d(x, y, 1, 0, -3, 0, 1, -4)); // x = 3, y = 4
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);
    x = untouched;
    // The lines are parallel, 1 * 2 - 1 * 2 = 0, so there is no single crossing and the outputs
    // stay as they were.
    EXPECT_FALSE(intersect_lines_2d(x, y, 1, 1, 0, 2, 2, 5));
    EXPECT_EQ(x, untouched);

    struct Case
    {
        float a, b, c;
        int roots;
        float r1, r2;
    } cases[] = {
        {1, 0, -1, 2, -1, 1}, // t^2 - 1
        {0, 2, -4, 1, 2, 2},  // linear
        {1, -2, 1, 1, 1, 1},  // double root
        {1, 0, 1, 0, 0, 0},   // none
        {0, 0, 5, 0, 0, 0},   // nothing to solve
        {-1, 0, 4, 2, 2, -2}, // a < 0: root 1 is the larger
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " t^2 + " << c.b << " t + " << c.c);
        float r1 = untouched, r2 = untouched;
        // A wrong count ends the test here, before root values that may not have been written are
        // compared.
        ASSERT_EQ(solve_quadratic_pair(r1, r2, c.a, c.b, c.c), c.roots);
        if (c.roots) {
            EXPECT_FLOAT_EQ(r1, c.r1);
            EXPECT_FLOAT_EQ(r2, c.r2);
        } else {
            EXPECT_EQ(r1, untouched);
        }
    }
}

TEST(CollisionTest, QuarticRoots)
{
    // (t - 0.3)(t - 0.7)(t^2 + 1) = t^4 - t^3 + 1.21 t^2 - t + 0.21
    EXPECT_NEAR(smallest_quartic_root(1, -1, 1.21f, -1, 0.21f, 0, 1), 0.3f, 1e-4f);
    // Both roots left of the interval: none.
    EXPECT_EQ(smallest_quartic_root(1, -1, 1.21f, -1, 0.21f, 2, 3), 1.0f);
    EXPECT_EQ(smallest_quartic_root(1, 0, 0, 0, -1, 0.5f, 0.5000001f), -0.5f) << "empty interval";
    // Quadratic and linear degenerations.
    EXPECT_NEAR(smallest_quartic_root(0, 0, 1, 0, -0.25f, 0, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(smallest_quartic_root(0, 0, 0, 2, -1, 0, 1), 0.5f, 1e-6f);
    EXPECT_EQ(smallest_quartic_root(0, 0, 0, 0, 1, 0, 1), -1.0f);
    // A dip below zero between two scan points: (t - 0.51)(t - 0.52)(t^2 + 1).
    const float a = 1, b = -1.03f, c = 1.2652f, d = -1.03f, e = 0.2652f;
    // The curve is negative only between 0.51 and 0.52, so samples spaced wider than that can all
    // be positive. The tolerance of 1e-3 is loose but still well below the gap of 0.01, so the
    // second root cannot pass for the first.
    EXPECT_NEAR(smallest_quartic_root(a, b, c, d, e, 0, 1), 0.51f, 1e-3f);
    // Large magnitudes stop splitting once the interval cannot shrink.
    const float r = smallest_quartic_root(1, 0, 0, 0, 1e30f, 1e20f, 1e21f);
    EXPECT_EQ(r, 1e20f - 1.0f);
    // t^2 - 4 has roots at 2 and -2, and the call with 3 must settle on the nearer one.
    EXPECT_NEAR(refine_quartic_root(0, 0, 1, 0, -4, 3), 2.0f, 1e-5f);
}

} // namespace
