/*
 * Checks the swept collision queries for spheres, cylinders and boxes: whether a shape moved by d
 * meets a fixed one, and at which fraction t of the motion. Tables hold contact times worked out
 * by hand, and the reversed forms must match the forward ones with the motion negated. Random
 * sweeps are then compared with the overlap queries at sampled times along the path, and a last
 * run feeds in zero, tiny and inverted sizes. Before a sweep t is set to a sentinel, which a miss
 * is expected to leave in place.
 */
#include "SweepCase.h"
#include "enfx/Collision.h"

#include "en3d/VecMath.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float eps = 1e-4f;
using sweep_case::SweepCase;
using sweep_case::untouched;

void check(const SweepCase& c, bool got, float t)
{
    sweep_case::check(c, got, t, eps);
}

// Gives the position after fraction t of d. With t = 1 it simply adds an offset, which is how the
// grow lambdas use it.
D3DVECTOR at(const D3DVECTOR& p, const D3DVECTOR& d, float t)
{
    return {p.x + d.x * t, p.y + d.y * t, p.z + d.z * t};
}

// A sphere whose centre starts behind the plane misses even when it moves towards the front. With
// radius 2 and the plane at z = 5, contact is at centre height 7, so a fall of 10 from 12 hits at
// 5 / 10 = 0.5, and a fall of 5 hits at exactly 1, which counts. A sphere already within its
// radius hits at 0 even when moving away.
TEST(CollisionSweepTest, SphereAgainstPlane)
{
    const D3DXPLANE floor(0, 0, 1, -5); // z = 5, front above
    const SweepCase cases[] = {
        {"resting within its radius", {0, 0, 6}, {0, 0, 0}, true, 0.0f},
        {"resting within its radius, moving away", {0, 0, 6}, {0, 0, 9}, true, 0.0f},
        {"centre on the plane", {0, 0, 5}, {1, 0, 0}, true, 0.0f},
        {"falling", {0, 0, 12}, {0, 0, -10}, true, 0.5f},
        {"falling, ends just touching", {0, 0, 12}, {0, 0, -5}, true, 1.0f},
        {"falling short", {0, 0, 12}, {0, 0, -4}, false, 0},
        {"sliding along", {0, 0, 12}, {10, 0, 0}, false, 0},
        {"centre behind", {0, 0, 4.9f}, {0, 0, 1}, false, 0},
    };
    for (const SweepCase& c : cases) {
        float t = untouched;
        const bool hit = sweep_sphere_plane(t, Sphere3{c.p, 2}, c.d, floor);
        check(c, hit, t);
    }
}

// The ring is a bare circle, so a sphere falling through the middle misses, its centre never
// nearer than 3 to the rim. Over the rim it falls from z = 5 to 1, which gives 4 / 8 = 0.5.
TEST(CollisionSweepTest, SphereAgainstRing)
{
    // A ring of radius 3 at z = 0 around (0, 0); the sphere's radius is 1.
    const SweepCase cases[] = {
        {"falling onto the rim", {3, 0, 5}, {0, 0, -8}, true, 0.5f},
        {"falling through the middle", {0, 0, 5}, {0, 0, -10}, false, 0},
        {"sliding in from outside", {8, 0, 0}, {-8, 0, 0}, true, 0.5f},
        {"at rest on the rim", {3, 0, 1}, {0, 0, 0}, true, 0.0f},
        {"at rest, apart from the rim", {3, 0, 1.5f}, {0, 0, 0}, false, 0},
        {"at rest in the middle", {0, 0, 0}, {0, 0, 0}, false, 0},
        {"touching at the start, moving away", {3, 0, 1}, {0, 0, 5}, true, 0.0f},
    };
    for (const SweepCase& c : cases) {
        float t = untouched;
        // The three zeros are the ring's centre, 3 is its radius and 1 the sphere's.
        const bool hit = sweep_sphere_ring(t, c.p, c.d, 0, 0, 0, 3, 1);
        check(c, hit, t);
    }
    float t = untouched;
    EXPECT_FALSE(sweep_sphere_ring(t, {3, 0, 0}, {0, 0, -1}, 0, 0, 0, 0, 1));
    EXPECT_FALSE(sweep_sphere_ring(t, {3, 0, 0}, {0, 0, -1}, 0, 0, 0, 3, 0));
    EXPECT_EQ(t, untouched);
}

