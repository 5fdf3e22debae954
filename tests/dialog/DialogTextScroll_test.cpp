// Text scrolls: which bars show for which text, where they stand, and how
// buttons, bar drags and relayouts move and clamp the scroll.
#include "dialog/DialogTextScroll.h"

#include "DialogKindsFixture.h"
#include "FontFixture.h"
#include "en2d/DialogDesc.h"
#include "en2d/Font2D.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dialog_kinds;

// make() only ever clears this bit, so the wrapped cases rely on a new description having it set.
constexpr uint32_t word_wrap = 0x200000;

// Builds a real text scroll over a memory font and drives it with mouse events at screen points.
// Text sizes depend on the font, so the tests derive expected scrolls from ts.text.size and fix
// only the geometry given in make().
class DialogTextScrollTest : public ::testing::Test
{
protected:
    // The text part points to entry, and entry to font. Both are declared before ts, so they
    // outlive it.
    Font2D font;
    DialogFontEntry entry;
    DialogTextScroll ts;
    uint32_t now = 1000;

    void SetUp() override
    {
        font_fixture::make_memory_font(font, 1);
        entry.set("std", &font, 0, 0, nullptr, 0, 0);
    }
    void TearDown() override
    {
        // The scroll is reset while its font still exists; only then is the font released.
        ts.reset();
        font.release();
    }
    // 100 x 50 at (100, 100); vertical bar 10 wide, horizontal bar 8 high,
    // side buttons 6 wide, end buttons 7 high.
    void make(const std::string& text, bool wrap)
    {
        DialogDesc d;
        d.kind = DialogTextScroll::kind_text_scroll;
        d.flags |= DialogObject::flag_mouse;
        if (!wrap)
            d.flags &= ~word_wrap;
        d.size = {100, 50};
        d.border2 = {10, 8, 6, 7};
        ts.create(d, pack(100, 100), pack(640, 480));
        // The description names no font, so the entry is put in by hand after create(). It has to
        // be there before the text is set and laid out.
        ts.text.fonts[0] = &entry;
        ts.set_active_set(0);
        ts.set_text(text.c_str());
        ts.relayout();
    }
    static std::string words(int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "word ";
        return s;
    }
    // One frame: the last frame's events cleared, a move onto the point and
    // a click there.
    void click(int32_t x, int32_t y)
    {
        ts.clear_all_events();
        // The clock moves 1000 per click and the release follows after 50, so clicks never overlap
        // in time.
        now += 1000;
        ts.on_mouse_move(move(x, y, x, y, now));
        ts.on_mouse_down(down(x, y, now));
        ts.on_mouse_up(up(x, y, now + 50));
    }
    static void expect_rect(const DialogObject& o, int x1, int y1, int x2, int y2)
    {
        EXPECT_EQ(o.rect.x1, x1);
        EXPECT_EQ(o.rect.y1, y1);
        EXPECT_EQ(o.rect.x2, x2);
        EXPECT_EQ(o.rect.y2, y2);
    }
};

TEST_F(DialogTextScrollTest, ATextThatFitsShowsNoBarAndNoScroll)
{
    make("Hi there", true);
    for (int n = DialogTextScroll::part_vbar; n <= DialogTextScroll::part_right; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(ts.part(n)->is_shown());
    }
    EXPECT_EQ(ts.scroll[0], 0.0f);
    EXPECT_EQ(ts.scroll[1], 0.0f);
    // With no bar shown the view is the whole object, 100..200 by 100..150.
    const DialogRect v = ts.view_rect();
    EXPECT_EQ(v.x2, 200);
    EXPECT_EQ(v.y2, 150);
    EXPECT_EQ(ts.text.rect.x1, 100);
    EXPECT_EQ(ts.text.rect.y1, 100);
    EXPECT_TRUE(ts.text.is_shown());
}

