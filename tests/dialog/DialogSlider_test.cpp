// Dialog sliders: the thumb laid out from value, page and limits, the value
// derived back from a dragged or clicked thumb, and descriptions in and out.
#include "dialog/DialogSlider.h"

#include "DialogKindsFixture.h"
#include "en2d/DialogDesc.h"

#include <gtest/gtest.h>

namespace {

using namespace dialog_kinds;

struct ThumbCase
{
    const char* what;
    int16_t w, h, bl, br;
    float value[2], page[2], limits[4];
    // The thumb's rectangle relative to the track, then the numbers read back.
    int32_t tx, ty, tw, th;
    float rv[2], rp[2], rmax[2];
};

TEST(DialogSliderTest, ThumbFollowsValuePageAndLimits)
{
    const ThumbCase cases[] = {
        {"vertical quarter page",
         20,
         200,
         0,
         0,
         {0, 50},
         {0, 25},
         {0, 0, 0, 100},
         0,
         75,
         20,
         50,
         {0, 50},
         {0, 25},
         {0, 100}},
        {"page above the range fills the track",
         200,
         20,
         0,
         0,
         {30, 0},
         {500, 0},
         {0, 0, 100, 0},
         0,
         0,
         200,
         20,
         {30, 0},
         {100, 0},
         {100, 0}},
        {"max below min",
         200,
         20,
         0,
         0,
         {70, 0},
         {10, 0},
         {50, 0, 10, 0},
         0,
         0,
         200,
         20,
         {50, 0},
         {0, 0},
         {50, 0}},
        {"border keeps a tiny page 16 wide",
         200,
         20,
         8,
         8,
         {0, 0},
         {1, 0},
         {0, 0, 1000, 0},
         0,
         0,
         16,
         20,
         {0, 0},
         {1, 0},
         {1000, 0}},
        {"negative limits: -50 is the left end",
         200,
         20,
         0,
         0,
         {-50, 0},
         {20, 0},
         {-50, 0, 50, 0},
         0,
         0,
         40,
         20,
         {-50, 0},
         {20, 0},
         {50, 0}},
        {"value above max is clamped",
         200,
         20,
         0,
         0,
         {900, 0},
         {20, 0},
         {-50, 0, 50, 0},
         160,
         0,
         40,
         20,
         {50, 0},
         {20, 0},
         {50, 0}},
        {"negative page becomes 0",
         200,
         20,
         0,
         0,
         {0, 0},
         {-5, 0},
         {0, 0, 100, 0},
         0,
         0,
         0,
         20,
         {0, 0},
         {0, 0},
         {100, 0}},
    };
    for (const ThumbCase& c : cases) {
        SCOPED_TRACE(c.what);
        DialogSlider s;
        place(s, 100, 50, 100 + c.w, 50 + c.h, c.bl, 0, c.br, 0);
        s.set_all(c.value[0], c.value[1], c.page[0], c.page[1], c.limits[0], c.limits[1],
                  c.limits[2], c.limits[3]);
        const DialogRect& t = s.thumb().rect;
        EXPECT_EQ(t.x1 - 100, c.tx);
        EXPECT_EQ(t.y1 - 50, c.ty);
        EXPECT_EQ(t.x2 - t.x1, c.tw);
        EXPECT_EQ(t.y2 - t.y1, c.th);
        float x, y, a, b, mx, my;
        s.get_value(x, y);
        EXPECT_FLOAT_EQ(x, c.rv[0]);
        EXPECT_FLOAT_EQ(y, c.rv[1]);
        s.get_page(x, y);
        EXPECT_FLOAT_EQ(x, c.rp[0]);
        EXPECT_FLOAT_EQ(y, c.rp[1]);
        s.get_limits(a, b, mx, my);
        EXPECT_FLOAT_EQ(mx, c.rmax[0]);
        EXPECT_FLOAT_EQ(my, c.rmax[1]);
        // The thumb's border is the slider's.
        EXPECT_EQ(s.thumb().border[0], c.bl);
        EXPECT_EQ(s.thumb().border[2], c.br);
    }
}

class SliderMouseTest : public ::testing::Test
{
protected:
    DialogSlider s;