// Faces, edges and corners each have their own contact distance. Falling 0.5 outside the top, the
// sphere touches the edge from sqrt(1 - 0.25) = 0.87 above it, so t = (5 - 0.87) / 8 = 0.517.
// Towards a corner it stops 1 / sqrt(3) = 0.58 short on each axis: (2 - 0.58) / 4 = 0.356. A
// centre 0.8 out on all three axes is 1.39 away and misses, though each axis alone is within the
// radius.
TEST(CollisionSweepTest, SphereAgainstBox)
{
    const Box3 box{{0, 0, 0}, {10, 10, 10}};
    // Radius 1.
    const float diag = 1.0f / std::sqrt(2.0f);
    const SweepCase cases[] = {
        {"onto the -x face", {-5, 5, 5}, {8, 0, 0}, true, 0.5f},
        {"falling onto the top", {5, 5, 15}, {0, 0, -8}, true, 0.5f},
        {"falling beside the top, onto its edge",
         {10.5f, 5, 15},
         {0, 0, -8},
         true,
         (15 - 10 - std::sqrt(0.75f)) / 8},
        {"falling beside the box", {11.5f, 5, 15}, {0, 0, -20}, false, 0},
        {"grazing a vertical edge", {-diag, -5, 5}, {0, 10, 0}, true, (5 - diag) / 10},
        {"towards a corner", {-2, -2, -2}, {4, 4, 4}, true, (2 - 1 / std::sqrt(3.0f)) / 4},
        {"past a corner", {-2, -2, -1}, {10, 0, -10}, false, 0},
        {"stops short", {-5, 5, 5}, {3, 0, 0}, false, 0},
        {"centre inside", {5, 5, 5}, {1, 0, 0}, true, 0.0f},
        {"centre inside, no motion", {5, 5, 5}, {0, 0, 0}, true, 0.0f},
        {"within the radius of a face", {10.5f, 5, 5}, {5, 0, 0}, true, 0.0f},
        {"within the radius of an edge", {10.5f, 10.5f, 5}, {5, 5, 0}, true, 0.0f},
        {"off a corner, within the grown box", {10.8f, 10.8f, 10.8f}, {5, 5, 5}, false, 0},
        {"apart, no motion", {12, 5, 5}, {0, 0, 0}, false, 0},
    };
    for (const SweepCase& c : cases) {
        float t = untouched;
        const bool hit = sweep_sphere_box(t, Sphere3{c.p, 1}, c.d, box);
        check(c, hit, t);
    }
}

TEST(CollisionSweepTest, SphereAgainstBoxTakesTheEarliestPiece)
{
    // A thin box: the sphere passes its two -x vertical edges, one after the
    // other; the edge at (0, 0.5) comes first although it is tried later.
    const Box3 thin{{0, 0, 0}, {10, 0.5f, 10}};
    float t = untouched;
    ASSERT_TRUE(sweep_sphere_box(t, Sphere3{{-0.7f, 3.5f, 5}, 1}, {0, -6, 0}, thin));
    // At x = -0.7 the sphere touches a vertical edge when it is sqrt(1 - 0.49) = 0.71 away in y.
    // The edge at y = 0.5 gives (3 - 0.71) / 6 = 0.381 and the one at y = 0 gives 0.464, so
    // stopping at the first edge found could report too late a time.
    EXPECT_NEAR(t, (3.5f - 0.5f - std::sqrt(1 - 0.49f)) / 6, eps);
}

