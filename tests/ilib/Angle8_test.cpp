/*
 * Checks an angle kept in one byte, where 256 units make a whole turn, and two free functions that
 * turn the offset between two points into a direction code. The tests walk tables of cases or run
 * through all 256 bytes. Sines are compared with the standard library, so a wrong table entry
 * can't hide behind the lookup that reads it. The codes of direction8 start at negative y, while
 * to_direction8 starts at positive x, so the two numberings must not be mixed.
 */
#include "ilib/Angle8.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr float pi_f = 3.14159265f;
constexpr double pi_d = 3.14159265358979323846;

TEST(Angle8, ConversionsTruncateRoundAndWrap)
{
    struct Case
    {
        const char* what;
        Angle8 got;
        int byte;
    };
    const float unit = 2.0f * pi_f / 256.0f;
    // from_radians rounds to the nearest unit with halves away from zero: 2.5 units give 3, and
    // -2.5 give -3, stored as 253. set_degrees and from_turns drop the fraction instead: 1.4
    // degrees is 0.996 units and gives 0, and 0.999 turns is 255.7 units and gives 255. What falls
    // outside a byte wraps modulo 256, so 300 becomes 44, and direction 9, at 32 units each,
    // becomes 288 - 256 = 32.
    const Case cases[] = {
        {"from_radians pi", Angle8().from_radians(pi_f), 128},
        {"from_radians -1 unit", Angle8().from_radians(-pi_f / 128.0f), 255},
        {"from_radians 2.5 units", Angle8().from_radians(2.5f * 6.2831855f / 256.0f), 3},
        {"from_radians -2.5 units", Angle8().from_radians(-2.5f * 6.2831855f / 256.0f), 253},
        {"from_radians 2.4 units", Angle8().from_radians(2.4f * unit), 2},
        {"from_radians a whole turn", Angle8().from_radians(2.0f * pi_f), 0},
        {"set_degrees 359", Angle8().set_degrees(359.0f), 255},
        {"set_degrees 360", Angle8().set_degrees(360.0f), 0},
        {"set_degrees 90", Angle8().set_degrees(90.0f), 64},
        {"set_degrees 1.4", Angle8().set_degrees(1.4f), 0},
        {"set_degrees -90", Angle8().set_degrees(-90.0f), 192},
        {"from_turns 0.5", Angle8().from_turns(0.5f), 128},
        {"from_turns 0.999", Angle8().from_turns(0.999f), 255},
        {"from_turns 1.25", Angle8().from_turns(1.25f), 64},
        {"from_turns -0.25", Angle8().from_turns(-0.25f), 192},
        {"set_direction8 3", Angle8().set_direction8(3), 96},
        {"set_direction8 9", Angle8().set_direction8(9), 32},
        {"integer 300", Angle8(300), 44},
        {"integer -1", Angle8(-1), 255},
        {"negate 1", Angle8(1).negate(), 255},
        {"negate 0", Angle8(0).negate(), 0},
        {"add wraps", Angle8(200).add(Angle8(100)), 44},
        {"sub wraps", Angle8(10).sub(Angle8(20)), 246},
        {"add_assign -20", Angle8(10).add_assign(-20), 246},
        {"sub_assign -20", Angle8(250).sub_assign(-20), 14},
        {"from_vector +x", Angle8().from_vector(1.0f, 0.0f), 0},
        {"from_vector +y", Angle8().from_vector(0.0f, 1.0f), 64},
        {"from_vector -x", Angle8().from_vector(-1.0f, 0.0f), 128},
        {"from_vector -y", Angle8().from_vector(0.0f, -1.0f), 192},
        {"from_vector diagonal", Angle8().from_vector(3.0f, 3.0f), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.value(), c.byte);
    }
}

TEST(Angle8, BackToTurnsRadiansAndDegrees)
{
    EXPECT_FLOAT_EQ(Angle8(64).to_turns(), 0.25f);
    EXPECT_FLOAT_EQ(Angle8(128).to_radians(), pi_f);
    EXPECT_FLOAT_EQ(Angle8(255).to_degrees(), 358.59375f);
    EXPECT_FLOAT_EQ(Angle8(1).to_degrees(), 1.40625f);
    // The trip to radians and back must return each byte. It relies on from_radians rounding: a
    // product that lands a hair under a whole unit would come back one too low if it were cut off.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(Angle8().from_radians(Angle8(b).to_radians()).value(), b);
    }
}

