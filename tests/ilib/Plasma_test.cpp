/*
 * Checks a grid of 16-bit heights: its storage, planar and bicubic sampling, slopes, random
 * generation and the operations on whole maps. Width and height count cells, so each row and
 * column has one point more, and the points lie row by row in one array. Most tests build a small
 * map from a formula through make and compare the results with values worked out by hand. A height
 * of 0 marks a point that generation may still fill, which is why generated and shifted heights
 * stay within 1 to 255.
 */
#include "ilib/Plasma.h"

#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A map whose heights follow f at every grid point.
template <typename F> void make(Plasma& p, int16_t w, int16_t h, F f)
{
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on
    // with the map as it is.
    ASSERT_TRUE(p.create(w, h, 0));
    for (int16_t y = 0; y <= h; ++y)
        for (int16_t x = 0; x <= w; ++x)
            p.set(x, y, static_cast<int16_t>(f(x, y)));
}

// Copies the whole grid, so that maps compare by content and not by pointer. It needs a map that
// has been created.
std::vector<int16_t> points(const Plasma& p)
{
    return std::vector<int16_t>(p.heights, p.heights + (p.width + 1) * (p.height + 1));
}

TEST(Plasma, CreateCopyAndFree)
{
    Plasma p;
    ASSERT_TRUE(p.create(4, 2, 7));
    // 4 x 2 cells have 5 x 3 = 15 points of two bytes each.
    EXPECT_EQ(mem.get_mem_size(p.heights), 15u * 2);
    EXPECT_EQ(points(p), std::vector<int16_t>(15, 7));
    p.set(4, 2, 99);
    // Point (4, 2) lies at index 2 * 5 + 4 = 14, the last one.
    EXPECT_EQ(p.heights[14], 99);

    Plasma c(p);
    EXPECT_NE(c.heights, p.heights);
    EXPECT_EQ(points(c), points(p));
    Plasma a;
    // The target already owns a smaller grid, so the assignment has to replace both the storage
    // and the size.
    a.create(1, 1, 3);
    a = p;
    EXPECT_EQ(a.width, 4);
    EXPECT_EQ(points(a), points(p));

    p.free();
    EXPECT_EQ(p.heights, nullptr);
    EXPECT_EQ(p.width, 0);
    EXPECT_FALSE(p.create(-1, 3, 0));
    EXPECT_EQ(p.heights, nullptr);
}

