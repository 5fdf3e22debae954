// Charts and graphs: stacked bars, the column graph, the line graph and the
// pie, checked against their formulas and on the recording 2D layer.
#include "dialog/DialogBarChart.h"
#include "dialog/DialogBarGraph.h"
#include "dialog/DialogLineGraph.h"
#include "dialog/DialogPieChart.h"

#include "DialogKindsFixture.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace dialog_kinds;

// A drawn cell: x2 and y2 exclusive (a quad's vertices lie half a pixel
// outside its pixels), and its colour as the layer holds it.
struct Quad
{
    float x1, y1, x2, y2;
    uint32_t colour;
};

// Every quad (four vertices a piece) of every layer, in drawing order from
// layer 10 down.
std::vector<Quad> quads(const Recording2D& rec)
{
    std::vector<Quad> out;
    // The chart tests index into the result by position, so the layer order and the order within a
    // layer must both stay as drawn.
    for (int l = View2D::layer_count; l >= 1; --l) {
        const auto v = rec.vertices(l);
        // Testing i + 3 rather than subtracting from the unsigned size keeps an empty layer from
        // wrapping around, and it drops a trailing group of fewer than four vertices.
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            // The box is the minimum and maximum over the four vertices, so it comes out the same
            // whichever corner a quad starts from.
            float x1 = v[i].x, y1 = v[i].y, x2 = v[i].x, y2 = v[i].y;
            for (size_t k = i; k < i + 4; ++k) {
                x1 = std::min(x1, v[k].x);
                y1 = std::min(y1, v[k].y);
                x2 = std::max(x2, v[k].x);
                y2 = std::max(y2, v[k].y);
            }
            // Adding half a pixel gives whole pixel edges: vertices at 99.5 and 104.5 become x1 =
            // 100 and x2 = 105. The colour comes from the first vertex alone.
            out.push_back({x1 + 0.5f, y1 + 0.5f, x2 + 0.5f, y2 + 0.5f, v[i].colour});
        }
    }
    return out;
}

// Entries 10, 0, -5, 30 in four colours on an inner width of 100.
template <class Chart> void fill(Chart& c, float full_scale)
{
    // The count goes first because it sizes the entries that the loop then fills.
    c.set_entry_count(4);
    // Only 10 and 30 are positive, so the total is 40 and the running total has two steps, 10 and
    // 40. The 0 and the -5 must neither add a segment nor reduce the total.
    const float values[] = {10, 0, -5, 30};
    // The red values are 10, 20, 30 and 40, so the two visible segments differ in colour and a cap
    // can be matched to its neighbour.
    for (uint32_t i = 0; i < 4; ++i)
        c.set_entry_rgba(i, uint8_t(10 * (i + 1)), 0, 0, 255, values[i]);
    c.set_full_scale(full_scale);
}

