// The curve window of a driving item: Catmull-Rom tangents, the Hermite
// segment between the middle points and its derivative, and the shift.
#include "items/CurvePoints.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills the slots from the front, and those without a point stay invalid from clear(). The
// tangents wait until the points are all in, since each one reads its neighbours on both sides.
// The list must not be longer than CurvePoints::count.
CurvePoints window(std::initializer_list<D3DVECTOR> points)
{
    CurvePoints c;
    c.clear();
    int k = 0;
    for (const D3DVECTOR& p : points) {
        c.points[k] = p;
        c.valid[k] = 1;
        ++k;
    }
    for (int i = 0; i < CurvePoints::count; ++i) {
        c.compute_tangent(i);
    }
    return c;
}

void expect_near(const D3DVECTOR& a, const D3DVECTOR& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CurvePoints, OnAStraightLineTheCurveIsTheLineWithTheSpacingAsTangent)
{
    const D3DVECTOR d{10.0f, -4.0f, 2.0f};
    // The points are 0, d, 2d and 3d. An inner tangent is half the way between its neighbours, (2d
    // - 0) / 2 = d, while an end has a single step to halve and gets d / 2.
    const CurvePoints c = window({{0, 0, 0}, d, {2 * d.x, 2 * d.y, 2 * d.z}, {30, -12, 6}});
    expect_near(c.tangents[1], d);
    expect_near(c.tangents[2], d);
    // The ends have a neighbour on one side only.
    expect_near(c.tangents[0], {d.x / 2, d.y / 2, d.z / 2});
    expect_near(c.tangents[3], {d.x / 2, d.y / 2, d.z / 2});
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        D3DVECTOR p{}, v{};
        ASSERT_TRUE(c.evaluate(t, p, v));
        // The segment runs from point 1 to point 2, so t = 0 is d and t = 1 is 2d.
        expect_near(p, {d.x * (1 + t), d.y * (1 + t), d.z * (1 + t)});
        expect_near(v, d);
    }
}

TEST(CurvePoints, TheTangentIsTheDerivativeOfThePositionOnABend)
{
    const CurvePoints c = window({{0, 0, 0}, {100, 0, 0}, {150, 60, 10}, {150, 200, 0}});
    // The step for a central difference. The chosen t stay inside 0 to 1 by more than h, so
    // neither sample meets the clamped ends. Dividing by 0.002 magnifies float rounding, hence the
    // wide tolerance.
    const float h = 1e-3f;
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        D3DVECTOR a{}, b{}, p{}, v{}, unused{};
        ASSERT_TRUE(c.evaluate(t - h, a, unused));
        ASSERT_TRUE(c.evaluate(t + h, b, unused));
        ASSERT_TRUE(c.evaluate(t, p, v));
        expect_near(v, {(b.x - a.x) / (2 * h), (b.y - a.y) / (2 * h), (b.z - a.z) / (2 * h)}, 0.5f);
    }
}

TEST(CurvePoints, OutsideTheSegmentTheEndsAreGivenExactly)
{
    const CurvePoints c = window({{0, 0, 0}, {100, 0, 0}, {150, 60, 10}, {150, 200, 0}});
    D3DVECTOR p{}, v{};
    // Just past the end, the curve continued would give y of about 60 + 0.0001 * 100 = 60.01. The
    // exact comparison shows that the stored point is returned instead.
    ASSERT_TRUE(c.evaluate(1.0001f, p, v));
    EXPECT_EQ(p.x, 150.0f);
    EXPECT_EQ(p.y, 60.0f);
    EXPECT_EQ(v.x, c.tangents[2].x);
    EXPECT_EQ(v.y, c.tangents[2].y);
    ASSERT_TRUE(c.evaluate(-0.5f, p, v));
    EXPECT_EQ(p.x, 100.0f);
    EXPECT_EQ(v.x, c.tangents[1].x);
}

TEST(CurvePoints, EvaluationNeedsBothMiddlePointsAndWritesNothingWithout)
{
    for (int missing : {1, 2}) {
        CurvePoints c = window({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
        c.valid[missing] = 0;
        // Marker values that match no point of the window, so a write before the refusal would be
        // seen.
        D3DVECTOR p{7, 7, 7}, v{8, 8, 8};
        EXPECT_FALSE(c.evaluate(0.5f, p, v)) << missing;
        EXPECT_EQ(p.x, 7.0f);
        EXPECT_EQ(v.x, 8.0f);
    }
}

TEST(CurvePoints, AShiftMovesEveryPointDownAndEmptiesTheLast)
{
    CurvePoints c = window({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {30, 9, 0}});
    const CurvePoints before = c;
    c.shift();
    for (int i = 0; i < 3; ++i) {
        expect_near(c.points[i], before.points[i + 1]);
        expect_near(c.tangents[i], before.tangents[i + 1]);
        EXPECT_EQ(c.valid[i], 1);
    }
    EXPECT_EQ(c.valid[3], 0);
    expect_near(c.points[3], {0, 0, 0});
    expect_near(c.tangents[3], {0, 0, 0});
    // Without a valid point after it, point 2 takes the one-sided half.
    c.compute_tangent(2);
    // After the shift point 2 is (30, 9, 0) and point 1 is (20, 5, 0), so half the step is (5, 2,
    // 0).
    expect_near(c.tangents[2], {5, 2, 0});
    // Out of range changes nothing.
    const CurvePoints same = c;
    c.compute_tangent(4);
    c.compute_tangent(-1);
    EXPECT_EQ(std::memcmp(&same, &c, sizeof c), 0);
}

} // namespace