TEST(Plasma, PlanarSamples)
{
    // r = 10, t = 20, u = 40, v = 70 in cell (0, 0); a second cell to the right.
    Plasma p;
    const int16_t grid[2][3] = {{10, 20, 30}, {40, 70, 50}};
    make(p, 2, 1, [&](int x, int y) { return grid[y][x]; });
    struct Case
    {
        float x, y;
        int mode;
        float expected;
    };
    // The mode picks the diagonal that splits a cell into two planes. At the centre, mode 0 gives
    // the mean of t and u, (20 + 40) / 2 = 30, and mode 1 the mean of r and v, (10 + 70) / 2 = 40.
    // Points outside extend the plane of the nearest cell: x = -1 gives 10 - (20 - 10) = 0.
    // Another mode, here 2, gives 0.
    const Case cases[] = {
        {0, 0, 0, 10},       {0, 0, 1, 10},        {1, 0, 0, 20},    {1, 0, 1, 20},
        {0, 1, 0, 40},       {0, 1, 1, 40},        {1, 1, 0, 70},    {1, 1, 1, 70},
        {2, 1, 0, 50},       {2, 1, 1, 50},        {2, 0, 1, 30},    {0.5f, 0.5f, 0, 30},
        {0.5f, 0.5f, 1, 40}, {0.25f, 0, 0, 12.5f}, {0, 0.5f, 1, 25}, {0.75f, 0.5f, 0, 37.5f},
        {1.5f, 0.5f, 0, 50}, {-1, 0, 0, 0},        {3, 0, 0, 10},    {0.5f, 0.5f, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mode " << c.mode);
        EXPECT_FLOAT_EQ(p.sample(c.x, c.y, c.mode), c.expected);
    }
}

TEST(Plasma, BicubicReproducesPolynomials)
{
    // The slopes are exact for this surface, so the patch is too.
    auto f = [](double x, double y) { return x * x + x * y + 2 * y + 10; };
    auto fx = [](double x, double y) { return 2 * x + y; };
    auto fy = [](double x, double) { return x + 2; };
    Plasma p;
    make(p, 4, 3, [&](int x, int y) { return f(x, y); });
    // The points cover corners, borders and cell interiors. (2.0005, 1) is close enough to a
    // corner to take its height, 18 instead of 18.0025, which the tolerance of 0.01 allows.
    const float at[][2] = {{0, 0},       {2, 1},    {4, 3},       {1.25f, 0.5f}, {3.5f, 2.75f},
                           {0.1f, 2.9f}, {4, 1.5f}, {2.0005f, 1}, {0.5f, 0}};
    for (const auto& a : at) {
        SCOPED_TRACE(testing::Message() << a[0] << "," << a[1]);
        float dx = -1, dy = -1;
        float v = p.sample_bicubic(a[0], a[1], &dx, &dy);
        EXPECT_NEAR(v, f(a[0], a[1]), 0.01);
        EXPECT_NEAR(dx, fx(a[0], a[1]), 0.01);
        EXPECT_NEAR(dy, fy(a[0], a[1]), 0.01);
    }
    EXPECT_NEAR(p.sample_bicubic(1.25f, 0.5f), 13.1875, 1e-4);
}

TEST(Plasma, BicubicAtAndBetweenPointsOfRoughGrid)
{
    Plasma p;
    const int16_t grid[3][3] = {{0, 100, 0}, {50, 10, 80}, {5, 60, 20}};
    make(p, 2, 2, [&](int x, int y) { return grid[y][x]; });
    for (int y = 0; y <= 2; ++y) {
        for (int x = 0; x <= 2; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            float dx, dy;
            EXPECT_FLOAT_EQ(
                p.sample_bicubic(static_cast<float>(x), static_cast<float>(y), &dx, &dy),
                grid[y][x]);
            // Cells that meet at a point share its slopes, so matching them here is what lets the
            // patches join without a crease.
            EXPECT_FLOAT_EQ(dx, p.slope_x(x, y));
            EXPECT_FLOAT_EQ(dy, p.slope_y(x, y));
            // Within 0.001 of a corner the corner's own height.
            EXPECT_FLOAT_EQ(p.sample_bicubic(x + (x < 2 ? 0.0008f : -0.0008f),
                                             y + (y < 2 ? 0.0008f : -0.0008f)),
                            grid[y][x]);
        }
    }
    // Between points the patch runs continuously into its neighbour cell.
    float left = p.sample_bicubic(0.9999f, 0.5f);
    float right = p.sample_bicubic(1.0001f, 0.5f);
    // The samples are 0.0002 apart, so a difference of 0.2 would take a slope of 1000 or a jump at
    // the cell border.
    EXPECT_NEAR(left, right, 0.2);
    // Halfway along an edge the patch depends on that edge only.
    float mid = p.sample_bicubic(0.5f, 0);
    // At the middle of a cubic Hermite curve the end heights weigh 1/2 each and the end slopes 1/8
    // and -1/8. Here s0 = (4 * 100 - 0) / 2 = 200 and s1 = 0, which gives 50 + 25 = 75.
    float s0 = p.slope_x(0, 0), s1 = p.slope_x(1, 0);
    EXPECT_NEAR(mid, (0 + 100) / 2.0f + (s0 - s1) / 8.0f, 1e-3);
}

TEST(Plasma, SlopesAtEndsAndInside)
{
    Plasma p;
    // These are the squares of x, whose slope is 2x. A plain difference of two points would give 1
    // and 3 at the ends; only the three-point form gives 0 and 4.
    const int16_t row[3] = {0, 1, 4};
    make(p, 2, 1, [&](int x, int) { return row[x]; });
    EXPECT_FLOAT_EQ(p.slope_x(0, 0), 0);
    EXPECT_FLOAT_EQ(p.slope_x(1, 0), 2);
    EXPECT_FLOAT_EQ(p.slope_x(2, 0), 4);
    EXPECT_FLOAT_EQ(p.slope_y(1, 0), 0);
    Plasma q;
    make(q, 2, 2, [](int x, int y) { return x * y * 3; });
    // The mixed slope of 3xy is 3 everywhere, on the border as well as inside.
    EXPECT_FLOAT_EQ(q.slope_xy(1, 1), 3);
    EXPECT_FLOAT_EQ(q.slope_xy(0, 2), 3);
}

TEST(Plasma, SamplingStaysInsideTheGrid)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float at[][2] = {{-1e9f, -1e9f}, {1e9f, 1e9f},  {inf, -inf}, {nan, 0},
                           {0, nan},       {-0.5f, 3.5f}, {40000, 2}};
    // A one-cell map has too few points for the three-point slopes.
    for (int16_t w : {1, 2, 5}) {
        Plasma p;
        make(p, w, 1, [](int x, int y) { return 10 + x + 2 * y; });
        for (const auto& a : at) {
            SCOPED_TRACE(testing::Message() << w << ": " << a[0] << "," << a[1]);
            // The results are ignored on purpose: for far, infinite or NaN positions the calls
            // only have to return without reading outside the grid.
            p.sample(a[0], a[1], 0);
            p.sample(a[0], a[1], 1);
            float dx = 0, dy = 0;
            p.sample_bicubic(a[0], a[1], &dx, &dy);
        }
        EXPECT_FLOAT_EQ(p.sample(-1, 0, 0), 9) << "extrapolates from the border cell";
        EXPECT_NEAR(p.sample_bicubic(0.5f, 0.5f), 11.5f, 1e-4);
        // Positions off the grid take the slope of the border. With a single cell in a direction
        // that is the difference of its two points.
        EXPECT_FLOAT_EQ(p.slope_x(-3, -3), 1);
        EXPECT_FLOAT_EQ(p.slope_y(99, 99), 2);
    }
    Plasma empty;
    EXPECT_EQ(empty.sample(1, 1, 0), 0);
    EXPECT_EQ(empty.sample_bicubic(1, 1), 0);
    Plasma line;
    // Height 0 still makes a row of four points, but without a cell to interpolate in, sampling
    // gives 0 and not the stored 5.
    line.create(3, 0, 5);
    EXPECT_EQ(line.sample(1, 0, 0), 0) << "no cells";
}