TEST(DialogBarChartTest, HorizontalSegmentsFollowTheRunningTotal)
{
    const struct
    {
        // With 0 the scale is the positive total: 10 / 40 and 40 / 40 of 100 pixels give 25 and
        // 100. With 80 the ends are 12.5, expected as 12, and 50, so the bar stops halfway.
        float full_scale;
        int ends[2];
    } cases[] = {{0, {25, 100}}, {80, {12, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full_scale);
        // A new recording for each case keeps the vertices of the previous one out of the quad
        // count.
        Recording2D rec;
        ASSERT_EQ(rec.started, 1);
        DialogBarChartH chart;
        // x1 100, border 5 and 7: xa = 105, xb = 205.
        place(chart, 100, 50, 212, 70, 5, 2, 7, 3);
        fill(chart, c.full_scale);
        chart.draw();
        // Each part gives three quads, one per row, so the parts begin at indices 0, 3, 6 and 9.
        const auto q = quads(rec);
        // Left cap (3), two segments (3 each), right cap (3).
        ASSERT_EQ(q.size(), 12u);
        const int xa = 105;
        EXPECT_FLOAT_EQ(q[0].x1, 100.0f);
        EXPECT_FLOAT_EQ(q[0].x2, float(xa));
        EXPECT_FLOAT_EQ(q[3].x1, float(xa));
        EXPECT_FLOAT_EQ(q[3].x2, float(xa + c.ends[0]));
        EXPECT_FLOAT_EQ(q[6].x1, float(xa + c.ends[0]));
        EXPECT_FLOAT_EQ(q[6].x2, float(xa + c.ends[1]));
        // The right cap, R wide, follows the last segment.
        EXPECT_FLOAT_EQ(q[9].x1, float(xa + c.ends[1]));
        EXPECT_FLOAT_EQ(q[9].x2, float(xa + c.ends[1] + 7));
        // Caps in the colours of the first and last positive entries.
        EXPECT_EQ(q[0].colour, q[3].colour);
        EXPECT_EQ(q[9].colour, q[6].colour);
        EXPECT_NE(q[3].colour, q[6].colour);
        // Rows: top strip, middle, bottom strip.
        EXPECT_FLOAT_EQ(q[3].y1, 50.0f);
        // The middle row begins below the top border of 2: 50 + 2 = 52.
        EXPECT_FLOAT_EQ(q[4].y1, 52.0f);
        EXPECT_FLOAT_EQ(q[5].y2, 70.0f);
    }
}

TEST(DialogBarChartTest, VerticalSegmentsGrowUpward)
{
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    DialogBarChartV chart;
    // y2 170, border bottom 10, top 10: yb = 160, ya = 60.
    place(chart, 100, 50, 120, 170, 2, 10, 2, 10);
    fill(chart, 0);
    chart.draw();
    const auto q = quads(rec);
    // Here each group of three is one step upward: bottom cap, first segment, second segment, top
    // cap.
    ASSERT_EQ(q.size(), 12u);
    EXPECT_FLOAT_EQ(q[0].y1, 160.0f); // bottom cap
    EXPECT_FLOAT_EQ(q[3].y1, 135.0f); // 160 - 100 * 10 / 40
    EXPECT_FLOAT_EQ(q[3].y2, 160.0f);
    // The second segment ends at the full total: 160 - 100 * 40 / 40 = 60, which is the inner top
    // edge.
    EXPECT_FLOAT_EQ(q[6].y1, 60.0f);
    EXPECT_FLOAT_EQ(q[9].y1, 50.0f); // top cap, T high, above the last
    EXPECT_FLOAT_EQ(q[9].y2, 60.0f);
}

TEST(DialogBarChartTest, NothingPositiveDrawsOnlyTheObjectAndCountsKeepOrZero)
{
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    DialogBarChartH chart;
    place(chart, 0, 0, 100, 10);
    chart.set_entry_count(2);
    // A 0 and a -3 leave a positive total of 0, so the draw has no segments to share the width
    // between and must not draw caps either.
    chart.set_entry(0, 0xFF0000FF, 0);
    chart.set_entry(1, 0xFF0000FF, -3);
    chart.set_entry(7, 0xFF0000FF, 5); // beyond the count: ignored
    chart.draw();
    EXPECT_EQ(rec.total_vertices(), 0);
    chart.set_entry(1, 0xFF00FF00, 4);
    // Setting the count it already has leaves the entries alone, while the change to 3 below
    // clears all of them, including the two that existed before.
    chart.set_entry_count(2);
    EXPECT_FLOAT_EQ(chart.entries[1].value, 4.0f);
    chart.set_entry_count(3);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(chart.entries[i].colour, 0u);
        EXPECT_EQ(chart.entries[i].value, 0.0f);
    }
    chart.set_entry_count(0);
    EXPECT_EQ(chart.entries, nullptr);
}

TEST(DialogBarChartTest, FrameSetPiecesAreHeldWhileTheChartUsesThem)
{
    // The name tables must be set up before anything is interned or added, and they are freed only
    // after the chart has let go of its pieces.
    dialog_res_sets.init();
    ASSERT_TRUE(dialog_res_sets.bitmaps.add_entry(dialog_res_sets.intern("bar_5"),
                                                  dialog_res_sets.intern("BARS"), 0, 0, 8, 8));
    BitmapInfo2* centre = nullptr;
    // Piece names count from 1 and the array from 0, so "bar_5" is found again as pieces[4].
    ASSERT_TRUE(dialog_res_sets.find_bitmap("bar_5", 1, centre));
    {
        // The inner scope ends the chart's life before the user count is read again, so the count
        // can be seen to fall back to 0 while the table still exists.
        DialogBarChartH chart;
        chart.set_frame_name("bar", true);
        EXPECT_EQ(chart.pieces[4], centre);
        EXPECT_EQ(chart.pieces[0], nullptr); // "bar_1" is not in the table
        // The test's own lookup above does not count as a user; only the chart does.
        EXPECT_EQ(centre->users, 1);
        const char* n = nullptr;
        chart.get_frame_name(n);
        EXPECT_STREQ(n, "bar");
        // No name: the pieces stay.
        chart.set_frame_name(nullptr, true);
        EXPECT_EQ(chart.pieces[4], centre);
    }
    EXPECT_EQ(centre->users, 0);
    dialog_res_sets.free();
}