TEST_F(DialogTextScrollTest, ATallWrappedTextGetsTheVerticalBarAndIsWrappedBesideIt)
{
    make(words(40), true);
    EXPECT_TRUE(ts.vbar.is_shown());
    EXPECT_TRUE(ts.up.is_shown());
    EXPECT_TRUE(ts.down.is_shown());
    EXPECT_FALSE(ts.hbar.is_shown());
    EXPECT_FALSE(ts.left.is_shown());
    // The text is wrapped to what the bar leaves: 100 less 10 is 90.
    EXPECT_LE(ts.text.size[0], 90);
    EXPECT_GT(ts.text.size[1], 50);
    // The bar's column: up button, track, down button.
    expect_rect(ts.up, 190, 100, 200, 107);
    // The two end buttons take 7 each from the height of 50, which leaves a track of 36, from 107
    // to 143.
    expect_rect(ts.vbar, 190, 107, 200, 143);
    expect_rect(ts.down, 190, 143, 200, 150);
    EXPECT_EQ(ts.view_rect().x2, 190);
    float min_x, min_y, max_x, max_y, px, py;
    ts.vbar.get_limits(min_x, min_y, max_x, max_y);
    ts.vbar.get_page(px, py);
    // The bar runs over the full text height with the view height as its page, so the thumb's
    // share of the track is the visible share of the text.
    EXPECT_FLOAT_EQ(max_y, float(ts.text.size[1]));
    EXPECT_FLOAT_EQ(py, 50.0f);
}

TEST_F(DialogTextScrollTest, AWideUnwrappedLineGetsOnlyTheHorizontalBar)
{
    make("a long single line of text that is far too wide", false);
    EXPECT_TRUE(ts.hbar.is_shown());
    EXPECT_FALSE(ts.vbar.is_shown());
    EXPECT_GT(ts.text.size[0], 100);
    expect_rect(ts.left, 100, 142, 106, 150);
    // The bar's 8 rows start at 150 - 8 = 142. The side buttons take 6 at either end, so the track
    // runs from 106 to 194.
    expect_rect(ts.hbar, 106, 142, 194, 150);
    expect_rect(ts.right, 194, 142, 200, 150);
    EXPECT_EQ(ts.view_rect().y2, 142);
}

TEST_F(DialogTextScrollTest, TheDownButtonScrollsALinePerPressAndStopsAtTheEnd)
{
    make(words(40), true);
    // Scrolls are zero or negative. A text 90 high in the view of 50 would end at -40.
    const float end = -float(ts.text.size[1] - 50);
    const float line = float(ts.text.line_height());
    ASSERT_GT(line, 0.0f);
    // Two lines of room are needed, or the first step down and the later step up would be cut
    // short by the clamp and not measure a full line.
    ASSERT_LT(end, -2 * line);
    click(195, 146);
    EXPECT_FLOAT_EQ(ts.scroll[1], -line);
    EXPECT_EQ(ts.text.rect.y1, 100 - int(line));
    // A press brings the button to the top of drawing and hit order.
    EXPECT_EQ(ts.order[DialogTextScroll::part_count - 1], DialogTextScroll::part_down);
    // Far more presses than the text has lines, so only the clamp can set the final position.
    for (int i = 0; i < 100; ++i)
        click(195, 146);
    EXPECT_FLOAT_EQ(ts.scroll[1], end);
    click(195, 103); // up
    EXPECT_FLOAT_EQ(ts.scroll[1], end + line);
    EXPECT_EQ(ts.order[DialogTextScroll::part_count - 1], DialogTextScroll::part_up);
    // The bar's thumb follows the scroll.
    float vx, vy;
    ts.vbar.get_value(vx, vy);
    // The scroll range 0..end is stretched over the bar's whole range 0..height. For a text 90
    // high end is -40, and a scroll of -20 gives 20 * 90 / 40 = 45, half way on the bar.
    EXPECT_NEAR(vy, -ts.scroll[1] * float(ts.text.size[1]) / -end, 1e-3f);
}

TEST_F(DialogTextScrollTest, DraggingTheThumbToTheEndShowsTheLastLine)
{
    make(words(40), true);
    ts.clear_all_events();
    ts.on_mouse_move(move(195, 120, 195, 120, 2000));
    // The press lands on the track, between 107 and 143, so the slider holds the drag that
    // follows.
    ts.on_mouse_down(down(195, 120, 2000));
    // To the track's last pixel: the thumb is clamped at the end.
    ts.on_mouse_move(move(195, 120, 195, 142, 2010));
    EXPECT_FLOAT_EQ(ts.scroll[1], -float(ts.text.size[1] - 50));
    EXPECT_EQ(ts.text.rect.y2, 150);
    EXPECT_EQ(ts.order[DialogTextScroll::part_count - 1], DialogTextScroll::part_vbar);
    // The release is far below the object, yet it must still clear the held part, or later moves
    // would go on dragging.
    ts.on_mouse_up(up(195, 400, 2100));
    EXPECT_EQ(ts.pressed[0], 0);
}

