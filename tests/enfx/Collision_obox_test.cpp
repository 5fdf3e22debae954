/*
 * Checks the oriented-box queries against tables worked out by hand and against seeded random
 * boxes. The tables run the face, box and pass queries, and a sweep that misses must leave t at
 * its sentinel. Random sweeps are judged by the overlap query, and the overlap query is in turn
 * judged by a separating-axis calculation written here, so the second random test underpins the
 * first. Edges are full side lengths throughout, not half extents.
 */
#include "enfx/Collision.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float eps = 1e-4f;
// Lies outside 0..1, so a sweep that writes t on a miss shows up.
constexpr float untouched = -123.0f;
// Half the diagonal of a square of side 2: how far a box of that size reaches along an axis once
// it is turned 45 degrees.
const float root2 = std::sqrt(2.0f);

constexpr D3DVECTOR size10{10, 10, 10};
constexpr Box3 cube10{{0, 0, 0}, {10, 10, 10}};

// Builds a box turned by angle about z only, with a, b and c as full side lengths: at angle 0, a =
// 2 and a centre at x = 10.5 give a span of 9.5..11.5.
OrientedBox upright(D3DVECTOR centre, float a, float b, float c, float angle)
{
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    return {{{a * cs, a * sn, 0}, {-b * sn, b * cs, 0}, {0, 0, c}}, centre};
}

// Scales a copy of the box about its own centre and then shifts it. The random sweep passes d * t
// as the shift and 1.02 or 0.98 as k, for a little slack on either side of contact.
OrientedBox grown(OrientedBox box, D3DVECTOR off, float k)
{
    for (D3DVECTOR& e : box.edge)
        e = {e.x * k, e.y * k, e.z * k};
    box.centre = {box.centre.x + off.x, box.centre.y + off.y, box.centre.z + off.z};
    return box;
}

TEST(CollisionOrientedBoxTest, MeetsFacePlacesTheRectangleBySide)
{
    // Each box straddles one face: x 9.5..11.5 crosses the plane x = 10, and x -0.5..1.5 crosses x
    // = 0. Each must meet its own face and miss the opposite one.
    const OrientedBox near_x_max = upright({10.5f, 5, 5}, 2, 2, 2, 0);
    const OrientedBox near_x_min = upright({0.5f, 5, 5}, 2, 2, 2, 0);
    const D3DXPLANE plus_x(1, 0, 0, -10);
    const D3DXPLANE minus_x(-1, 0, 0, 0);
    EXPECT_TRUE(oriented_box_meets_face(near_x_max, plus_x, size10));
    EXPECT_FALSE(oriented_box_meets_face(near_x_min, plus_x, size10));
    EXPECT_TRUE(oriented_box_meets_face(near_x_min, minus_x, size10));
    EXPECT_FALSE(oriented_box_meets_face(near_x_max, minus_x, size10));
    EXPECT_TRUE(oriented_box_meets_face(upright({5, 5, 10.5f}, 2, 2, 2, 0), D3DXPLANE(0, 0, 1, -10),
                                        size10));
    EXPECT_FALSE(oriented_box_meets_face(upright({10.5f, 12, 5}, 2, 2, 2, 0), plus_x, size10))
        << "beside the rectangle";

    // A box turned 45 degrees about x by the rectangle's corner: its bounds
    // reach over the corner, the box does not.
    const OrientedBox diamond{{{2, 0, 0}, {0, root2, root2}, {0, -root2, root2}},
                              {10, 11.3f, 11.3f}};
    // The diamond's flat side is 1 from its centre along the diagonal. The corner is 1.3 * sqrt(2)
    // = 1.84 from the centre, out of reach, though the bounds go down to 11.3 - 1.41 = 9.89. With
    // the centre at 10.6 the distance is 0.85 and the box covers the corner.
    EXPECT_FALSE(oriented_box_meets_face(diamond, plus_x, size10));
    OrientedBox closer = diamond;
    closer.centre = {10, 10.6f, 10.6f};
    EXPECT_TRUE(oriented_box_meets_face(closer, plus_x, size10));

    EXPECT_FALSE(oriented_box_meets_face(near_x_max, D3DXPLANE(0, 0, 0, -10), size10))
        << "a plane without a normal has no face";
}