TEST(Angle8, EachOctantOfTheByteGivesItsDirection)
{
    // The byte ranges that round to each of the 8 main directions.
    struct Range
    {
        int first, last, direction;
    };
    // Directions lie 32 units apart, and a byte halfway between two goes to the lower one: 16
    // gives 0 and 17 gives 1. Direction 0 takes both ends of the byte, 241 to 255 and 0 to 16,
    // which makes 32 values like the others.
    const Range ranges[] = {{0, 16, 0},    {17, 48, 1},   {49, 80, 2},
                            {81, 112, 3},  {113, 144, 4}, {145, 176, 5},
                            {177, 208, 6}, {209, 240, 7}, {241, 255, 0}};
    for (const Range& r : ranges) {
        for (int b = r.first; b <= r.last; ++b) {
            SCOPED_TRACE(b);
            EXPECT_EQ(Angle8(b).to_direction8(), r.direction);
        }
    }
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(Angle8().set_direction8(n).to_direction8(), n);
}

TEST(Angle8, DistanceAndMagnitudeAreTheShortWayRound)
{
    struct Case
    {
        int a, b, distance;
    };
    // The plain difference counts up to 128 and its complement beyond that: 250 - 10 = 240 becomes
    // 256 - 240 = 16. Half a turn, 128, is the largest result.
    const Case cases[] = {{10, 250, 16}, {250, 10, 16}, {0, 128, 128}, {0, 129, 127},
                          {5, 5, 0},     {0, 255, 1},   {64, 192, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
        EXPECT_EQ(Angle8(c.a).distance(Angle8(c.b)), c.distance);
    }
    EXPECT_EQ(Angle8(128).magnitude(), 128);
    EXPECT_EQ(Angle8(129).magnitude(), 127);
    EXPECT_EQ(Angle8(255).magnitude(), 1);
    EXPECT_EQ(Angle8(0).magnitude(), 0);
}

TEST(Angle8, ComparisonsAreOfTheUnsignedBytes)
{
    // Order follows the stored number, not the way round: 250 is greater than 10 although it lies
    // only 16 units below it on the circle.
    Angle8 small(10), big(250);
    EXPECT_TRUE(small.less(big));
    EXPECT_TRUE(big.greater(small));
    EXPECT_TRUE(big.not_less(big));
    EXPECT_TRUE(small.not_greater(small));
    EXPECT_FALSE(big.not_greater(small));
    EXPECT_TRUE(Angle8(266).equals(small));
    EXPECT_TRUE(small.not_equals(big));
}

TEST(Angle8, TurnTowardsStepsTheShortWayAndLandsOnTarget)
{
    struct Case
    {
        int from, to, step;
        std::vector<int> path; // the angle after each call; the last call arrives
    };
    // From 250 the short way to 10 is up through the wrap: 254, then 258 - 256 = 2, then 6 and 10.
    // With step 0 the call still reports arrival if the angle is already on target.
    const Case cases[] = {
        {250, 10, 4, {254, 2, 6, 10}}, {10, 250, 4, {6, 2, 254, 250}},
        {0, 128, 64, {64, 128}}, // half a turn away goes up
        {128, 0, 64, {64, 0}},   // and down from the other side
        {100, 103, 3, {103}},    // within one step: straight there
        {200, 200, 0, {200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " by " << c.step);
        Angle8 a(c.from);
        for (size_t i = 0; i < c.path.size(); ++i) {
            bool arrived = a.turn_towards(Angle8(c.to), static_cast<uint8_t>(c.step));
            EXPECT_EQ(a.value(), c.path[i]) << "call " << i;
            EXPECT_EQ(arrived, i + 1 == c.path.size()) << "call " << i;
        }
    }
}

TEST(Angle8, SineTableHoldsTheQuarterWave)
{
    const float* s = Angle8::sine_table();
    struct Entry
    {
        int i;
        float v;
    };
    const Entry pinned[] = {{0, 0.0f},          {1, 0.024541229f},  {16, 0.382683426f},
                            {32, 0.707106769f}, {48, 0.923879504f}, {63, 0.999698818f},
                            {64, 1.0f}};
    for (const Entry& e : pinned) {
        SCOPED_TRACE(e.i);
        EXPECT_EQ(s[e.i], e.v);
    }
    // The double sine is rounded to float once, so exact equality can be asked for. At i = 63 the
    // order check also reads s[64], so the table needs 65 entries.
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i], static_cast<float>(std::sin(i * 2.0 * pi_d / 256.0)));
        EXPECT_LT(s[i], s[i + 1]);
    }
}

TEST(Angle8, SineAndCosineFollowTheQuadrants)
{
    EXPECT_EQ(Angle8(64).sin(), 1.0f);
    EXPECT_EQ(Angle8(192).sin(), -1.0f);
    EXPECT_EQ(Angle8(0).cos(), 1.0f);
    EXPECT_EQ(Angle8(128).cos(), -1.0f);
    EXPECT_EQ(Angle8(0).sin(), 0.0f);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        Angle8 a(b);
        EXPECT_NEAR(a.sin(), std::sin(b * 2.0 * pi_d / 256.0), 1e-6);
        EXPECT_NEAR(a.cos(), std::cos(b * 2.0 * pi_d / 256.0), 1e-6);
        // Every quadrant reads the same table entries.
        EXPECT_EQ(a.cos(), Angle8(b + 64).sin());
        // At 0 and 128 the negation can yield minus zero, which still compares equal to zero.
        EXPECT_EQ(a.sin(), -Angle8(b + 128).sin());
    }
}

