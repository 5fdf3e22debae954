// The widget base's motion curves, and the focus list's cycling.
#include "en2d/Widget2D.h"

#include "en/Input.h"

#include <gtest/gtest.h>

namespace {

// Steps widgets by fixed numbers of milliseconds and checks their rectangle, scale and flags on
// the way. A request such as move_to() or resize_to() either starts a motion or, with its
// immediate argument at 1, applies the result at once. update_by() then uses up any delay,
// advances the motion and drops its flag at the end. Resizing counts a width as x1 - x0, so 0 to
// 100 is 100 wide. The focus list test takes its keys from the global input and puts it back to
// rest.
Widget2D at(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    Widget2D w;
    w.rect = {x0, y0, x1, y1};
    return w;
}

TEST(Widget2DTest, MoveAdvancesByWholePixelsAndStopsOnTarget)
{
    Widget2D w = at(0, 0, 19, 9);
    // Speed counts along the path, about 111.8 pixels long. A step of 33 ms covers 3.3 of them,
    // about 2.95 in x and 1.48 in y, which gives the whole-pixel bounds below.
    w.move_to(100, 50, 100.0f, 0.0f, 0, 0);
    ASSERT_TRUE(w.moving);
    int frames = 0;
    int16_t last_x = 0, last_y = 0;
    while (w.moving && frames < 1000) {
        w.update_by(33);
        const int sx = w.rect.x0 - last_x, sy = w.rect.y0 - last_y;
        // The step that arrives is left out, since it may be cut short at the target.
        if (w.moving && (w.rect.x0 != 100 || w.rect.y0 != 50)) {
            EXPECT_GE(sx, 2);
            EXPECT_LE(sx, 3);
            EXPECT_GE(sy, 1);
            EXPECT_LE(sy, 2);
        }
        last_x = w.rect.x0;
        last_y = w.rect.y0;
        ++frames;
    }
    EXPECT_EQ(w.rect.x0, 100);
    EXPECT_EQ(w.rect.y0, 50);
    EXPECT_EQ(w.rect.x1, 119); // the size is kept
    EXPECT_EQ(w.rect.y1, 59);
    EXPECT_FALSE(w.moving);
}

TEST(Widget2DTest, DelayHoldsTheMoveAndOnlyTheRestCounts)
{
    Widget2D w = at(0, 0, 9, 9);
    w.move_to(100, 0, 1000.0f, 0.0f, 0, 500);
    for (int i = 0; i < 5; ++i)
        w.update_by(100);
    EXPECT_EQ(w.rect.x0, 0);
    EXPECT_EQ(w.move_delay, 0);
    w.update_by(100); // the delay is spent: 100 ms of motion
    EXPECT_EQ(w.rect.x0, 100);
    Widget2D v = at(0, 0, 9, 9);
    v.move_to(100, 0, 1000.0f, 0.0f, 0, 450);
    // 500 - 450 leaves 50 ms, at 1000 pixels a second 50 pixels.
    v.update_by(500); // 50 ms left over
    EXPECT_EQ(v.rect.x0, 50);
}

TEST(Widget2DTest, RequestsThatCannotMoveStopInstead)
{
    Widget2D w = at(0, 0, 9, 9);
    w.move_to(10, 10, -1.0f, 5.0f, 0, 0);
    EXPECT_FALSE(w.moving);
    w.move_to(10, 10, 0.0f, 0.0f, 0, 0);
    EXPECT_FALSE(w.moving);
    w.move_to(10, 10, 0.0f, 100.0f, 0, 0); // accelerates from rest
    EXPECT_TRUE(w.moving);
    // An immediate move needs no speed, and it also ends the one still running.
    w.move_to(30, 40, 0.0f, 0.0f, 1, 0);
    EXPECT_FALSE(w.moving);
    EXPECT_EQ(w.rect.x0, 30);
    EXPECT_EQ(w.rect.y1, 49);
}

TEST(Widget2DTest, ImmediateResizeKeepsItsAnchor)
{
    // The anchor names the point that stays put: 0 the bottom right corner, 1 the centre, 2 the
    // top left, 3 the top right.
    const struct
    {
        uint8_t anchor;
        WidgetRect out;
    } cases[] = {
        {0, {50, 50, 100, 100}},
        {1, {25, 25, 75, 75}},
        {2, {0, 0, 50, 50}},
        {3, {50, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        Widget2D w = at(0, 0, 100, 100);
        w.resize_to(50, 50, 0.0f, 0.0f, c.anchor, 1, 0);
        EXPECT_EQ(w.rect.x0, c.out.x0);
        EXPECT_EQ(w.rect.y0, c.out.y0);
        EXPECT_EQ(w.rect.x1, c.out.x1);
        EXPECT_EQ(w.rect.y1, c.out.y1);
    }
    Widget2D w = at(0, 0, 100, 100);
    w.resize_to(50, 50, 0.0f, 0.0f, 4, 1, 0);
    EXPECT_EQ(w.rect.x1, 100);
}

TEST(Widget2DTest, AnimatedResizeGrowsOutwardFromItsAnchor)
{
    Widget2D w = at(100, 100, 120, 110);
    w.resize_to(60, 30, 200.0f, 0.0f, 3, 0, 0);
    ASSERT_TRUE(w.resizing);
    for (int i = 0; i < 100 && w.resizing; ++i) {
        const WidgetRect before = w.rect;
        w.update_by(20);
        EXPECT_LE(w.rect.x0, before.x0);
        EXPECT_EQ(w.rect.x1, 120);
        EXPECT_EQ(w.rect.y0, 100);
        EXPECT_GE(w.rect.y1, before.y1);
    }
    EXPECT_EQ(w.rect.x1 - w.rect.x0, 60);
    EXPECT_EQ(w.rect.y1 - w.rect.y0, 30);
    EXPECT_FALSE(w.resizing);

    w.resize_to(10, 10, 100.0f, 0.0f, 1, 0, 0);
    EXPECT_TRUE(w.resizing);
    // A factor of 1 asks for no change of size, which stops the shrinking begun just before.
    w.resize_by(1.0f, 100.0f, 0.0f, 1, 0, 0);
    EXPECT_FALSE(w.resizing);
}

TEST(Widget2DTest, ScaleReachesItsTargetInTime)
{
    Widget2D w;
    // From 1 at a speed of 1 per second, nine steps of 100 ms give 1.9 and the tenth gives 2. One
    // more step must not overshoot.
    w.scale_to(2, 1.0f, 0.0f, 0, 0);
    for (int i = 0; i < 9; ++i)
        w.update_by(100);
    EXPECT_LT(w.scale, 2.0f);
    EXPECT_NEAR(w.scale, 1.9f, 1e-4f);
    w.update_by(100);
    EXPECT_FLOAT_EQ(w.scale, 2.0f);
    w.update_by(100);
    EXPECT_FALSE(w.scaling);
    EXPECT_FLOAT_EQ(w.scale, 2.0f);
}

struct Order
{
    int16_t order;
};

TEST(Widget2DTest, FocusListCyclesInOrderAndWraps)
{
    Order a{3}, b{1}, c{2};
    FocusList f;
    EXPECT_EQ(f.add(&a), 1);
    EXPECT_EQ(f.add(&b), 1);
    // An item already in the list is refused, so it cannot take two turns.
    EXPECT_EQ(f.add(&a), 0);
    EXPECT_EQ(f.step(), nullptr); // no key, no joystick
    EXPECT_EQ(f.add(&c), 1);
    input.ev_char = 9;
    input.ev_modifiers = 0;
    EXPECT_EQ(f.step(), &b); // forward from none: the first
    EXPECT_EQ(f.step(), &c);
    input.ev_modifiers = 1; // Shift+Tab
    EXPECT_EQ(f.step(), &b);
    EXPECT_EQ(f.step(), &a); // wraps to the last
    EXPECT_EQ(f.remove(&c), 1);
    EXPECT_EQ(f.remove(&c), 0);
    EXPECT_EQ(f.count, 2);
    // Twelve more make fourteen entries and force the array to grow. Their orders, 10 to 21, come
    // after 1 and 3, so they sit from index 2 on; the delete loop relies on that, as the first two
    // entries live on the stack.
    for (int i = 0; i < 12; ++i)
        f.add(new Order{int16_t(10 + i)});
    EXPECT_GE(f.capacity, 14);
    for (int i = 2; i < f.count; ++i)
        delete static_cast<Order*>(f.items[i]);
    input.ev_char = 0;
    input.ev_modifiers = 0;
}

TEST(Widget2DTest, EditWindowHasNoChildWindow)
{
    EditWindow e;
    e.set_rect(10, 20, 109, 39, nullptr);
    // The rectangle goes in with inclusive corners; right and bottom are stored one past them.
    EXPECT_EQ(e.right, 110);
    EXPECT_EQ(e.bottom, 40);
    e.open();
    EXPECT_EQ(e.open_flag, 1);
    EXPECT_EQ(e.hwnd, -1);
    e.close();
    EXPECT_EQ(e.open_flag, 0);
}

} // namespace