TEST_F(DialogTextScrollTest, SelectingBeyondTheViewScrollsTheCursorIntoSight)
{
    make("a long single line of text that is far too wide for the view", false);
    // The text part takes the keyboard only once the object has this flag; selecting by mouse and
    // typing below depend on it.
    ts.set_flags_on(DialogObject::flag_keyboard);
    ASSERT_TRUE(ts.text.is_keyboard_active());
    ts.clear_all_events();
    ts.on_mouse_move(move(104, 104, 104, 104, 2000));
    ts.on_mouse_down(down(104, 104, 2000));
    EXPECT_EQ(ts.focus, DialogTextScroll::part_text);
    EXPECT_EQ(ts.scroll[0], 0.0f);
    // The drag ends 60 past the view's right edge at 200, so the text has to scroll left.
    ts.on_mouse_move(move(104, 104, 260, 104, 2010));
    ASSERT_LT(ts.scroll[0], 0.0f);
    // The cursor stands inside the view, at its right edge.
    const TextBlockPoint c = ts.text.point_of(ts.text.cursor());
    // The cursor's x is relative to the text, so adding the scroll gives its place in the view. A
    // cursor at 160 needs a scroll of -61 to stand at 99, the last column.
    EXPECT_EQ(int(ts.scroll[0]) + c.x, 99);
    // Typing alone does not scroll.
    ts.on_mouse_up(up(260, 104, 2100));
    const float before = ts.scroll[0];
    KeyStateEvent k{};
    k.kind = KeyState::ev_text;
    k.text = "x";
    ts.on_char(k);
    EXPECT_EQ(ts.scroll[0], before);
}

TEST_F(DialogTextScrollTest, ANewTextAndARelayoutRemoveTheBarsAndClampTheScroll)
{
    make(words(40), true);
    // Two presses leave a scroll that the short text cannot keep, so the zero below must come from
    // the clamp.
    click(195, 146);
    click(195, 146);
    ASSERT_LT(ts.scroll[1], 0.0f);
    ts.set_text("short");
    ts.relayout();
    EXPECT_FALSE(ts.vbar.is_shown());
    EXPECT_EQ(ts.scroll[1], 0.0f);
    EXPECT_EQ(ts.text.rect.y1, 100);
}

TEST_F(DialogTextScrollTest, TheTextPartFollowsTheObjectsFlags)
{
    make("Hi", true);
    // The flags are changed on the object only; the text part has to receive them.
    ts.hide();
    EXPECT_FALSE(ts.text.has_flags(DialogObject::flag_shown));
    ts.show();
    EXPECT_TRUE(ts.text.has_flags(DialogObject::flag_shown));
    ts.clear_flags(word_wrap);
    EXPECT_FALSE(ts.text.has_flags(word_wrap));
}

TEST(DialogTextScrollOrderTest, MovePartShiftsThePartsBetween)
{
    DialogTextScroll ts;
    // Positions count from 0 and the parts start in the order 1 to 7. Part 2 goes from position 1
    // to 6, and those between move one place down.
    ts.move_part(2, 6);
    const int32_t a[] = {1, 3, 4, 5, 6, 7, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ts.order[i], a[i]);
    // The other direction: part 7 goes from position 5 to 0, and the parts before it move one
    // place up.
    ts.move_part(7, 0);
    const int32_t b[] = {7, 1, 3, 4, 5, 6, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ts.order[i], b[i]);
    ts.move_part(7, 99); // positions are clamped
    EXPECT_EQ(ts.order[6], 7);
    // Parts are numbered 1 to 7; a number outside gives null.
    EXPECT_EQ(ts.part(0), nullptr);
    EXPECT_EQ(ts.part(8), nullptr);
}

} // namespace