TEST(Plasma, GenerationIsDeterministicAndInRange)
{
    struct Size
    {
        int16_t w, h;
    };
    for (int mode : {0, 1}) {
        // The sizes mix squares, uneven sides, lengths that are no power of two and a map one cell
        // wide, since halving does not come out even for all of them.
        for (Size s : {Size{16, 16}, Size{17, 9}, Size{5, 5}, Size{1, 12}, Size{64, 32}}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " " << s.w << "x" << s.h);
            Plasma a, b, c;
            a.create(s.w, s.h, 0);
            b.create(s.w, s.h, 0);
            c.create(s.w, s.h, 0);
            a.fill(mode, 20, 1234);
            b.fill(mode, 20, 1234);
            c.fill(mode, 20, 99);
            EXPECT_EQ(points(a), points(b));
            // This leaves out the 1 x 12 map; the larger ones must change with the seed.
            if (s.w * s.h > 16) {
                EXPECT_NE(points(a), points(c));
            }
            for (int16_t v : points(a))
                ASSERT_TRUE(v >= 1 && v <= 255) << v;
        }
    }
}

TEST(Plasma, CornersComeFromTheSeededSequence)
{
    Plasma p;
    p.create(1, 1, 0);
    p.fill(0, 5, 777);
    EXPECT_EQ(p.roughness, 40);
    Misc m;
    m.set_seed(777);
    int16_t want[4];
    // The corners take the first four draws, going around the border from (0, 0). A draw of 20000
    // becomes 78, then 78 * 255 / 128 = 155, and finally 156; adding 1 keeps a corner from being
    // 0.
    for (int16_t& v : want)
        v = static_cast<int16_t>((m.random15() / 256) * 255 / 128 + 1);
    EXPECT_EQ(p.get(0, 0), want[0]);
    EXPECT_EQ(p.get(1, 0), want[1]);
    EXPECT_EQ(p.get(1, 1), want[2]);
    EXPECT_EQ(p.get(0, 1), want[3]);
}

