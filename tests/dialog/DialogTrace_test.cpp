// Traces: the pointer mapped into the value rectangle and the points kept
// at presses and releases.
#include "dialog/DialogTrace.h"

#include "DialogKindsFixture.h"
#include "en2d/DialogDesc.h"

#include <gtest/gtest.h>

namespace {

using namespace dialog_kinds;

// A coordinate becomes min + (pointer - edge) / size * (max - min), then is clamped. In the scaled
// case x is -10 + 0.75 * 20 = 5 and y is 100 + 0.25 * 200 = 150. An empty rectangle gives min,
// with no division by its size. For max below min, half way gives 0.5 and the result is max, so
// the upper clamp must come last.
TEST(DialogTraceTest, PointerMapsIntoTheRangeAndIsClamped)
{
    const struct
    {
        const char* what;
        int32_t x2, y2; // the rectangle runs from (200, 100)
        // Order is min x, min y, max x, max y.
        float range[4];
        int32_t px, py;
        float x, y;
    } cases[] = {
        {"half way", 300, 200, {0, 0, 1, 1}, 250, 150, 0.5f, 0.5f},
        {"right of it: clamped to max", 300, 200, {0, 0, 1, 1}, 350, 100, 1.0f, 0.0f},
        {"left of it: clamped to min", 300, 200, {0, 0, 1, 1}, 150, 90, 0.0f, 0.0f},
        {"a scaled range", 300, 200, {-10, 100, 10, 300}, 275, 125, 5.0f, 150.0f},
        {"no width or height: min", 200, 100, {3, 4, 9, 9}, 250, 150, 3.0f, 4.0f},
        {"max below min ends at max", 300, 200, {1, 1, 0, 0}, 250, 150, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogTrace t;
        place(t, 200, 100, c.x2, c.y2);
        t.set_range(c.range[0], c.range[1], c.range[2], c.range[3]);
        t.on_mouse_move(move(c.px, c.py, c.px, c.py));
        float x, y;
        t.get_point(x, y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
}

TEST(DialogTraceTest, PressAndReleaseKeepThePointPerButton)
{
    DialogTrace t;
    place(t, 200, 100, 300, 200);
    t.set_mouse_flag();
    t.on_mouse_move(move(220, 140, 220, 140));
    // Button 1 is used, so a point stored under the wrong button shows up when button 0 is read
    // below.
    t.on_mouse_down(down(220, 140, 1000, 1));
    t.on_mouse_up(up(220, 140, 1100, 1));
    float x, y;
    t.get_press_point(1, x, y);
    EXPECT_FLOAT_EQ(x, 0.2f);
    EXPECT_FLOAT_EQ(y, 0.4f);
    t.get_release_point(1, x, y);
    EXPECT_FLOAT_EQ(x, 0.2f);
    EXPECT_FLOAT_EQ(y, 0.4f);
    // x and y still hold 0.2 and 0.4 from the call before, so the zero sum shows that the getter
    // writes zeros for a button never pressed.
    t.get_press_point(0, x, y);
    EXPECT_FLOAT_EQ(x + y, 0.0f);
    t.get_release_point(3, x, y);
    EXPECT_FLOAT_EQ(x + y, 0.0f);
    // An index below the first button is accepted and gives zeros too.
    t.get_press_point(-1, x, y);
    EXPECT_FLOAT_EQ(x + y, 0.0f);
}

TEST(DialogTraceTest, CreateForbidsDraggingAndResetRestoresTheUnitRange)
{
    DialogDesc d;
    d.kind = DialogTrace::kind_trace;
    // The drag bits are set on purpose, so that create() has something to clear.
    d.flags |= 0x1E000;
    d.size = {100, 100};
    DialogTrace t;
    t.create(d, pack(0, 0), pack(640, 480));
    EXPECT_EQ(t.get_flags() & 0x1E000u, 0u);
    // Moves the range off 0..1 first; otherwise the reset would have nothing to restore.
    t.set_range(5, 5, 6, 6);
    t.reset();
    float a, b, c, e;
    t.get_range(a, b, c, e);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(e, 1.0f);
}

} // namespace