TEST(CollisionOrientedBoxTest, SweepOntoAFace)
{
    const D3DXPLANE top(0, 0, 1, -10);
    const OrientedBox tilted = upright({5, 5, 15}, 2, 2, 2, 0);
    // Tilted 45 degrees about x, then turned about y: no edge lies flat.
    const float b = 0.6f;
    const OrientedBox corner_first{{{2 * std::cos(b), 0, -2 * std::sin(b)},
                                    {root2 * std::sin(b), root2, root2 * std::cos(b)},
                                    {root2 * std::sin(b), -root2, root2 * std::cos(b)}},
                                   {5, 5, 15}};
    // A whole edge leads, 1.41 below the centre, so t = (5 - 1.41) / 8 = 0.448.
    const OrientedBox edge_first{{{2, 0, 0}, {0, root2, root2}, {0, -root2, root2}}, {5, 5, 15}};
    struct Case
    {
        const char* what;
        OrientedBox box;
        D3DVECTOR d;
        bool hit;
        float t;
    } cases[] = {
        {"flat onto the face", tilted, {0, 0, -8}, true, 0.5f},
        {"flat, beside the face", upright({12, 5, 15}, 2, 2, 2, 0), {0, 0, -8}, false, 0},
        {"flat, overlapping the face's side",
         upright({10.5f, 5, 15}, 2, 2, 2, 0),
         {0, 0, -8},
         true,
         0.5f},
        {"edge first", edge_first, {0, 0, -8}, true, (5 - root2) / 8},
        {"edge first, beside",
         {{edge_first.edge[0], edge_first.edge[1], edge_first.edge[2]}, {12, 5, 15}},
         {0, 0, -8},
         false,
         0},
        {"corner first", corner_first, {0, 0, -8}, true, 0.0f /* computed below */},
        {"stops short", tilted, {0, 0, -3}, false, 0},
        {"moving away", tilted, {0, 0, 3}, false, 0},
    };
    // The corner's depth below the centre: half the edges' heights.
    const float depth =
        0.5f * (std::fabs(corner_first.edge[0].z) + std::fabs(corner_first.edge[1].z) +
                std::fabs(corner_first.edge[2].z));
    // The depth is about 0.5 * (1.13 + 1.17 + 1.17) = 1.73, which gives t = 0.409. The index names
    // the "corner first" row, so it has to follow if rows are added or moved above it.
    cases[5].t = (5 - depth) / 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t = untouched;
        EXPECT_EQ(sweep_oriented_box_face(t, c.box, c.d, top, size10), c.hit);
        if (c.hit)
            EXPECT_NEAR(t, c.t, eps);
        else
            EXPECT_EQ(t, untouched);
    }
}