TEST(DialogBarGraphTest, ColumnsStandOnTheZeroLine)
{
    dialog_res_sets.init();
    DialogBarGraph g;
    DialogDesc d;
    d.kind = DialogBarGraph::kind_bar_graph;
    d.size = {100, 50};
    DialogDescExtra& x = d.make_extra();
    x.ex_names[4][0] = dialog_res_sets.intern("up");
    x.ex_names[4][1] = dialog_res_sets.intern("down");
    x.ex_borders[0] = {1, 2, 3, 4};
    x.ex_borders[1] = {1, 5, 3, 6};
    g.create(d, pack(100, 100), pack(640, 480)); // rect 100, 100, 200, 150
    // One value of each sign gives one column from each set. Reading starts at element 1 and
    // wraps, so the 3 becomes the first column.
    const float values[] = {-1, 3};
    g.set_values(values, 2, 1); // ring: elements 1, 0
    ASSERT_EQ(g.value_count, 2u);
    EXPECT_FLOAT_EQ(g.values[0], 3.0f);
    EXPECT_FLOAT_EQ(g.values[1], -1.0f);
    float lo, hi;
    g.range(lo, hi);
    EXPECT_FLOAT_EQ(lo, -1.0f);
    EXPECT_FLOAT_EQ(hi, 3.0f);
    // Zero line at 150 - 12; step 51.
    const DialogImage& up = g.bars[0]->pieces[4];
    EXPECT_STREQ(g.bars[0]->name(), "up");
    EXPECT_EQ(up.x1, 100 + 1);
    EXPECT_EQ(up.x2, 149 - 3);
    EXPECT_EQ(up.y1, 100); // top(3) = y1; the frame reaches 2 above it
    EXPECT_EQ(up.y2, 138);
    const DialogImage& down = g.bars[1]->pieces[4];
    EXPECT_STREQ(g.bars[1]->name(), "down");
    EXPECT_EQ(down.x1, 151 + 1);
    EXPECT_EQ(down.x2, 200 - 3);
    EXPECT_EQ(down.y1, 138);
    EXPECT_EQ(down.y2, 150);

    // The names and borders given to create must come back out through a fresh description.
    DialogDesc out;
    g.get_desc(out);
    ASSERT_NE(out.extra, nullptr);
    EXPECT_STREQ(out.extra->ex_names[4][1], "down");
    EXPECT_EQ(out.extra->ex_borders[1].bottom, 6);

    // Limits fix the scale to at least -10 .. 10; values beyond widen it.
    g.set_limits(-10, 10);
    g.range(lo, hi);
    EXPECT_FLOAT_EQ(lo, -10.0f);
    EXPECT_FLOAT_EQ(hi, 10.0f);
    const float big[] = {25, 1, 2, 3};
    // Starting at element 2 of 4, the values are read as 2, 3, 25, 1.
    g.set_values(big, 4, 2);
    EXPECT_FLOAT_EQ(g.values[0], 2.0f);
    EXPECT_FLOAT_EQ(g.values[2], 25.0f);
    g.range(lo, hi);
    EXPECT_FLOAT_EQ(hi, 25.0f);
    g.reset();
    EXPECT_EQ(g.value_count, 0u);
    EXPECT_EQ(g.bars, nullptr);
    EXPECT_STREQ(g.positive_set, "up"); // names and borders stay
    dialog_res_sets.free();
}

TEST(DialogBarGraphTest, AllZeroIsAZeroHeightSpanAndASignWithoutASetDrawsNothing)
{
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    dialog_res_sets.init();
    DialogBarGraph g;
    place(g, 100, 100, 200, 150);
    // Only the positive set gets a name, so negative values later have no frame to draw with.
    g.positive_set = dialog_res_sets.intern("up");
    const float zeros[] = {0, 0};
    g.set_values(zeros, 2, 0);
    float lo, hi;
    g.range(lo, hi);
    // With only zeros the range is 0 to 1 instead of 0 to 0, which keeps the scale from dividing
    // by zero. The column then has its top and bottom both at 150.
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(hi, 1.0f);
    EXPECT_EQ(g.bars[0]->pieces[4].y1, 150);
    EXPECT_EQ(g.bars[0]->pieces[4].y2, 150);
    const float neg[] = {-2, -1};
    g.set_values(neg, 2, 0);
    g.draw();
    EXPECT_EQ(rec.total_vertices(), 0);
    dialog_res_sets.free();
}