TEST(Angle8, FromTangentPicksTheNearestEntryTiesGoingLow)
{
    const float* t = Angle8::tangent_table();
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_EQ(t[8], 0.198912367f);
    EXPECT_EQ(t[16], 0.414213568f);
    EXPECT_EQ(t[31], 0.952079117f);
    EXPECT_EQ(t[32], 1.0f);
    // The 33 entries cover slopes from 0 to 1, an eighth of a turn, so k is both the table index
    // and the resulting byte. Only k below 32 has a next entry to measure a gap to.
    for (int k = 0; k <= 32; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Angle8().from_tangent(t[k]).value(), k);
        if (k < 32) {
            const float gap = t[k + 1] - t[k];
            EXPECT_EQ(Angle8().from_tangent(t[k] + gap * 0.25f).value(), k);
            EXPECT_EQ(Angle8().from_tangent(t[k] + gap * 0.75f).value(), k + 1);
            // A value exactly halfway (where the halves come out equal) goes low.
            float mid = (t[k] + t[k + 1]) / 2.0f;
            if (t[k + 1] - mid == mid - t[k]) {
                EXPECT_EQ(Angle8().from_tangent(mid).value(), k);
            }
        }
    }
    EXPECT_EQ(Angle8().from_tangent(-3.0f).value(), 0);
    EXPECT_EQ(Angle8().from_tangent(7.0f).value(), 32);
}

TEST(Direction8, CodesForEachOctantAndTies)
{
    struct Case
    {
        int x2, y2, code;
    };
    // Code 0 points to negative y, 2 to positive x, 4 to positive y and 6 to negative x, with the
    // diagonals between. A main direction wins once the longer side is at least twice the shorter:
    // (2,1) gives 2, but (3,2) gives 3. Equal points give 0.
    const Case cases[] = {
        {0, 0, 0},   {0, -5, 0}, {4, -4, 1},  {5, 0, 2}, {4, 4, 3},   {0, 5, 4},
        {-4, 4, 5},  {-5, 0, 6}, {-4, -4, 7}, {3, 1, 2}, {3, 2, 3},   {1, 2, 4},
        {-1, -1, 7}, {1, -2, 0}, {-1, 2, 4},  {2, 1, 2}, {-2, -1, 6}, {2, -1, 2},
        {5, -3, 1},  {-3, 5, 5}, {0, 1, 4},   {1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(0,0) to (" << c.x2 << "," << c.y2 << ")");
        EXPECT_EQ(direction8(0, 0, c.x2, c.y2), c.code);
        // Only the offset counts.
        EXPECT_EQ(direction8(100, -7, 100 + c.x2, -7 + c.y2), c.code);
    }
    // The true difference, 4294967295, doesn't fit in 32 bits. Wrapped, it would be -1 on both
    // axes and give the opposite code, 7.
    EXPECT_EQ(direction8(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), 3);
    EXPECT_EQ(direction8(INT32_MAX, 0, INT32_MIN, 0), 6);
}

TEST(Direction16, MainDirectionsLeanOnceTheSideIsAFifth)
{
    struct Case
    {
        int x2, y2, code;
    };
    // Codes 0 to 7 are the same headings as in direction8; 8 to 15 are the leaning ones, counted
    // the same way round from between 0 and 1. The lean begins when the shorter side reaches a
    // fifth of the longer: (10,1) stays 2, while (10,2) gives 10. Equal points give 8 here, not 0.
    const Case cases[] = {
        {0, 0, 8},   {0, -10, 0},  {1, -10, 0}, {2, -10, 8},  {-2, -10, 15}, {0, 10, 4},
        {2, 10, 11}, {-2, 10, 12}, {1, 10, 4},  {10, 0, 2},   {10, 1, 2},    {10, 2, 10},
        {10, 3, 10}, {10, -2, 9},  {-10, 0, 6}, {-10, 2, 13}, {-10, -2, 14}, {-10, 1, 6},
        {5, 4, 3},   {5, -4, 1},   {-5, 4, 5},  {-5, -4, 7},  {0, -1, 0},    {-1, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(0,0) to (" << c.x2 << "," << c.y2 << ")");
        EXPECT_EQ(direction16(0, 0, c.x2, c.y2), c.code);
        EXPECT_EQ(direction16(-40, 9, -40 + c.x2, 9 + c.y2), c.code);
    }
    EXPECT_EQ(direction16(INT32_MIN, 0, INT32_MAX, 1), 2);
}

} // namespace