// Every box here already straddles its plane at the start, so no distance is left to sweep and the
// direction decides: motion against the plane's normal hits at t = 0, while motion along it, or
// none, is a miss. The last case shows that the rectangle's limits still apply.
TEST(CollisionOrientedBoxTest, FaceAlreadyReachedCountsOnlyWhenMovingIntoIt)
{
    struct Case
    {
        const char* what;
        D3DXPLANE face;
        D3DVECTOR centre, d;
        bool hit;
    } cases[] = {
        {"+x face, moving in", D3DXPLANE(1, 0, 0, -10), {10.5f, 5, 5}, {-1, 0, 0}, true},
        {"+x face, moving out", D3DXPLANE(1, 0, 0, -10), {10.5f, 5, 5}, {1, 0, 0}, false},
        {"+x face, still", D3DXPLANE(1, 0, 0, -10), {10.5f, 5, 5}, {0, 0, 0}, false},
        {"top, moving in", D3DXPLANE(0, 0, 1, -10), {5, 5, 10.5f}, {0, 0, -1}, true},
        {"top, moving out", D3DXPLANE(0, 0, 1, -10), {5, 5, 10.5f}, {0, 0, 1}, false},
        {"-y face, moving in", D3DXPLANE(0, -1, 0, 0), {5, -0.5f, 5}, {0, 1, 0}, true},
        {"-y face, moving out", D3DXPLANE(0, -1, 0, 0), {5, -0.5f, 5}, {0, -1, 0}, false},
        {"+x face, moving in beside it",
         D3DXPLANE(1, 0, 0, -10),
         {10.5f, 15, 5},
         {-1, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t = untouched;
        EXPECT_EQ(sweep_oriented_box_face(t, upright(c.centre, 2, 2, 2, 0), c.d, c.face, size10),
                  c.hit);
        EXPECT_EQ(t, c.hit ? 0.0f : untouched);
    }
}

// Runs each case through three entry points that must agree: the oriented box moving, the plain
// box moving the opposite way, and both as oriented boxes. Cases that overlap at the start hit at
// t = 0 even when moving away, unlike the single face above.
TEST(CollisionOrientedBoxTest, SweepAgainstBox)
{
    const float tilt = std::atan(1.0f); // 45 degrees
    // A plate 2 thick whose broad face points along the diagonal. Its centre is 3 * sqrt(2) = 4.24
    // from the box's edge, less 1 for half the thickness, so the gap is 3.24. The motion (-3, -3)
    // is 4.24 long and closes it at t = 0.764; (-2, -2) is only 2.83 long and falls short.
    const OrientedBox slab = upright({13, 13, 5}, 2, 10, 10, tilt);
    struct Case
    {
        const char* what;
        OrientedBox box;
        D3DVECTOR d;
        bool hit;
        float t;
    } cases[] = {
        {"face onto face", upright({-5, 5, 5}, 2, 2, 2, 0), {8, 0, 0}, true, 0.5f},
        {"footprints never meet, heights equal",
         upright({-5, 30, 5}, 2, 2, 2, 0),
         {20, 0, 0},
         false,
         0},
        {"footprints never meet, one above",
         upright({-5, 30, 50}, 2, 2, 2, 0),
         {20, 0, 0},
         false,
         0},
        {"centre inside", upright({5, 5, 5}, 2, 2, 2, 0.3f), {1, 0, 0}, true, 0.0f},
        {"a corner inside", upright({11, 5, 5}, 2.5f, 2.5f, 2, tilt), {1, 0, 0}, true, 0.0f},
        {"turned 45 degrees, corner first",
         upright({-5, 5, 5}, 2, 2, 2, tilt),
         {6, 0, 0},
         true,
         (5 - root2) / 6},
        // The slab's face meets the box's vertical edge at (10, 10): only the
        // pass in the slab's own frame sees it.
        {"face onto the box's edge", slab, {-3, -3, 0}, true, (3 * root2 - 1) / (3 * root2)},
        {"face, stopping short of the edge", slab, {-2, -2, 0}, false, 0},
        {"over the top", upright({-5, 5, 13}, 2, 2, 2, 0), {20, 0, 0}, false, 0},
        {"crosswise through it, moving away",
         upright({15, 5, 5}, 40, 1, 1, 0),
         {0, 0, 20},
         true,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t = untouched;
        EXPECT_EQ(sweep_oriented_box_box(t, c.box, c.d, cube10), c.hit);
        if (c.hit)
            EXPECT_NEAR(t, c.t, eps);
        else
            EXPECT_EQ(t, untouched);

        // The same meeting seen from the box, and with the box described as
        // an oriented box.
        float tb = untouched;
        // Only relative motion counts: shifting the box by -d brings the pair together at the same
        // t.
        const D3DVECTOR back{-c.d.x, -c.d.y, -c.d.z};
        EXPECT_EQ(sweep_box_oriented_box(tb, cube10, back, c.box), c.hit);
        OrientedBox cube;
        box_as_oriented_box(cube, cube10);
        float to = untouched;
        EXPECT_EQ(sweep_oriented_boxes(to, c.box, c.d, cube), c.hit);
        if (c.hit) {
            EXPECT_NEAR(tb, c.t, eps);
            EXPECT_NEAR(to, c.t, eps);
        }
    }
    float t = untouched;
    // The same slab and motion hit at 0.764 in the table, so this pass alone is not the whole
    // answer and sweep_oriented_box_box needs more than it.
    EXPECT_FALSE(sweep_oriented_box_pass(t, slab, {-3, -3, 0}, cube10, true))
        << "the box's own faces never see the slab's face";
}

// Includes overlaps that a test of the oriented box's own corners would not find, such as a bar
// that runs right through or a box that holds the other entirely. Touching counts: the bar across
// the diagonal spans z 10..14 and meets the top only at z = 10.
TEST(CollisionOrientedBoxTest, Overlap)
{
    const float tilt = std::atan(1.0f);
    struct Case
    {
        const char* what;
        OrientedBox box;
        bool overlap;
    } cases[] = {
        {"a thin bar through the box, no corner inside", upright({15, 5, 5}, 40, 1, 1, 0), true},
        {"a thin bar across the diagonal", upright({5, 5, 12}, 30, 0.5f, 4, tilt), true},
        {"wholly inside", upright({5, 5, 5}, 2, 2, 2, 0.4f), true},
        {"holding the whole box off its centre", upright({20, 0, 5}, 100, 100, 100, tilt), true},
        {"apart", upright({15, 5, 5}, 2, 2, 2, 0), false},
        {"turned by a corner, bounds overlapping only",
         upright({10 + 1.5f / root2, 10 + 1.5f / root2, 5}, 2, 2, 2, tilt), false},
        {"turned by a corner, reaching it", upright({10.6f, 10.6f, 5}, 2, 2, 2, tilt), true},
        {"above", upright({5, 5, 11.1f}, 2, 2, 2, 0.4f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlap_oriented_box_box(c.box, cube10), c.overlap);
    }
}

// A box with a zero edge has no volume and must miss both as the moving shape and as the target; a
// box with swapped bounds must miss as the target.
TEST(CollisionOrientedBoxTest, DegenerateBoxesNeverTouch)
{
    OrientedBox flat = upright({5, 5, 5}, 2, 2, 2, 0);
    flat.edge[2] = {0, 0, 0};
    const Box3 inverted{{10, 0, 0}, {0, 10, 10}};
    const OrientedBox inside = upright({5, 5, 5}, 2, 2, 2, 0);
    OrientedBox cube;
    box_as_oriented_box(cube, cube10);
    float t = untouched;
    EXPECT_FALSE(overlap_oriented_box_box(flat, cube10));
    EXPECT_FALSE(oriented_box_meets_box(flat, cube10));
    EXPECT_FALSE(overlap_oriented_box_box(inside, inverted));
    EXPECT_FALSE(oriented_box_meets_face(flat, D3DXPLANE(0, 0, 1, -10), size10));
    EXPECT_FALSE(sweep_oriented_box_face(t, flat, {0, 0, -1}, D3DXPLANE(0, 0, 1, -10), size10));
    EXPECT_FALSE(sweep_oriented_box_pass(t, flat, {1, 0, 0}, cube10, true));
    EXPECT_FALSE(sweep_oriented_box_pass(t, inside, {1, 0, 0}, inverted, true));
    EXPECT_FALSE(sweep_oriented_box_box(t, flat, {1, 0, 0}, cube10));
    EXPECT_FALSE(sweep_oriented_box_box(t, inside, {1, 0, 0}, inverted));
    EXPECT_FALSE(sweep_box_oriented_box(t, cube10, {1, 0, 0}, flat));
    EXPECT_FALSE(sweep_oriented_boxes(t, flat, {1, 0, 0}, cube));
    EXPECT_FALSE(sweep_oriented_boxes(t, cube, {1, 0, 0}, flat));
    // One t is shared by the sweeps above, so a single check catches a write by any of them.
    EXPECT_EQ(t, untouched);
}

// Seeded upright boxes turned about z, checked against the overlap test: at
// the reported t the slightly grown boxes overlap, and the slightly shrunk
// ones overlap at no sampled time before it (nor at all on a miss).
TEST(CollisionOrientedBoxTest, RandomSweepsAgreeWithOverlap)
{
    TestRandom rng(30142);
    auto pos = [](TestRandom& r) { return r.real(-8.0f, 8.0f); };
    auto size = [](TestRandom& r) { return r.real(0.5f, 4.0f); };
    auto angle = [](TestRandom& r) { return r.real(0.0f, 3.1415926f); };
    int hits = 0;
    for (int n = 0; n < 400; ++n) {
        const D3DVECTOR lo{pos(rng) * 0.3f, pos(rng) * 0.3f, pos(rng) * 0.3f};
        const Box3 box{lo, {lo.x + size(rng), lo.y + size(rng), lo.z + size(rng)}};
        const OrientedBox moving = upright({pos(rng), pos(rng), pos(rng) * 0.5f}, size(rng),
                                           size(rng), size(rng), angle(rng));
        // Ends the motion with the box's centre within 2.4 of the origin on each axis, the same
        // range the target's low corner is drawn from, which makes hits common.
        const D3DVECTOR d{-moving.centre.x + pos(rng) * 0.3f, -moving.centre.y + pos(rng) * 0.3f,
                          -moving.centre.z + pos(rng) * 0.3f};
        float t = untouched;
        const bool hit = sweep_oriented_box_box(t, moving, d, box);
        SCOPED_TRACE(testing::Message() << n << " hit " << hit << " t " << t);
        if (hit) {
            ++hits;
            ASSERT_TRUE(t >= 0.0f && t <= 1.0f);
            EXPECT_TRUE(
                overlap_oriented_box_box(grown(moving, {d.x * t, d.y * t, d.z * t}, 1.02f), box));
        }
        // A hit at t = 0.5 is sampled up to about 0.48. For boxes that overlap at the start t is
        // 0, the limit is negative and no sample is taken.
        const float until = hit ? t - 0.02f : 1.0f;
        for (int i = 0; i <= 200 && i / 200.0f <= until; ++i) {
            const float s = i / 200.0f;
            ASSERT_FALSE(
                overlap_oriented_box_box(grown(moving, {d.x * s, d.y * s, d.z * s}, 0.98f), box))
                << "apart at " << s;
        }
    }
    EXPECT_GT(hits, 30) << "the cases should mostly meet";
}

// The separating-axis test: the gap along the best of the 15 axes (face
// normals of both boxes and their edges' cross products); negative while
// the boxes overlap.
float separation(const OrientedBox& a, const Box3& b)
{
    OrientedBox ob;
    box_as_oriented_box(ob, b);
    const D3DVECTOR* ea = a.edge;
    const D3DVECTOR* eb = ob.edge;
    auto dot = [](const D3DVECTOR& u, const D3DVECTOR& v) {
        return u.x * v.x + u.y * v.y + u.z * v.z;
    };
    auto cross = [](const D3DVECTOR& u, const D3DVECTOR& v) {
        return D3DVECTOR{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    };
    // Three edges of each box plus 3 * 3 cross products; each turn of the outer loop adds 1 + 1 +
    // 3 = 5. In a right-angled box the edges also serve as the face normals.
    D3DVECTOR axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        axes[n++] = ea[i];
        axes[n++] = eb[i];
        for (int j = 0; j < 3; ++j)
            axes[n++] = cross(ea[i], eb[j]);
    }
    const D3DVECTOR gap{ob.centre.x - a.centre.x, ob.centre.y - a.centre.y,
                        ob.centre.z - a.centre.z};
    float best = -1e30f;
    for (const D3DVECTOR& axis : axes) {
        const float len = std::sqrt(dot(axis, axis));
        // Parallel edges have a cross product of about zero, which cannot be made a unit vector.
        // Skipping it loses nothing, since the face normals already cover that case.
        if (len < 1e-4f)
            continue;
        const D3DVECTOR u{axis.x / len, axis.y / len, axis.z / len};
        // Adds up half the shadow of both boxes on the axis; the halves are needed because edges
        // are full lengths. For boxes of side 2 and 10 with centres 10 apart along x, the gap is
        // 10 - (1 + 5) = 4.
        float reach = 0;
        for (int i = 0; i < 3; ++i)
            reach += 0.5f * (std::fabs(dot(ea[i], u)) + std::fabs(dot(eb[i], u)));
        // One axis with a positive gap is enough to prove the boxes apart, so the largest gap
        // decides.
        best = std::max(best, std::fabs(dot(gap, u)) - reach);
    }
    return best;
}

TEST(CollisionOrientedBoxTest, RandomOverlapsAgreeWithSeparatingAxes)
{
    TestRandom rng(30143);
    auto pos = [](TestRandom& r) { return r.real(-3.0f, 3.0f); };
    auto size = [](TestRandom& r) { return r.real(0.2f, 3.0f); };
    auto angle = [](TestRandom& r) { return r.real(0.0f, 6.2831853f); };
    int overlaps = 0;
    int tested = 0;
    for (int n = 0; n < 2000; ++n) {
        // Three turns, about z, x and z again.
        const float a = angle(rng), b = angle(rng), c = angle(rng);
        const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b),
                    cc = std::cos(c), sc = std::sin(c);
        // The three vectors have length 1 and stand at right angles; with all angles 0 they are
        // the x, y and z axes. This reaches tilts that upright cannot make.
        const D3DVECTOR u0{ca * cc - sa * cb * sc, sa * cc + ca * cb * sc, sb * sc};
        const D3DVECTOR u1{-ca * sc - sa * cb * cc, -sa * sc + ca * cb * cc, sb * cc};
        const D3DVECTOR u2{sa * sb, -ca * sb, cb};
        const float l0 = size(rng), l1 = size(rng), l2 = size(rng);
        const OrientedBox box{{{u0.x * l0, u0.y * l0, u0.z * l0},
                               {u1.x * l1, u1.y * l1, u1.z * l1},
                               {u2.x * l2, u2.y * l2, u2.z * l2}},
                              {pos(rng), pos(rng), pos(rng)}};
        const D3DVECTOR lo{pos(rng) * 0.3f, pos(rng) * 0.3f, pos(rng) * 0.3f};
        const Box3 other{lo, {lo.x + size(rng), lo.y + size(rng), lo.z + size(rng)}};
        const float gap = separation(box, other);
        if (std::fabs(gap) < 1e-3f)
            continue; // too close to call in floats
        ++tested;
        overlaps += gap < 0 ? 1 : 0;
        SCOPED_TRACE(testing::Message() << n << " gap " << gap);
        ASSERT_EQ(overlap_oriented_box_box(box, other), gap < 0);
    }
    // Both answers must be well represented: with 1990 tested pairs, more than 199 and fewer than
    // 1791 must overlap.
    EXPECT_GT(overlaps, tested / 10);
    EXPECT_LT(overlaps, tested * 9 / 10);
}

} // namespace
