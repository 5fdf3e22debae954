// The scroll bar: thumb placement over its travel, dragging, track clicks
// (jump and page), held end buttons, moves, empty ranges, and what it
// draws, with real buttons on a sprite sheet built in the test.
#include "en2d/ScrollBar2D.h"

#include "WidgetSprites.h"
#include "en2d/Button2D.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

namespace {

class ScrollBar2DTest : public testing::Test
{
protected:
    Recording2D rec{0};
    WidgetSprites sheet{rec,
                        {{"TRACK", 12, 100}, {"THUMB", 10, 20}, {"UP", 12, 10}, {"DOWN", 12, 10}}};
    uint32_t clock = 1000;

    void SetUp() override { reset_input(); }
    void TearDown() override { reset_input(); }

    Button2D* button(const char* name)
    {
        auto* b = new Button2D;
        b->setup(0, 0, &sheet.res, name, nullptr, nullptr, nullptr, 1, 0, 0, 1, 1, 0);
        return b;
    }
    // A vertical bar at x 100..112, y 50..200 with both end buttons: the
    // thumb's top travels 59..172.
    void make(ScrollBar2D& bar, float max = 113.0f)
    {
        bar.create(100, 50, 0, 200, &sheet.res, "TRACK", 0);
        bar.set_up_button(button("UP"));
        bar.set_down_button(button("DOWN"));
        bar.set_thumb(button("THUMB"));
        bar.set_range(0.0f, max, 0.0f, 1.0f);
        bar.draw(3, 7); // buttons take the mouse once drawn
        rec.view.clear_layers();
    }
    int frame(ScrollBar2D& bar, int mode = 0, float page = 0.0f)
    {
        return bar.handle_mouse(0, 0, -1, 0, 0, 0, 0, mode, page);
    }
    void press(int x, int y)
    {
        clock += 1000;
        mouse_event(input_left_press, x, y, clock);
    }
    void release(int x, int y)
    {
        clock += 10;
        mouse_event(input_left_release, x, y, clock);
    }
};

TEST_F(ScrollBar2DTest, CreateSizesTheBarAndEndButtonsShortenTheTrack)
{
    ScrollBar2D bar;
    make(bar);
    EXPECT_EQ(bar.rect.x1, 112) << "the track sprite's width";
    EXPECT_EQ(bar.track_top, 59);
    EXPECT_EQ(bar.track_bottom, 191);
    EXPECT_EQ(bar.up_button->rect.y0, 50);
    EXPECT_EQ(bar.down_button->rect.y0, 191);
    EXPECT_EQ(bar.grab_x, -1);
    int32_t lo, hi;
    bar.travel(lo, hi);
    EXPECT_EQ(lo, 59);
    EXPECT_EQ(hi, 172);
    // Horizontal: the sprite's height; a missing sprite leaves no track.
    ScrollBar2D h;
    h.create(10, 10, 200, 0, &sheet.res, "THUMB", 1);
    EXPECT_EQ(h.rect.y1, 30);
    EXPECT_EQ(h.track_right, 200);
    ScrollBar2D none;
    none.create(10, 10, 20, 100, &sheet.res, "ABSENT", 0);
    EXPECT_STREQ(none.sprite_name, "");
    EXPECT_EQ(none.track_left, -1);
    EXPECT_EQ(none.rect.x1, 20);
    ScrollBar2D at;
    at.create_at(5, 6, &sheet.res, "TRACK", 0);
    EXPECT_EQ(at.rect.x1, 17);
    EXPECT_EQ(at.rect.y1, 105);
}

TEST_F(ScrollBar2DTest, TheThumbShowsTheValueOverItsTravel)
{
    ScrollBar2D bar;
    make(bar, 10.0f);
    bar.thumb_offset_x = 2;
    struct Case
    {
        float value;
        int top;
    };
    const Case cases[] = {{0.0f, 59}, {10.0f, 172}, {5.0f, 115}, {1.0f, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar.value = c.value;
        bar.place_thumb();
        EXPECT_EQ(bar.thumb->rect.y0, c.top);
        EXPECT_EQ(bar.thumb->rect.x0, 102);
        EXPECT_EQ(bar.thumb->rect.y1, c.top + 19) << "size kept";
    }
    EXPECT_FLOAT_EQ(bar.value_of(0), 0.0f);
    EXPECT_FLOAT_EQ(bar.value_of(1000), 10.0f);
    // An empty range keeps the thumb at the start and every point at min.
    bar.set_range(4.0f, 4.0f, 4.0f, 1.0f);
    bar.place_thumb();
    EXPECT_EQ(bar.thumb->rect.y0, 59);
    EXPECT_FLOAT_EQ(bar.value_of(150), 4.0f);
    // A bar too short for its thumb has no travel.
    ScrollBar2D short_bar;
    short_bar.create(0, 0, 12, 15, nullptr, nullptr, 0);
    short_bar.set_thumb(button("THUMB"));
    short_bar.set_range(0.0f, 10.0f, 5.0f, 1.0f);
    EXPECT_FLOAT_EQ(short_bar.value_of(3), 0.0f);
}

TEST_F(ScrollBar2DTest, ADraggedThumbFollowsTheCursorClampedToTheBar)
{
    ScrollBar2D bar;
    make(bar, 10.0f);
    press(105, 65); // on the thumb at 59..78
    EXPECT_EQ(frame(bar), 1);
    EXPECT_EQ(bar.grab_x, 5);
    EXPECT_EQ(bar.grab_y, 6);
    EXPECT_FLOAT_EQ(bar.value, 0.0f) << "the first frame only grabs";
    mouse_move(105, 500);
    EXPECT_EQ(frame(bar), 1);
    EXPECT_FLOAT_EQ(bar.value, 10.0f);
    EXPECT_EQ(bar.thumb->rect.y0, 172);
    mouse_move(105, -300);
    EXPECT_EQ(frame(bar), 1);
    EXPECT_FLOAT_EQ(bar.value, 0.0f);
    release(105, -300); // outside the thumb: no click, the drag ends
    EXPECT_EQ(frame(bar), 0);
    EXPECT_EQ(bar.grab_x, -1);
    EXPECT_EQ(input.held_target(0), nullptr);
    // A release on the thumb answers the thumb's click.
    press(105, 65);
    frame(bar);
    release(105, 65);
    EXPECT_EQ(frame(bar), 1);
    mouse_move(105, 100);
    EXPECT_EQ(frame(bar), 0);
    EXPECT_EQ(bar.grab_x, -1);
}

TEST_F(ScrollBar2DTest, TrackClicksJumpOrPageAndTheEdgeIsOutside)
{
    ScrollBar2D bar;
    make(bar);
    press(106, 150);
    EXPECT_EQ(frame(bar), 1);
    EXPECT_FLOAT_EQ(bar.value, 82.0f) << "the thumb centres on the click";
    EXPECT_EQ(bar.thumb->rect.y0, 141);
    press(100, 60); // on the track's left edge
    EXPECT_EQ(frame(bar), 0);
    EXPECT_FLOAT_EQ(bar.value, 82.0f);
    struct Case
    {
        int x, y;
        float before, after;
    };
    // Page mode with 50: below adds, above subtracts, clamped; beside the
    // thumb on its rows nothing changes.
    const Case cases[] = {{106, 185, 82.0f, 113.0f},
                          {106, 60, 82.0f, 32.0f},
                          {106, 60, 20.0f, 0.0f},
                          {111, 150, 82.0f, 82.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        bar.value = c.before;
        bar.place_thumb();
        press(c.x, c.y);
        EXPECT_EQ(frame(bar, 1, 50.0f), 1);
        EXPECT_FLOAT_EQ(bar.value, c.after);
        release(c.x, c.y);
        frame(bar, 1, 50.0f);
    }
}

TEST_F(ScrollBar2DTest, AHeldEndButtonStepsEveryFrameWithinTheRange)
{
    ScrollBar2D bar;
    make(bar, 3.0f);
    press(105, 195); // the down button
    EXPECT_EQ(frame(bar), 1);
    EXPECT_FLOAT_EQ(bar.value, 1.0f);
    for (int i = 0; i < 5; ++i) {
        mouse_move(105, 195);
        EXPECT_EQ(frame(bar), 1);
    }
    EXPECT_FLOAT_EQ(bar.value, 3.0f);
    EXPECT_EQ(bar.thumb->rect.y0, 172);
    release(105, 195);
    frame(bar);
    press(105, 55); // the up button
    EXPECT_EQ(frame(bar), 1);
    EXPECT_FLOAT_EQ(bar.value, 2.0f);
    bar.enabled = 0;
    EXPECT_EQ(frame(bar), 0);
}

TEST_F(ScrollBar2DTest, AnAbsoluteMoveKeepsTheSizeAndShiftsTrackAndButtons)
{
    ScrollBar2D bar;
    make(bar);
    bar.move(300, 20, 0, 0, 0);
    EXPECT_EQ(bar.rect.x0, 300);
    EXPECT_EQ(bar.rect.x1, 312);
    EXPECT_EQ(bar.rect.y1, 170);
    EXPECT_EQ(bar.track_top, 29);
    EXPECT_EQ(bar.track_bottom, 161);
    EXPECT_EQ(bar.up_button->rect.x0, 300);
    EXPECT_EQ(bar.down_button->rect.y0, 161);
    bar.move(-10, 5, 0, 0, 1);
    EXPECT_EQ(bar.track_left, 290);
    EXPECT_EQ(bar.down_button->rect.y0, 166);
}

TEST_F(ScrollBar2DTest, DrawLaysTheTrackThenTheButtons)
{
    ScrollBar2D bar;
    make(bar);
    EXPECT_EQ(bar.draw(3, 7), 1);
    const auto v = rec.vertices(3);
    ASSERT_EQ(rec.primitive_count(3), 8); // track, thumb, up, down
    EXPECT_FLOAT_EQ(v[0].u, sheet.left_u("TRACK"));
    rec.view.clear_layers();
    // Without a track sprite only the buttons; clicks on the track do nothing.
    ScrollBar2D plain;
    plain.create(100, 50, 112, 200, nullptr, nullptr, 0);
    plain.set_thumb(button("THUMB"));
    plain.set_range(0.0f, 10.0f, 0.0f, 1.0f);
    EXPECT_EQ(plain.draw(3, 7), 1);
    EXPECT_EQ(rec.primitive_count(3), 2);
    press(106, 150);
    EXPECT_EQ(frame(plain), 0);
    plain.shown = 0;
    EXPECT_EQ(plain.draw(3, 7), 0);
}

TEST_F(ScrollBar2DTest, DestroyDeletesTheButtonsAndZeroesTheBar)
{
    ScrollBar2D bar;
    make(bar);
    EXPECT_EQ(bar.destroy(), 1);
    EXPECT_EQ(bar.thumb, nullptr);
    EXPECT_EQ(bar.up_button, nullptr);
    EXPECT_EQ(bar.active, 0);
    EXPECT_EQ(bar.rect.x1, 0);
    EXPECT_EQ(frame(bar), 0);
    EXPECT_EQ(bar.draw(3, 7), 0);
}

} // namespace