TEST(Plasma, FillUnsetKeepsWhatIsSet)
{
    Plasma p;
    p.create(8, 8, 0);
    p.set(0, 0, 11);
    p.set(8, 0, 22);
    p.set(8, 8, 33);
    p.set(0, 8, 44);
    p.set(4, 4, 200);
    // A lone point off the coarse midpoints must survive too, at whatever step the subdivision
    // reaches it.
    p.set(3, 5, 7);
    p.fill_unset(1, 10, 5);
    EXPECT_EQ(p.get(0, 0), 11);
    EXPECT_EQ(p.get(8, 8), 33);
    EXPECT_EQ(p.get(4, 4), 200);
    EXPECT_EQ(p.get(3, 5), 7);
    for (int16_t v : points(p))
        ASSERT_TRUE(v >= 1 && v <= 255);
    // With no roughness every midpoint is the rounded mean of its ends.
    Plasma flat;
    flat.create(2, 2, 0);
    flat.set(0, 0, 10);
    flat.set(2, 0, 20);
    flat.set(2, 2, 30);
    flat.set(0, 2, 41);
    flat.fill_unset(0, 0, 1);
    EXPECT_EQ(flat.get(1, 0), 15);
    EXPECT_EQ(flat.get(2, 1), 25);
    // (30 + 41 + 1) >> 1 = 36, so halves round up.
    EXPECT_EQ(flat.get(1, 2), 36);
    EXPECT_EQ(flat.get(0, 1), 26);
    // The centre is the mean of the four edge midpoints, 104 >> 2 = 26, so these must be set
    // first. The corners would give 103 >> 2 = 25.
    EXPECT_EQ(flat.get(1, 1), (15 + 25 + 36 + 26 + 2) >> 2);
}

TEST(Plasma, AddHistogramAndStretch)
{
    Plasma p;
    make(p, 2, 2, [](int x, int y) { return 100 + 50 * x + 10 * y; });
    p.add(120);
    EXPECT_EQ(p.get(0, 0), 220);
    // 200 + 120 = 320 is held at 255.
    EXPECT_EQ(p.get(2, 0), 255);
    p.add(-1000);
    // The lower limit is 1, because 0 would turn the points into unset ones.
    EXPECT_EQ(points(p), std::vector<int16_t>(9, 1));

    make(p, 2, 2, [](int x, int) { return 10 * x; });
    const int32_t thresholds[3] = {5, 10, 20};
    int32_t counters[3] = {9, 9, 9};
    // The result counts all nine points, although the three of height 0 lie below the first
    // threshold and enter no counter. The counters start at 9 to show that they are cleared first.
    EXPECT_EQ(p.histogram(3, thresholds, counters), 9);
    EXPECT_EQ(counters[0], 0);
    EXPECT_EQ(counters[1], 3);
    EXPECT_EQ(counters[2], 3);

    struct Case
    {
        float factor;
        int16_t expected;
    };
    // Centre 60 in the band [50, 100]: 50 - f (50 - 60), or 100 + f (100 - 60).
    const Case cases[] = {{0.5f, 55}, {2, 70}, {8, 70}, {-0.5f, 80}, {-2, 80}, {-100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // The stretch changes the map in place, so each case starts from a fresh one.
        make(p, 2, 2, [](int x, int y) { return x == 1 && y == 1 ? 60 : 75; });
        p.stretch_band(50, 100, c.factor);
        EXPECT_EQ(p.get(1, 1), c.expected);
        EXPECT_EQ(p.get(0, 0), 75) << "border points stay";
    }
    make(p, 2, 2, [](int x, int y) { return x == 1 && y == 1 ? 60 : 120; });
    p.stretch_band(50, 100, 2);
    EXPECT_EQ(p.get(1, 1), 60) << "a neighbour outside the band";
}

} // namespace
