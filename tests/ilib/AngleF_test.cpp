/*
 * Checks an angle kept as a float fraction of a turn, which the constructor, conversions and
 * arithmetic bring into the range from 0 up to but not including 1. Tables of cases drive the
 * wrapping, the rounding to eighths and the stepping towards a target. Wrapped results are
 * compared with a small tolerance, while stepping is compared exactly.
 */
#include "ilib/AngleF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float pi_f = 3.14159265f;

TEST(AngleF, EveryResultIsWrappedIntoOneTurn)
{
    struct Case
    {
        const char* what;
        AngleF got;
        float fraction;
    };
    // Floats just below 1 lie about 6e-8 apart, so -1e-9 + 1 rounds to 1.0 itself; that result has
    // to become 0 to stay in range.
    const Case cases[] = {
        {"construct 1.25", AngleF(1.25f), 0.25f},
        {"construct -0.25", AngleF(-0.25f), 0.75f},
        {"construct -1", AngleF(-1.0f), 0.0f},
        {"construct 3", AngleF(3.0f), 0.0f},
        {"a hair below zero is zero, not one", AngleF(-1e-9f), 0.0f},
        {"set_degrees -90", AngleF().set_degrees(-90.0f), 0.75f},
        {"set_degrees 360", AngleF().set_degrees(360.0f), 0.0f},
        {"set_degrees 450", AngleF().set_degrees(450.0f), 0.25f},
        {"set_radians pi", AngleF().set_radians(pi_f), 0.5f},
        {"set_radians -pi/2", AngleF().set_radians(-pi_f / 2.0f), 0.75f},
        {"negate 0.25", AngleF(0.25f).negate(), 0.75f},
        {"negate 0", AngleF(0.0f).negate(), 0.0f},
        {"add", AngleF(0.75f).add(AngleF(0.5f)), 0.25f},
        {"sub", AngleF(0.25f).sub(AngleF(0.5f)), 0.75f},
        {"add_assign", AngleF(0.75f).add_assign(AngleF(0.5f)), 0.25f},
        {"sub_assign", AngleF(0.25f).sub_assign(AngleF(0.5f)), 0.75f},
        {"from_vector +y", AngleF().from_vector(0.0f, 1.0f), 0.25f},
        {"from_vector -y", AngleF().from_vector(0.0f, -1.0f), 0.75f},
        {"from_vector -x", AngleF().from_vector(-1.0f, 0.0f), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.got.value(), c.fraction);
        // The tolerance of EXPECT_FLOAT_EQ would let a tiny negative value pass as 0, so the
        // bounds are checked separately and exactly.
        EXPECT_GE(c.got.value(), 0.0f);
        EXPECT_LT(c.got.value(), 1.0f);
    }
}

TEST(AngleF, DirectionsInEighths)
{
    struct Case
    {
        float fraction;
        int direction;
    };
    // Eighths are rounded with halves going up: 0.9375 * 8 = 7.5 becomes 8, which wraps to 0.
    // Angle8 sends such halves down instead.
    const Case cases[] = {{0.97f, 0}, {0.0f, 0}, {0.06f, 0}, {0.07f, 1},
                          {0.5f, 4},  {0.3f, 2}, {0.9f, 7},  {0.9375f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(AngleF(c.fraction).to_direction8(), c.direction);
    }
    for (int8_t n = 0; n < 8; ++n) {
        SCOPED_TRACE(int(n));
        AngleF a;
        a.set_direction8(n);
        EXPECT_EQ(a.value(), n * 0.125f);
        EXPECT_EQ(a.to_direction8(), n);
    }
    AngleF back;
    // Only 0 to 7 keep the value inside one turn, because the number is just multiplied by an
    // eighth: -1 * 0.125.
    back.set_direction8(-1);
    EXPECT_EQ(back.value(), -0.125f); // as given, not wrapped
}

TEST(AngleF, BackToRadiansDegreesSineAndCosine)
{
    EXPECT_FLOAT_EQ(AngleF(0.5f).to_radians(), pi_f);
    EXPECT_FLOAT_EQ(AngleF(0.75f).to_degrees(), 270.0f);
    // The float pi is not exact, so the cosine of a quarter turn may come out near zero rather
    // than at it.
    EXPECT_NEAR(AngleF(0.25f).sin(), 1.0f, 1e-6);
    EXPECT_NEAR(AngleF(0.25f).cos(), 0.0f, 1e-6);
    EXPECT_NEAR(AngleF(0.5f).cos(), -1.0f, 1e-6);
}

TEST(AngleF, DistanceMagnitudeAndComparisons)
{
    // 0.9 - 0.1 = 0.8 is more than half a turn, so the other way round, 1 - 0.8, counts.
    EXPECT_FLOAT_EQ(AngleF(0.1f).distance(AngleF(0.9f)), 0.2f);
    EXPECT_FLOAT_EQ(AngleF(0.9f).distance(AngleF(0.1f)), 0.2f);
    EXPECT_FLOAT_EQ(AngleF(0.0f).distance(AngleF(0.5f)), 0.5f);
    EXPECT_FLOAT_EQ(AngleF(0.75f).magnitude(), 0.25f);
    EXPECT_FLOAT_EQ(AngleF(0.5f).magnitude(), 0.5f);
    EXPECT_TRUE(AngleF(0.1f).less(AngleF(0.2f)));
    EXPECT_TRUE(AngleF(0.2f).greater(AngleF(0.1f)));
    EXPECT_TRUE(AngleF(0.2f).not_less(AngleF(0.2f)));
    EXPECT_TRUE(AngleF(0.2f).not_greater(AngleF(0.2f)));
    EXPECT_TRUE(AngleF(1.25f).equals(AngleF(0.25f)));
    EXPECT_TRUE(AngleF(0.1f).not_equals(AngleF(0.2f)));
}

TEST(AngleF, TurnTowardsStepsTheShortWayAndLandsOnTarget)
{
    struct Case
    {
        float from, to, step;
        // In the first row 0.9375 + 0.0625 makes a whole turn and must be stored as 0, from where
        // the steps go on to 0.125; the second row crosses zero downwards.
        std::vector<float> path; // after each call; the last call arrives
    };
    // Binary fractions keep every step exact.
    const Case cases[] = {
        {0.875f, 0.125f, 0.0625f, {0.9375f, 0.0f, 0.0625f, 0.125f}},
        {0.125f, 0.875f, 0.0625f, {0.0625f, 0.0f, 0.9375f, 0.875f}},
        {0.25f, 0.5f, 0.125f, {0.375f, 0.5f}},
        {0.5f, 0.25f, 0.125f, {0.375f, 0.25f}},
        {0.0f, 0.5f, 0.25f, {0.25f, 0.5f}}, // half a turn away goes up
        {0.3f, 0.3f, 0.0f, {0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " by " << c.step);
        AngleF a(c.from);
        for (size_t i = 0; i < c.path.size(); ++i) {
            bool arrived = a.turn_towards(AngleF(c.to), c.step);
            EXPECT_EQ(a.value(), c.path[i]) << "call " << i;
            EXPECT_EQ(arrived, i + 1 == c.path.size()) << "call " << i;
        }
    }
}

} // namespace