// The shapes are all placed around (5, 5, 5), so without a check for zero sizes and swapped bounds
// they could count as overlapping at t = 0.
TEST(CollisionSweepTest, DegenerateShapesNeverTouch)
{
    const Box3 box{{0, 0, 0}, {10, 10, 10}};
    const Box3 inverted{{10, 0, 0}, {0, 10, 10}};
    const Cylinder3 cyl{{5, 5, 5}, 2, 4};
    const D3DVECTOR d{1, 1, 1};
    const D3DVECTOR inside{5, 5, 5};
    const OrientedBox flat{{{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {5, 5, 5}};
    float t = untouched;
    // The sweeps run while this table is built, one after another on the same t; the loop only
    // reads their answers. The check of t after the loop covers them all.
    struct Case
    {
        const char* what;
        bool hit;
    } cases[] = {
        {"sphere of no radius, box", sweep_sphere_box(t, Sphere3{inside, 0}, d, box)},
        {"sphere, inverted box", sweep_sphere_box(t, Sphere3{inside, 1}, d, inverted)},
        {"sphere, flat oriented box", sweep_sphere_oriented_box(t, Sphere3{inside, 1}, d, flat)},
        {"sphere of no radius, cylinder", sweep_sphere_cylinder(t, Sphere3{inside, 0}, d, cyl)},
        {"sphere, cylinder of no radius",
         sweep_sphere_cylinder(t, Sphere3{inside, 1}, d, Cylinder3{inside, 0, 4})},
        {"sphere, cylinder of no height",
         sweep_sphere_cylinder(t, Sphere3{inside, 1}, d, Cylinder3{inside, 2, 0})},
        {"cylinder of no radius, box", sweep_cylinder_box(t, Cylinder3{inside, 0, 4}, d, box)},
        {"cylinder of no height, box", sweep_cylinder_box(t, Cylinder3{inside, 2, 0}, d, box)},
        {"cylinder, inverted box", sweep_cylinder_box(t, cyl, d, inverted)},
        {"cylinder, flat oriented box", sweep_cylinder_oriented_box(t, cyl, d, flat)},
        {"flat oriented box, cylinder", sweep_oriented_box_cylinder(t, flat, d, cyl)},
        {"flat oriented box, sphere", sweep_oriented_box_sphere(t, flat, d, Sphere3{inside, 1})},
        {"cylinder of no height, cylinder",
         sweep_cylinder_cylinder(t, Cylinder3{inside, 2, 0}, d, cyl)},
        {"cylinder, cylinder of no radius",
         sweep_cylinder_cylinder(t, cyl, d, Cylinder3{inside, 0, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.hit);
    }
    EXPECT_EQ(t, untouched);
}

TEST(CollisionSweepTest, SphereAgainstOrientedBox)
{
    // The box 0..10 on each axis, turned 90 degrees about z around its centre.
    const OrientedBox turned{{{0, 10, 0}, {-10, 0, 0}, {0, 0, 10}}, {5, 5, 5}};
    const Box3 box{{0, 0, 0}, {10, 10, 10}};
    const SweepCase cases[] = {
        {"onto a side", {-5, 5, 5}, {8, 0, 0}, true, 0.5f},
        {"onto the top, off centre", {2, 7, 15}, {0, 0, -8}, true, 0.5f},
        {"past a corner", {-2, -2, -1}, {10, 0, -10}, false, 0},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        float t1 = untouched, t2 = untouched;
        const bool a = sweep_sphere_oriented_box(t1, Sphere3{c.p, 1}, c.d, turned);
        // The quarter turn maps the box onto itself, so the plain sweep serves as a second
        // reference beside the table.
        const bool b = sweep_sphere_box(t2, Sphere3{c.p, 1}, c.d, box);
        check(c, a, t1);
        EXPECT_EQ(a, b);
        if (a && b) {
            EXPECT_NEAR(t1, t2, eps) << "the same box, described turned";
        }
    }
}

TEST(CollisionSweepTest, SphereAgainstCylinder)
{
    // Radius 2, spanning z 0..10 around (0, 0); the sphere's radius is 1.
    const Cylinder3 cyl{{0, 0, 5}, 2, 10};
    // The sphere comes down 0.5 outside the radius, so it touches the rim from sqrt(1 - 0.25) =
    // 0.87 above the top: (20 - 10 - 0.87) / 20 = 0.457.
    const float rim = (20 - 10 - std::sqrt(1 - 0.25f)) / 20;
    // The case onto the bottom rim solves (2 - 2t)^2 + (0.2 - t)^2 = 1 for the rim point (2, 0,
    // 0), that is 5t^2 - 8.4t + 3.04 = 0, and takes the earlier root, 0.528. The sphere is near
    // enough to the side at t = 0.5, but its centre is then at z = -0.3, below the cylinder, so
    // the side does not count.
    const SweepCase cases[] = {
        {"onto the side", {10, 0, 5}, {-14, 0, 0}, true, 0.5f},
        {"falling onto the top cap", {1, 0, 15}, {0, 0, -8}, true, 0.5f},
        {"falling onto the rim", {2.5f, 0, 20}, {0, 0, -20}, true, rim},
        {"falling beside", {3.5f, 0, 20}, {0, 0, -30}, false, 0},
        {"rising onto the bottom cap", {1, 0, -5}, {0, 0, 8}, true, 0.5f},
        {"at rest beside the cap, touching its rim", {2.5f, 0, 10.5f}, {0, 0, 0}, true, 0.0f},
        {"at rest above the cap plane, off the rim", {2.9f, 0, 10.9f}, {0, 0, 0}, false, 0},
        {"inside", {0, 0, 5}, {1, 0, 0}, true, 0.0f},
        {"coming down beside it onto the bottom rim",
         {4, 0, 0.2f},
         {-2, 0, -1},
         true,
         (8.4f - std::sqrt(9.76f)) / 10},
        {"passing over the top", {-10, 0, 11.5f}, {20, 0, 0}, false, 0},
        {"sliding over the top, low enough",
         {-10, 0, 10.5f},
         {20, 0, 0},
         true,
         (10 - 2 - std::sqrt(0.75f)) / 20},
    };
    for (const SweepCase& c : cases) {
        float t = untouched;
        const bool hit = sweep_sphere_cylinder(t, Sphere3{c.p, 1}, c.d, cyl);
        check(c, hit, t);
    }
}

// A cylinder coming down that reaches the top exactly at the end of its motion counts (13 - 3 =
// 10, t = 1), while one coming up that reaches the bottom exactly at the end does not (-3 + 3 =
// 0). Both outcomes are fixed here, so a change to either comparison shows.
TEST(CollisionSweepTest, CylinderAgainstBox)
{
    const Box3 box{{0, 0, 0}, {10, 10, 10}};
    // Radius 1, height 4.
    const float diag = 1.0f / std::sqrt(2.0f);
    // On the diagonal a radius of 1 covers 0.71 on each axis, so from 4 out the corner edge is met
    // at (4 - 0.71) / 8 = 0.412. In the sinking case the bottom passes z = 10 at t = 0.25, when
    // the axis is still 1.20 from the corner edge, so it cannot land on the top; the distance
    // falls to 1 only at t = 0.965.
    const SweepCase cases[] = {
        {"straight down onto the top", {5, 5, 15}, {0, 0, -6}, true, 0.5f},
        {"straight up onto the bottom", {5, 5, -5}, {0, 0, 6}, true, 0.5f},
        {"straight up, reaching the bottom at the end", {5, 5, -5}, {0, 0, 3}, false, 0},
        {"straight down, reaching the top at the end", {5, 5, 15}, {0, 0, -3}, true, 1.0f},
        {"onto the +x face", {15, 5, 5}, {-8, 0, 0}, true, 0.5f},
        {"onto the -y face", {5, -5, 5}, {0, 8, 0}, true, 0.5f},
        {"diagonally onto a corner edge", {11 + 3, 11 + 3, 5}, {-8, -8, 0}, true, (4 - diag) / 8},
        {"diagonally past a corner", {12, 9, 5}, {4, 4, 0}, false, 0},
        {"down beside a corner, within the grown square",
         {10.8f, 10.8f, 15},
         {0, 0, -10},
         false,
         0},
        {"axis inside the box", {5, 5, 5}, {1, 0, 0}, true, 0.0f},
        {"touching a face, moving away", {11, 5, 5}, {3, 0, 0}, true, 0.0f},
        {"above, passing over", {-5, 5, 13}, {20, 0, 0}, false, 0},
        {"no motion, apart", {15, 5, 5}, {0, 0, 0}, false, 0},
        // Above and within the radius of both +x and +y faces, not touching;
        // it sinks beside the corner, then slides onto the corner edge.
        {"sinking beside a corner, then onto its edge",
         {10.9f, 10.9f, 13},
         {-0.2f, -0.2f, -4},
         true,
         (0.9f * std::sqrt(2.0f) - 1) / (0.2f * std::sqrt(2.0f))},
    };
    for (const SweepCase& c : cases) {
        float t = untouched;
        const bool hit = sweep_cylinder_box(t, Cylinder3{c.p, 1, 4}, c.d, box);
        check(c, hit, t);
        // The box moving the other way meets the cylinder at the same t.
        float tb = untouched;
        const D3DVECTOR back{-c.d.x, -c.d.y, -c.d.z};
        EXPECT_EQ(sweep_box_cylinder(tb, box, back, Cylinder3{c.p, 1, 4}), c.hit) << c.what;
        // Compared exactly, not within eps: the reversed form has to give the same t to the last
        // bit.
        EXPECT_EQ(tb, t) << c.what;
    }
}

TEST(CollisionSweepTest, CylinderAgainstOrientedBox)
{
    // The box 0..10 on each axis, turned 90 degrees about z around its centre.
    const OrientedBox turned{{{0, 10, 0}, {-10, 0, 0}, {0, 0, 10}}, {5, 5, 5}};
    float t = untouched;
    ASSERT_TRUE(sweep_cylinder_oriented_box(t, Cylinder3{{3, 7, 15}, 1, 4}, {0, 0, -6}, turned));
    EXPECT_NEAR(t, 0.5f, eps);
    // Reset before each sweep, or the 0.5 left by the last hit could pass for a new one.
    t = untouched;
    ASSERT_TRUE(sweep_cylinder_oriented_box(t, Cylinder3{{15, 5, 5}, 1, 4}, {-8, 0, 0}, turned));
    EXPECT_NEAR(t, 0.5f, eps);
    t = untouched;
    ASSERT_TRUE(sweep_oriented_box_cylinder(t, turned, {8, 0, 0}, Cylinder3{{15, 5, 5}, 1, 4}));
    EXPECT_NEAR(t, 0.5f, eps);
    t = untouched;
    EXPECT_FALSE(sweep_oriented_box_cylinder(t, turned, {-8, 0, 0}, Cylinder3{{15, 5, 5}, 1, 4}));
    EXPECT_EQ(t, untouched);
}

// Unlike the overlap query, the sweep does not count ends that only touch: at z = 6 the mover's
// bottom rests on the other's top at z = 4, and sliding is a miss. Footprints that only touch, 2 =
// 1 + 1, do not count in a fall either. The fall from z = 10 brings the bottom from 8 to 4, so t =
// 4 / 8 = 0.5.
TEST(CollisionSweepTest, CylinderAgainstCylinder)
{
    // B: radius 1, spanning z 0..4 around (0, 0). A: radius 1, height 4.
    const Cylinder3 b{{0, 0, 2}, 1, 4};
    const SweepCase cases[] = {
        {"side by side, heights overlapping", {6, 0, 3}, {-8, 0, 0}, true, 0.5f},
        {"side by side, missing", {6, 2.5f, 3}, {-8, 0, 0}, false, 0},
        {"overlapping at the start", {1, 0, 2}, {5, 0, 0}, true, 0.0f},
        {"stacked, ends touching, sliding", {0.5f, 0, 6}, {1, 0, 0}, false, 0},
        {"stacked, ends touching, still", {0.5f, 0, 6}, {0, 0, 0}, false, 0},
        {"falling onto it", {0.5f, 0, 10}, {0, 0, -8}, true, 0.5f},
        {"falling beside it", {2.5f, 0, 10}, {0, 0, -8}, false, 0},
        {"falling, footprints just touching", {2, 0, 10}, {0, 0, -8}, false, 0},
        {"rising away from it", {0.5f, 0, 10}, {0, 0, 8}, false, 0},
        {"rising onto it from below", {0.5f, 0, -6}, {0, 0, 8}, true, 0.5f},
        {"rising, reaching it after the step", {0.5f, 0, -6}, {0, 0, 3}, false, 0},
        {"passing above", {-6, 0, 7}, {12, 0, 0}, false, 0},
    };
    for (const SweepCase& c : cases) {
        float t = untouched;
        const bool hit = sweep_cylinder_cylinder(t, Cylinder3{c.p, 1, 4}, c.d, b);
        check(c, hit, t);
    }
}

TEST(CollisionSweepTest, ReversedFormsSweepTheStaticShapeBackwards)
{
    const Box3 box{{0, 0, 0}, {10, 10, 10}};
    const Sphere3 sphere{{15, 5, 5}, 1};
    const Cylinder3 cyl{{5, 5, 5}, 2, 10};
    float t = untouched, tr = untouched;
    // The box moves towards the sphere: the sphere, moving back, meets it.
    ASSERT_TRUE(sweep_box_sphere(t, box, {8, 0, 0}, sphere));
    // Moving the box by d against a fixed sphere is the same meeting as moving the sphere by -d
    // against a fixed box, so t is equal, not counted from the other end.
    ASSERT_TRUE(sweep_sphere_box(tr, sphere, {-8, 0, 0}, box));
    EXPECT_NEAR(t, 0.5f, eps);
    EXPECT_EQ(t, tr);
    t = untouched;
    EXPECT_FALSE(sweep_box_sphere(t, box, {-8, 0, 0}, sphere));
    EXPECT_EQ(t, untouched);

    // The cylinder's top rises from 10 to the sphere's lowest point at 19: 9 / 12 = 0.75.
    ASSERT_TRUE(sweep_cylinder_sphere(t, cyl, {0, 0, 12}, Sphere3{{5, 5, 20}, 1}));
    EXPECT_NEAR(t, 0.75f, eps);

    const OrientedBox turned{{{0, 10, 0}, {-10, 0, 0}, {0, 0, 10}}, {5, 5, 5}};
    t = untouched;
    ASSERT_TRUE(sweep_oriented_box_sphere(t, turned, {8, 0, 0}, sphere));
    EXPECT_NEAR(t, 0.5f, eps);
    t = untouched;
    // The sphere is 4 clear of the box in x and the motion is along y, so the gap never closes.
    EXPECT_FALSE(sweep_oriented_box_sphere(t, turned, {0, 8, 0}, sphere));
    EXPECT_EQ(t, untouched);
}

// Seeded random sweeps checked against the overlap tests: at the reported t
// the slightly grown shapes overlap, and the slightly shrunk shapes overlap
// at no sampled time before it (nor at all on a miss).
template <typename Shape, typename Sweep, typename Overlap, typename Grow>
void check_against_overlap(const char* name, Shape moving, D3DVECTOR d, Sweep sweep,
                           Overlap overlap, Grow grow)
{
    float t = untouched;
    const bool hit = sweep(t, moving, d);
    SCOPED_TRACE(testing::Message() << name << " hit " << hit << " t " << t);
    if (hit) {
        ASSERT_TRUE(t >= 0.0f && t <= 1.0f);
        // At t the shapes may only just touch, where rounding could tip the answer either way;
        // growing by 2 percent settles it.
        EXPECT_TRUE(overlap(grow(moving, at({0, 0, 0}, d, t), 1.02f)));
    }
    // With t = 0.5 the samples stop at about 0.48. For shapes that overlap at the start t is 0,
    // the limit is negative and the loop ends at once; on a miss the whole motion is sampled, in
    // steps of 0.005.
    const float until = hit ? t - 0.02f : 1.0f;
    for (int i = 0; i <= 200; ++i) {
        const float s = i / 200.0f;
        if (s > until)
            break;
        ASSERT_FALSE(overlap(grow(moving, at({0, 0, 0}, d, s), 0.98f))) << "apart at " << s;
    }
}

TEST(CollisionSweepTest, RandomSweepsAgreeWithOverlaps)
{
    TestRandom rng(30141);
    auto pos = [](TestRandom& r) { return r.real(-8.0f, 8.0f); };
    auto size = [](TestRandom& r) { return r.real(0.3f, 3.0f); };
    for (int n = 0; n < 400; ++n) {
        const D3DVECTOR lo{pos(rng) * 0.3f, pos(rng) * 0.3f, pos(rng) * 0.3f};
        const Box3 box{lo, {lo.x + size(rng), lo.y + size(rng), lo.z + size(rng)}};
        const Cylinder3 fixed{
            {pos(rng) * 0.3f, pos(rng) * 0.3f, pos(rng) * 0.3f}, size(rng), size(rng)};
        const D3DVECTOR start{pos(rng), pos(rng), pos(rng)};
        // Ends the motion within 2.4 of the origin on each axis, in the region where the fixed
        // shapes are placed, so that hits are common.
        const D3DVECTOR d{-start.x + pos(rng) * 0.3f, -start.y + pos(rng) * 0.3f,
                          -start.z + pos(rng) * 0.3f};
        const float r = size(rng);
        const float h = size(rng);
        SCOPED_TRACE(n);

        auto grow_sphere = [](Sphere3 s, D3DVECTOR off, float k) {
            return Sphere3{at(s.centre, off, 1), s.radius * k};
        };
        auto grow_cyl = [](Cylinder3 c, D3DVECTOR off, float k) {
            return Cylinder3{at(c.centre, off, 1), c.radius * k, c.height * k};
        };
        // Each call pairs a sweep with the overlap query for the same two shapes, since the one is
        // judged by the other. The lambdas hold the fixed shape by reference and are called only
        // before check_against_overlap returns.
        check_against_overlap(
            "sphere, box", Sphere3{start, r}, d,
            [&](float& t, Sphere3 s, D3DVECTOR dd) { return sweep_sphere_box(t, s, dd, box); },
            [&](Sphere3 s) { return overlap_sphere_box(s, box); }, grow_sphere);
        check_against_overlap(
            "sphere, cylinder", Sphere3{start, r}, d,
            [&](float& t, Sphere3 s, D3DVECTOR dd) {
                return sweep_sphere_cylinder(t, s, dd, fixed);
            },
            [&](Sphere3 s) { return overlap_cylinder_sphere(fixed, s); }, grow_sphere);
        check_against_overlap(
            "cylinder, box", Cylinder3{start, r, h}, d,
            [&](float& t, Cylinder3 c, D3DVECTOR dd) { return sweep_cylinder_box(t, c, dd, box); },
            [&](Cylinder3 c) { return overlap_cylinder_box(c, box); }, grow_cyl);
        check_against_overlap(
            "cylinder, cylinder", Cylinder3{start, r, h}, d,
            [&](float& t, Cylinder3 c, D3DVECTOR dd) {
                return sweep_cylinder_cylinder(t, c, dd, fixed);
            },
            [&](Cylinder3 c) { return overlap_cylinder_cylinder(c, fixed); }, grow_cyl);
        // A fatal failure inside the helper ends only the helper, so without this the loop would
        // go on through the remaining shapes.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// Shapes with zero or tiny sizes, boxes inverted on an axis and motion
// along single axes: every answer is a miss or a t within 0..1, never NaN.
TEST(CollisionSweepTest, RandomNearDegenerateShapesStayFinite)
{
    TestRandom rng(30144);
    // 1e-20 is above zero, but its square, 1e-40, is below the smallest normal float, so a formula
    // that divides by a squared size can break where a check for zero passes.
    const float sizes[] = {0.0f, 1e-20f, 1e-6f, 0.5f, 2.0f};
    auto pick = [](TestRandom& r) { return r.range(0, 4); };
    auto coin = [](TestRandom& r) { return r.range(0, 1); };
    auto pos = [](TestRandom& r) { return r.real(-3.0f, 3.0f); };
    auto sz = [&] { return sizes[pick(rng)]; };
    auto vec = [&] {
        // Whole coordinates often, so that shapes meet exactly on bounds.
        auto c = [&] { return coin(rng) ? std::round(pos(rng)) : pos(rng); };
        return D3DVECTOR{c(), c(), c()};
    };
    for (int n = 0; n < 2000; ++n) {
        const D3DVECTOR p = vec();
        D3DVECTOR d = vec();
        // Half the time each axis is then kept or zeroed by its own coin, which gives motion along
        // one axis, in a plane or none at all: the cases where dividing by a component of d would
        // fail.
        if (coin(rng))
            d = {coin(rng) ? d.x : 0.0f, coin(rng) ? d.y : 0.0f, coin(rng) ? d.z : 0.0f};
        const D3DVECTOR lo = vec();
        // A factor of -1 puts the high x below the low one whenever the size is large enough to
        // change it; y and z stay in order.
        const Box3 box{lo, {lo.x + sz() * (coin(rng) ? 1 : -1), lo.y + sz(), lo.z + sz()}};
        const Sphere3 sphere{p, sz()};
        const Cylinder3 cyl{p, sz(), sz()};
        const Cylinder3 fixed{vec(), sz(), sz()};
        const float angle = pos(rng);
        const OrientedBox ob{{{sz() * std::cos(angle), sz() * std::sin(angle), 0},
                              {-sz() * std::sin(angle), sz() * std::cos(angle), 0},
                              {0, 0, sz()}},
                             vec()};
        struct Run
        {
            const char* what;
            bool hit;
            float t;
        };
        // Each sweep has its own slot, so a miss that writes t cannot be covered up by a later
        // sweep.
        float t[11];
        for (float& v : t)
            v = untouched;
        // Each row runs its sweep before it copies t, because items in braces are evaluated from
        // left to right. As arguments of an ordinary function call the order would not be fixed,
        // and the old value could be copied.
        const Run runs[] = {
            {"sphere, box", sweep_sphere_box(t[0], sphere, d, box), t[0]},
            {"sphere, cylinder", sweep_sphere_cylinder(t[1], sphere, d, fixed), t[1]},
            {"sphere, oriented box", sweep_sphere_oriented_box(t[2], sphere, d, ob), t[2]},
            {"cylinder, box", sweep_cylinder_box(t[3], cyl, d, box), t[3]},
            {"cylinder, oriented box", sweep_cylinder_oriented_box(t[4], cyl, d, ob), t[4]},
            {"cylinder, cylinder", sweep_cylinder_cylinder(t[5], cyl, d, fixed), t[5]},
            {"ring", sweep_sphere_ring(t[6], p, d, 0, 0, 0, sz(), sz()), t[6]},
            {"oriented box, box", sweep_oriented_box_box(t[7], ob, d, box), t[7]},
            {"box, oriented box", sweep_box_oriented_box(t[8], box, d, ob), t[8]},
            {"oriented box, cylinder", sweep_oriented_box_cylinder(t[9], ob, d, fixed), t[9]},
            {"oriented box, sphere", sweep_oriented_box_sphere(t[10], ob, d, sphere), t[10]},
        };
        for (const Run& r : runs) {
            SCOPED_TRACE(testing::Message() << n << " " << r.what);
            // A NaN fails both comparisons, so it is caught here along with times outside the
            // motion.
            if (r.hit)
                ASSERT_TRUE(r.t >= 0.0f && r.t <= 1.0f) << r.t;
            else
                ASSERT_EQ(r.t, untouched);
        }
        // The overlaps only answer; under the sanitizers that is the check.
        (void)overlap_sphere_box(sphere, box);
        (void)overlap_cylinder_box(cyl, box);
        (void)overlap_oriented_box_box(ob, box);
        (void)overlap_sector_box(
            CylinderSector{cyl, {D3DXPLANE(1, 0, 0, 0), D3DXPLANE(0, 0, 0, 0)}}, box);
    }
}

} // namespace
