// Progress bars: the bar laid out from value and limits in the bottom-left
// corner, the value taken back from presses and drags, descriptions.
#include "dialog/DialogProgressBar.h"

#include "DialogKindsFixture.h"
#include "en2d/DialogDesc.h"

#include <gtest/gtest.h>

namespace {

using namespace dialog_kinds;

// On each axis the bar's share is (value - min) / (max - min) of the object's size: 25 of 0 to 100
// over 200 pixels is 50. An axis whose limits are equal fills, which is why most rows expect the
// full height of 20.
TEST(DialogProgressTest, BarStandsInTheBottomLeftCornerSizedByTheValue)
{
    const struct
    {
        // Borders apply on the left and right only. With 4 and 4 the bar keeps a width of 8 even
        // at value 0.
        const char* what;
        int16_t bl, br;
        float value[2], limits[4];
        int32_t w, h; // the bar's size
        float vx;     // the value read back
    } cases[] = {
        {"a quarter", 0, 0, {25, 0}, {0, 0, 100, 0}, 50, 20, 25},
        {"above max is clamped and fills", 0, 0, {150, 0}, {0, 0, 100, 0}, 200, 20, 100},
        {"never narrower than the borders", 4, 4, {0, 0}, {0, 0, 100, 0}, 8, 20, 0},
        {"max below min fills", 0, 0, {30, 0}, {50, 0, 10, 0}, 200, 20, 50},
        {"both axes", 0, 0, {50, 5}, {0, 0, 100, 10}, 100, 10, 50},
        {"below min is clamped", 0, 0, {-40, 0}, {-20, 0, 20, 0}, 0, 20, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogProgress p;
        place(p, 100, 50, 300, 70, c.bl, 0, c.br, 0);
        p.set_all(c.value[0], c.value[1], c.limits[0], c.limits[1], c.limits[2], c.limits[3]);
        const DialogRect& b = p.get_bar().rect;
        EXPECT_EQ(b.x1, 100);
        EXPECT_EQ(b.y2, 70);
        EXPECT_EQ(b.x2 - b.x1, c.w);
        EXPECT_EQ(b.y2 - b.y1, c.h);
        float x, y;
        p.get_value(x, y);
        EXPECT_FLOAT_EQ(x, c.vx);
        float a, bb, mx, my;
        p.get_limits(a, bb, mx, my);
        // With limits 50 and 10 the maximum is raised to at least the minimum, so the value reads
        // back as 50 and the bar is full.
        EXPECT_GE(mx, a);
    }
}

// The object is 200 pixels wide with limits 0 to 100, so a press at x 200 is (200 - 100) / 200 *
// 100 = 50 and a drag to 220 gives 60. Beyond the right edge the bar stops at 300 and the value at
// 100.
TEST(DialogProgressTest, PressSetsTheValueAndDragsMoveItUpToTheEdge)
{
    DialogProgress p;
    place(p, 100, 50, 300, 70);
    p.set_mouse_flag();
    p.set_limits(0, 0, 100, 0);
    float x, y;
    press_at(p, 200, 60);
    p.get_value(x, y);
    EXPECT_FLOAT_EQ(x, 50.0f);
    EXPECT_EQ(p.get_bar().rect.x2, 200);
    p.on_mouse_move(move(200, 60, 220, 60, 1010));
    p.get_value(x, y);
    EXPECT_FLOAT_EQ(x, 60.0f);
    EXPECT_EQ(p.get_bar().rect.x2, 220);
    p.on_mouse_move(move(220, 60, 900, 60, 1020));
    p.get_value(x, y);
    EXPECT_FLOAT_EQ(x, 100.0f);
    p.on_mouse_move(move(900, 60, 950, 60, 1030));
    EXPECT_EQ(p.get_bar().rect.x2, 300);
    // Released: the pointer no longer changes the value.
    p.on_mouse_up(up(950, 60));
    // Position 150 would mean a value of 25 if the drag were still active.
    p.on_mouse_move(move(950, 60, 150, 60, 1200));
    p.get_value(x, y);
    EXPECT_FLOAT_EQ(x, 100.0f);
}

// Both x edges are 100, so there is no width to divide by when the value is read back from the
// bar.
TEST(DialogProgressTest, ZeroWidthGivesTheMinimumWhenThePointerSetsIt)
{
    DialogProgress p;
    place(p, 100, 50, 100, 70);
    p.set_mouse_flag();
    p.set_all(5, 0, 3, 0, 9, 0);
    p.value_from_bar();
    float x, y;
    p.get_value(x, y);
    EXPECT_FLOAT_EQ(x, 3.0f); // 0, then clamped into the limits
}

TEST(DialogProgressTest, CreateMakesAFixedObjectFromItsDescriptionAndGivesItBack)
{
    DialogDesc d;
    d.kind = DialogProgress::kind_progress;
    d.flags |= 0x1E000 | DialogObject::flag_mouse;
    d.size = {200, 20};
    // The second offset carries the value and the second border's right side the maximum, so the
    // bar is 40 / 80 of 200 pixels, which is 100.
    d.offset2 = {40, 0};
    d.border2 = {0, 0, 80, 0};
    DialogProgress p;
    p.create(d, pack(0, 0), pack(640, 480));
    EXPECT_EQ(p.get_flags() & 0x1E000u, 0u);
    EXPECT_EQ(p.get_bar().rect.x2 - p.get_bar().rect.x1, 100);
    // Description fields are whole numbers, so 20.7 comes back as 20 with its fraction cut off,
    // not rounded to 21.
    p.set_value(20.7f, 0);
    DialogDesc out;
    p.get_desc(out);
    EXPECT_EQ(out.offset2.x, 20);
    EXPECT_EQ(out.border2.right, 80);
    ASSERT_NE(out.extra, nullptr);
}

} // namespace