TEST(DialogLineGraphTest, RangeAndPointsFollowTheValues)
{
    const struct
    {
        const char* what;
        std::vector<float> values;
        // low and high are the limits handed to the graph; lo and hi are the range expected back.
        float low, high;
        // The top is at least lo + 1 and at least lo plus a hundredth of it: 5 gives 6, and 1000
        // gives 1010 although the largest value is 1004. When all values are negative the top is a
        // tiny positive number, not the largest value.
        float lo, hi;
    } cases[] = {
        {"flat: hi = lo + 1",
         {5, 5, 5},
         DialogLineGraph::default_low,
         DialogLineGraph::default_high,
         5,
         6},
        {"large values keep a hundredth of headroom",
         {1000, 1004, 1002},
         DialogLineGraph::default_low,
         DialogLineGraph::default_high,
         1000,
         1010},
        {"all negative",
         {-4, -2, -3},
         DialogLineGraph::default_low,
         DialogLineGraph::default_high,
         -4,
         1.1754944e-38f},
        {"limits", {10, 20, 30}, 0, 100, 0, 100},
        {"a value beyond the limits widens them", {10, 150, 30}, 0, 100, 0, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogLineGraph g;
        place(g, 100, 100, 300, 200);
        g.set_data(c.values.data(), uint32_t(c.values.size()), 0, uint32_t(c.values.size()));
        g.set_limits(c.low, c.high);
        float lo, hi;
        g.range(lo, hi);
        EXPECT_FLOAT_EQ(lo, c.lo);
        EXPECT_FLOAT_EQ(hi, c.hi);
        // layout writes one x and one y per value, so both arrays need the full value count.
        std::vector<float> xs(c.values.size()), ys(c.values.size());
        g.layout(xs.data(), ys.data());
        EXPECT_FLOAT_EQ(xs.front(), 100.0f);
        EXPECT_FLOAT_EQ(xs.back(), 300.0f);
        // Larger values lie higher, at smaller y. In the flat case (6 - 5) / 1 * 100 + 100 = 200,
        // the bottom edge; with limits 0 to 100 a value of 10 lies at 190.
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_FLOAT_EQ(ys[i], (hi - c.values[i]) / (hi - lo) * 100.0f + 100.0f);
    }
}

TEST(DialogLineGraphTest, RingDataAndTooFewValues)
{
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    DialogLineGraph g;
    place(g, 100, 100, 300, 200);
    const float ring[] = {0, 1, 2, 3, 4};
    // Three values from element 4 of a ring of 5 wrap after the first: elements 4, 0, 1.
    g.set_data(ring, 3, 4, 5);
    ASSERT_EQ(g.value_count, 3u);
    EXPECT_FLOAT_EQ(g.values[0], 4.0f);
    EXPECT_FLOAT_EQ(g.values[1], 0.0f);
    EXPECT_FLOAT_EQ(g.values[2], 1.0f);
    g.draw();
    EXPECT_GT(rec.total_vertices(), 0);
    // The recording adds up over draws, so an unchanged total after the next draw means that two
    // values drew nothing.
    const int drawn = rec.total_vertices();
    g.set_data(ring, 2, 0, 5);
    g.draw();
    EXPECT_EQ(rec.total_vertices(), drawn);
    // No ring to read: the values stay at 0 instead of a division by zero.
    g.set_data(ring, 4, 1, 0);
    ASSERT_EQ(g.value_count, 4u);
    EXPECT_FLOAT_EQ(g.values[3], 0.0f);
    g.reset();
    EXPECT_EQ(g.values, nullptr);
    EXPECT_EQ(g.line_colour, 0xFF000000u);
}

TEST(DialogPieChartTest, SlicesFollowOneAnotherFromStraightDown)
{
    const float pi = 3.14159265f;
    const struct
    {
        const char* what;
        std::vector<float> values;
        float full_scale;
        // Slices start at 1.5 pi and each adds its share of 2 pi. For 1, 1, 2 the shares are 0.5,
        // 0.5 and 1, giving ends at 2, 2.5 and 3.5. With the total raised to 4, two slices of 1
        // stop at 2.5 and leave half the circle open.
        std::vector<float> ends; // in units of pi
    } cases[] = {
        {"1, 1, 2", {1, 1, 2}, 0, {2, 2.5f, 3.5f}},
        {"a raised total leaves a gap", {1, 1}, 4, {2, 2.5f}},
        {"zero and negative take no part", {0, -3, 5}, 0, {3.5f}},
        {"all zero: nothing", {0, 0}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recording2D rec;
        ASSERT_EQ(rec.started, 1);
        DialogPieChart p;
        place(p, 100, 100, 200, 200);
        p.set_slice_count(uint32_t(c.values.size()));
        for (uint32_t i = 0; i < c.values.size(); ++i)
            p.set_slice(i, 0xFF00FF00, c.values[i]);
        p.set_full_scale(c.full_scale);
        // Room for every slice, though angles may fill fewer.
        std::vector<float> ends(c.values.size());
        // The ends are packed and the return value is their number: for 0, -3, 5 it is 1, and
        // ends[0] belongs to the third slice.
        const uint32_t n = p.angles(ends.data());
        ASSERT_EQ(n, c.ends.size());
        for (uint32_t i = 0; i < n; ++i)
            EXPECT_NEAR(ends[i], c.ends[i] * pi, 1e-5f);
        p.draw();
        // Something is drawn exactly when at least one slice takes part.
        EXPECT_EQ(rec.total_vertices() > 0, n > 0);
    }
}

} // namespace
