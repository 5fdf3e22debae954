// The integer sliders: clamping, thumb geometry and the value of a point
// for the paged and fixed kinds along either axis, design scaling, and the
// press, track jump and drag of handle_mouse.
#include "en2d/IntSlider2D.h"

#include "en/Input.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

namespace {

int accept(IntSlider2D*, uint8_t)
{
    return 1;
}

class IntSlider2DTest : public testing::Test
{
protected:
    void SetUp() override { reset_input(); }
    void TearDown() override { reset_input(); }
    static void reset_input()
    {
        input.ev_mouse = false;
        input.buttons[0] = {};
        input.held[0] = false;
        input.x = input.y = 0;
    }
    static void press(int x, int y)
    {
        input.ev_mouse = true;
        input.ev_kind = input_left_press;
        input.buttons[0].press_x = x;
        input.buttons[0].press_y = y;
        input.buttons[0].click_count = 1;
        input.held[0] = true;
        input.x = x;
        input.y = y;
    }
};

TEST_F(IntSlider2DTest, PagedAndFixedThumbsMapValuesAndPoints)
{
    struct Case
    {
        bool fixed;
        int32_t min, max, page_or_length, value;
        int16_t a2;
        int start, end;
        int at_points[3][2]; // point, value
    };
    const Case cases[] = {
        // Values 0..7 with a page of 3 over 100 pixels.
        {false, 0, 9, 3, 7, 99, 70, 99, {{70, 7}, {-5, 0}, {200, 7}}},
        {false, 0, 9, 3, 0, 99, 0, 29, {{14, 1}, {15, 2}, {30, 3}}},
        // A 10 pixel thumb over 110: a track of 100; halves round up.
        {true, 0, 10, 10, 10, 109, 100, 109, {{54, 5}, {55, 6}, {0, 0}}},
        {true, 0, 10, 10, 5, 109, 50, 59, {{1000, 10}, {-1, 0}, {49, 5}}},
        // A page larger than the range: the value stays at min, the thumb covers all.
        {false, 0, 4, 10, 3, 99, 0, 99, {{50, 0}, {99, 0}, {0, 0}}},
        // Empty ranges: the whole rectangle, and every point is min.
        {false, 5, 3, 1, 5, 99, 0, 99, {{50, 5}, {0, 5}, {99, 5}}},
        {true, 4, 4, 10, 4, 99, 0, 99, {{50, 4}, {0, 4}, {99, 4}}},
        // A fixed thumb as long as the rectangle leaves no track.
        {true, 0, 10, 100, 3, 99, 0, 99, {{50, 0}, {0, 0}, {99, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.min << ".." << c.max << " " << c.page_or_length << " v" << c.value);
        HSlider2D h;
        VSlider2D v;
        for (IntSlider2D* s : {static_cast<IntSlider2D*>(&h), static_cast<IntSlider2D*>(&v)}) {
            const bool vert = s == &v;
            const int16_t x1 = vert ? 5 : c.a2, y1 = vert ? c.a2 : 5;
            if (c.fixed)
                s->create_fixed(0, 0, x1, y1, int16_t(c.page_or_length), accept, 0, 1, 1);
            else
                s->create_paged(0, 0, x1, y1, c.page_or_length, accept, 0, 1, 1);
            s->set_all(c.min, c.max, 0);
            s->set_value(c.value);
            EXPECT_EQ(s->thumb_start(), c.start);
            EXPECT_EQ(s->thumb_end(), c.end);
            for (const auto& pv : c.at_points)
                EXPECT_EQ(s->value_at(pv[0]), pv[1]) << "at " << pv[0];
        }
    }
}

TEST_F(IntSlider2DTest, SettersClampWithTheMinimumWinning)
{
    HSlider2D s;
    s.create_paged(0, 0, 99, 5, 3, accept, 0, 1, 1);
    s.set_all(0, 9, 50); // stored as given
    EXPECT_EQ(s.value, 50);
    EXPECT_EQ(s.last_start(), 7);
    EXPECT_EQ(s.set_value(50), 7);
    EXPECT_EQ(s.set_value(-4), 0);
    s.set_max(5);
    EXPECT_EQ(s.value, 0);
    s.set_value(3);
    s.set_min(4); // both bounds crossed: the minimum wins
    EXPECT_EQ(s.value, 4);
    s.set_all(5, 3, 9);
    EXPECT_TRUE(s.is_empty());
    EXPECT_EQ(s.last_start(), 5);
}

TEST_F(IntSlider2DTest, NotifyArmsAndHidingDisarms)
{
    HSlider2D s;
    EXPECT_EQ(s.notify(0), 0) << "not created";
    s.create_fixed(0, 0, 109, 5, 10, nullptr, 0, 1, 1);
    EXPECT_EQ(s.notify(0), 0);
    EXPECT_EQ(s.armed, 0);
    s.callback = [](IntSlider2D* sl, uint8_t what) { return int(what == 7 && sl->value == 3); };
    s.set_all(0, 10, 0);
    EXPECT_EQ(s.set_value_and_notify(3, 7), 1);
    EXPECT_EQ(s.armed, 1);
    s.shown = 0;
    EXPECT_EQ(s.notify(7), 0);
    EXPECT_EQ(s.armed, 0);
    s.close();
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.callback, nullptr);
}

TEST_F(IntSlider2DTest, PressesStartADragThatFollowsTheCursorUntilReleased)
{
    HSlider2D s;
    s.create_fixed(0, 0, 109, 9, 10, accept, 0, 1, 1);
    s.set_all(0, 10, 2);
    press(50, 5);
    EXPECT_EQ(s.handle_mouse(), 0) << "never notified";
    s.notify(0);
    press(50, 20); // outside
    EXPECT_EQ(s.handle_mouse(), 0);
    // A press on the track centres the thumb on it and starts the drag.
    press(75, 5);
    EXPECT_EQ(s.handle_mouse(), 1);
    EXPECT_EQ(s.value, 7);
    EXPECT_EQ(s.dragging, 1);
    EXPECT_EQ(s.grab_pos, 75);
    EXPECT_EQ(s.grab_thumb, 70);
    input.ev_mouse = false;
    EXPECT_EQ(s.handle_mouse(), 2) << "no movement, no change";
    input.x = 500; // beyond the rectangle: clamped
    EXPECT_EQ(s.handle_mouse(), 1);
    EXPECT_EQ(s.value, 10);
    EXPECT_EQ(s.previous_value, 7);
    input.held[0] = false;
    input.x = 45; // the release frame still applies the cursor
    EXPECT_EQ(s.handle_mouse(), 1);
    EXPECT_EQ(s.value, 4);
    EXPECT_EQ(s.dragging, 0);
    // A press on the thumb keeps the value; it still answers 1.
    press(44, 5);
    EXPECT_EQ(s.handle_mouse(), 1);
    EXPECT_EQ(s.value, 4);
    EXPECT_EQ(s.grab_thumb, 40);
}

TEST_F(IntSlider2DTest, AVerticalSliderInDesignSpaceScalesItsRectangleAndThumb)
{
    Recording2D rec(1); // 800 x 600: vertical factor 1.25
    VSlider2D s;
    s.create_fixed(0, 0, 10, 87, 8, accept, 1, 1, 1); // 110 pixels, thumb 10: track 100
    s.set_all(0, 10, 10);
    EXPECT_EQ(s.thumb_start(), 100);
    EXPECT_EQ(s.thumb_end(), 109);
    s.notify(0);
    press(5, 55);
    EXPECT_EQ(s.handle_mouse(), 1);
    EXPECT_EQ(s.value, 5);
}

} // namespace