    // A horizontal slider 200 wide at x 100: limits 0..100, page 20, so the
    // thumb is 40 wide and moves over 160 pixels.
    void SetUp() override
    {
        place(s, 100, 50, 300, 70);
        s.set_mouse_flag();
        s.set_all(0, 0, 20, 0, 0, 0, 100, 0);
    }
    float value_x() const
    {
        float x, y;
        s.get_value(x, y);
        return x;
    }
};

TEST_F(SliderMouseTest, ClickOnTheTrackCentresTheThumbUnderThePointer)
{
    press_at(s, 200, 60);
    // Thumb centre at 200: offset 80 of 160, value 50.
    EXPECT_EQ(s.thumb().rect.x1, 180);
    EXPECT_EQ(s.thumb().rect.x2, 220);
    EXPECT_FLOAT_EQ(value_x(), 50.0f);
}

TEST_F(SliderMouseTest, ClickNearTheEndsIsClampedToTheTrack)
{
    press_at(s, 295, 60);
    EXPECT_EQ(s.thumb().rect.x2, 300);
    EXPECT_FLOAT_EQ(value_x(), 100.0f);
    s.on_mouse_up(up(295, 60));
    press_at(s, 101, 60, 2000);
    EXPECT_EQ(s.thumb().rect.x1, 100);
    EXPECT_FLOAT_EQ(value_x(), 0.0f);
}

TEST_F(SliderMouseTest, DraggingMovesByThePointerAndStopsAtTheTrackEnd)
{
    press_at(s, 120, 60); // thumb at 100..140, value 0
    ASSERT_FLOAT_EQ(value_x(), 0.0f);
    s.on_mouse_move(move(120, 60, 152, 60, 1010));
    EXPECT_EQ(s.thumb().rect.x1, 132);
    EXPECT_FLOAT_EQ(value_x(), 20.0f);
    // Far past the end: the pointer counts only up to the track's edge.
    s.on_mouse_move(move(152, 60, 900, 60, 1020));
    EXPECT_EQ(s.thumb().rect.x2, 300);
    EXPECT_FLOAT_EQ(value_x(), 100.0f);
    // Motion wholly outside the track moves nothing more.
    s.on_mouse_move(move(900, 60, 950, 60, 1030));
    EXPECT_EQ(s.thumb().rect.x2, 300);
    // Coming back from outside starts at the edge.
    s.on_mouse_move(move(950, 60, 284, 60, 1040));
    EXPECT_EQ(s.thumb().rect.x1, 244);
    EXPECT_FLOAT_EQ(value_x(), 90.0f);
}

TEST_F(SliderMouseTest, WithoutTheButtonHeldTheThumbStays)
{
    s.on_mouse_move(move(120, 60, 250, 60));
    EXPECT_EQ(s.thumb().rect.x1, 100);
    EXPECT_FLOAT_EQ(value_x(), 0.0f);
    press_at(s, 200, 60);
    s.on_mouse_up(up(200, 60));
    s.on_mouse_move(move(200, 60, 280, 60, 1200));
    EXPECT_FLOAT_EQ(value_x(), 50.0f);
}

TEST_F(SliderMouseTest, AFullThumbGivesTheMinimumWhateverTheLimits)
{
    // Page = range: the thumb fills the track and has no room to move.
    s.set_all(10, 0, 200, 0, -50, 0, 150, 0);
    press_at(s, 250, 60);
    EXPECT_EQ(s.thumb().rect.x1, 100);
    EXPECT_EQ(s.thumb().rect.x2, 300);
    EXPECT_FLOAT_EQ(value_x(), -50.0f);
    // An empty range: the value stays at min.
    s.set_all(7, 0, 0, 0, 7, 0, 7, 0);
    s.on_mouse_move(move(250, 60, 150, 60, 1010));
    EXPECT_FLOAT_EQ(value_x(), 7.0f);
    EXPECT_EQ(s.thumb().rect.x2 - s.thumb().rect.x1, 200);
}

TEST(DialogSliderTest, DescriptionGivesValuePageLimitsAndTheThumbsImagesAndBack)
{
    DialogDesc d;
    d.kind = DialogSlider::kind_slider;
    d.flags |= 0x2000 | 0x4000 | 0x8000 | 0x10000 | DialogObject::flag_mouse;
    d.size = {20, 200};
    d.offset2 = {0, 40};
    d.size2 = {0, 10};
    d.border = {2, 3, 2, 3};
    d.border2 = {0, 0, 0, 80};
    d.make_extra();
    DialogSlider s;
    s.create(d, pack(10, 10), pack(630, 470));
    // Neither the track nor its thumb can be dragged about.
    EXPECT_EQ(s.get_flags() & 0x1E000u, 0u);
    EXPECT_EQ(s.thumb().get_flags() & 0x1E000u, 0u);
    EXPECT_TRUE(s.thumb().has_flags(DialogObject::flag_mouse));
    float vx, vy, px, py, a, b, mx, my;
    s.get_value(vx, vy);
    s.get_page(px, py);
    s.get_limits(a, b, mx, my);
    EXPECT_FLOAT_EQ(vy, 40.0f);
    EXPECT_FLOAT_EQ(py, 10.0f);
    EXPECT_FLOAT_EQ(my, 80.0f);
    // The thumb takes the track's border at every layout.
    EXPECT_EQ(s.thumb().border[0], 2);
    EXPECT_EQ(s.thumb().border[3], 3);
    // 200 high, page 10 of 80: 25 high; offset 40 * 175 / 80 = 87.
    EXPECT_EQ(s.thumb().rect.y2 - s.thumb().rect.y1, 25);
    EXPECT_EQ(s.thumb().rect.y1 - s.rect.y1, 87);

    s.set_value(0, 12.9f);
    DialogDesc out;
    s.get_desc(out);
    EXPECT_EQ(out.offset2.y, 12);
    EXPECT_EQ(out.size2.y, 10);
    EXPECT_EQ(out.border2.bottom, 80);
    EXPECT_NE(out.extra, nullptr);
}

TEST(DialogSliderTest, ResetZeroesTheNumbersAndTheThumb)
{
    DialogSlider s;
    place(s, 0, 0, 100, 10);
    s.set_all(5, 0, 10, 0, 0, 0, 50, 0);
    s.reset();
    float vx, vy, px, py, a, b, mx, my;
    s.get_value(vx, vy);
    s.get_page(px, py);
    s.get_limits(a, b, mx, my);
    EXPECT_EQ(vx + vy + px + py + a + b + mx + my, 0.0f);
    EXPECT_EQ(s.thumb().rect.x2, 0);
    EXPECT_EQ(s.get_kind(), DialogSlider::kind_slider);
}

} // namespace
