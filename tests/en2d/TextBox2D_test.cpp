// The one-line text box: typing within its limit, width and filter,
// caret keys and selections, the clipboard messages, the mouse in process,
// leaving the focus ring when it goes, and what draw lays into a layer.
#include "en2d/TextBox2D.h"

#include "FontFixture.h"
#include "TextEntryFixture.h"
#include "en/Input.h"
#include "en2d/Font2D.h"
#include "ilib/CodePage.h"
#include "ilib/Misc.h"
#include "support/Recording2D.h"
#include "window/WindowMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Key data of an extended key: scan code in bits 16..23, bit 24 set.
constexpr intptr_t ext(int scan)
{
    return (intptr_t(scan) << 16) | (intptr_t(1) << 24);
}
constexpr intptr_t k_left = ext(0x4B), k_right = ext(0x4D), k_home = ext(0x47), k_end = ext(0x4F),
                   k_delete = ext(0x53), k_up = ext(0x48);
// Escape is not an extended key, so bit 24 stays clear and just the scan code is set.
constexpr intptr_t k_escape = intptr_t(0x01) << 16;

// The line primitives of a layer (a line also ends in a point).
std::vector<Recording2D::Primitive> lines(const Recording2D& rec, int layer)
{
    std::vector<Recording2D::Primitive> out;
    for (const auto& p : rec.primitives(layer))
        if (p.kind == 2)
            out.push_back(p);
    return out;
}

// Gives the tests a box over a buffer they own, plus helpers that send it characters, key data and
// mouse presses. Text is put into the buffer before make() and results are read straight from it,
// because the box edits it in place.
class TextBox2DTest : public font_fixture::TextEntryTest
{
protected:
    // Larger than the limit of 32 used by default, and declared in the fixture so that it outlives
    // the boxes that point at it.
    char buf[64] = {};

    // A wide unscaled left-aligned box at x 10.
    void make(TextBox2D& b, int32_t limit = 32, int16_t filter = 0, int16_t x1 = 300)
    {
        // With the default right edge of 300 the width does not get in the way of the short texts
        // used here; tests of the width pass a smaller x1.
        b.create(10, 20, x1, buf, limit, &font, 0xFF00FF00, 0, 2, 0, 1, 0, filter, 0);
    }
    static void type(TextBox2D& b, const char* s)
    {
        for (; *s; ++s)
            TextBox2D::on_message(&b, kf_char, uint8_t(*s), 0);
    }
    static void key(TextBox2D& b, intptr_t data)
    {
        TextBox2D::on_message(&b, kf_key_down, 0, data);
    }
    // Sets both the press position and the current position, and leaves the button held, so that a
    // following process() without an event continues as a drag.
    static void press(int x, int y, int clicks)
    {
        input.ev_mouse = true;
        input.ev_kind = input_left_press;
        input.buttons[0].press_x = x;
        input.buttons[0].press_y = y;
        input.buttons[0].click_count = clicks;
        input.held[0] = true;
        input.x = x;
        input.y = y;
    }
    // Clears the event but not the held button, which is what a frame in the middle of a drag
    // looks like.
    static void no_event() { input.ev_mouse = false; }
};

TEST_F(TextBox2DTest, TypingStopsBelowTheLimitAndAPasteMayFillIt)
{
    TextBox2D b;
    make(b, 8);
    type(b, "abcdefghij");
    // Typing stops one short of the limit, at seven characters of eight, whereas the paste below
    // may use all eight.
    EXPECT_STREQ(buf, "abcdefg");
    EXPECT_EQ(b.caret_index, 7);
    EXPECT_EQ(b.pending_key, 'j'); // refused characters are still recorded
    b.clear();
    TextBox2D::on_message(&b, kf_paste, reinterpret_cast<intptr_t>("12345678"), 0);
    EXPECT_STREQ(buf, "12345678");
    EXPECT_EQ(b.caret_offset, 8);
    b.clear();
    TextBox2D::on_message(&b, kf_paste, reinterpret_cast<intptr_t>("123456789"), 0);
    EXPECT_STREQ(buf, "") << "a paste over the limit is refused whole";
}

TEST_F(TextBox2DTest, ACharacterThatWouldOverflowTheBoxIsRefused)
{
    TextBox2D b;
    make(b, 32, 0, 40); // 31 pixels: five glyphs measure 29, six 35
    type(b, "abcdef");
    // The limit of 32 has plenty of room left; it is the width that refuses the sixth glyph.
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(b.caret_index, 5);
    // Replacing a selection measures the text it would make.
    b.anchor_index = 0;
    b.caret_index = 5;
    b.sync();
    // Measured on top of the old five glyphs the new one would make 35 pixels and be refused.
    // Measured after the selection is taken out, it makes 5.
    type(b, "x");
    EXPECT_STREQ(buf, "x");
    EXPECT_EQ(b.caret_index, 1);
    EXPECT_EQ(b.anchor_index, 1);
}

TEST_F(TextBox2DTest, NumberFiltersPassDigitsAndPlaceMinusAndPoint)
{
    struct Case
    {
        int16_t filter;
        const char* typed;
        const char* expected;
    };
    // Filter 2 takes digits and a leading minus, so "1.5a" becomes "15". Filter 1 also takes one
    // point: in "1.2.3" the second point is dropped and the 3 still goes in, giving "1.23". Filter
    // 0 lets all of these through.
    const Case cases[] = {
        {2, "-12", "-12"},    {2, "1-2", "12"}, {2, "1.5a", "15"}, {1, "-1.5", "-1.5"},
        {1, "1.2.3", "1.23"}, {1, "1-", "1"},   {0, "a-.", "a-."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The box writes into the shared buffer, so what the previous case typed has to be wiped
        // before create() sees it.
        std::memset(buf, 0, sizeof buf);
        TextBox2D b;
        make(b, 32, c.filter);
        type(b, c.typed);
        EXPECT_STREQ(buf, c.expected);
    }
    // A minus passes with the anchor at the start too (a selection from 0).
    std::memcpy(buf, "12", 3);
    TextBox2D b;
    make(b, 32, 2);
    b.caret_index = 2;
    b.anchor_index = 0;
    b.sync();
    // The minus replaces the selected "12", so it ends up first in the text even though the caret
    // stood at 2.
    type(b, "-");
    EXPECT_STREQ(buf, "-");
}

TEST_F(TextBox2DTest, PastedTextPassesTheFilterAndLosesControlCodes)
{
    struct Case
    {
        int16_t filter;
        const char* pasted;
        const char* expected;
    };
    // Characters are filtered one by one as if typed. In "-1a2-\r\n3" the letter, the second minus
    // and the two control codes drop out, leaving "-123". A paste with nothing acceptable is
    // simply empty.
    const Case cases[] = {
        {0, "ab\ncd\te", "abcde"},
        {2, "-1a2-\r\n3", "-123"},
        {1, "1.2.3", "1.23"},
        {2, "xyz", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        std::memset(buf, 0, sizeof buf);
        TextBox2D b;
        make(b, 32, c.filter);
        TextBox2D::on_message(&b, kf_paste, reinterpret_cast<intptr_t>(c.pasted), 0);
        EXPECT_STREQ(buf, c.expected);
        // The caret ends after the characters that passed, not after the length of the pasted
        // text.
        EXPECT_EQ(b.caret_offset, int16_t(std::strlen(c.expected)));
    }
    // A paste too wide for the box leaves the text as it was.
    std::memcpy(buf, "ab", 3);
    TextBox2D b;
    make(b, 32, 0, 40);
    b.caret_index = b.anchor_index = 1;
    // Two glyphs and four more would measure 35 pixels in a box of 31. The paste is refused whole,
    // not cut to the part that fits, and the caret stays at 1.
    TextBox2D::on_message(&b, kf_paste, reinterpret_cast<intptr_t>("wxyz"), 0);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(b.caret_index, 1);
}

TEST_F(TextBox2DTest, CaretKeysMoveAndShiftExtendsTheSelection)
{
    std::memcpy(buf, "hello", 6);
    TextBox2D b;
    make(b);
    key(b, k_end);
    EXPECT_EQ(b.caret_index, 5);
    EXPECT_EQ(b.anchor_index, 5);
    input.modifiers = 1; // Shift
    key(b, k_left);
    key(b, k_left);
    EXPECT_EQ(b.caret_index, 3);
    EXPECT_EQ(b.anchor_index, 5);
    input.modifiers = 0;
    // The caret still moves one step, from 3 to 2, and the anchor joins it there; it does not jump
    // to an edge of the old selection.
    key(b, k_left);
    EXPECT_EQ(b.caret_index, 2);
    EXPECT_EQ(b.anchor_index, 2) << "without Shift the selection collapses";
    // Caret keys are recorded as the scan code shifted left by eight bits, 0x4B << 8, which keeps
    // them apart from plain character codes such as 27.
    EXPECT_EQ(b.pending_key, 0x4B00);
    key(b, k_home);
    key(b, k_left); // nothing left of 0, still recorded
    EXPECT_EQ(b.caret_index, 0);
    EXPECT_EQ(b.pending_key, 0x4B00);
    key(b, k_right);
    EXPECT_EQ(b.caret_offset, 1);
    // Up has nowhere to go in a single line, but it is recorded all the same, so the owner can act
    // on it.
    key(b, k_up);
    EXPECT_EQ(b.pending_key, 0x4800);
    EXPECT_EQ(b.caret_index, 1);
    TextBox2D::on_message(&b, kf_key_down, 229, k_home); // the input method's key
    EXPECT_EQ(b.caret_index, 1);
}

TEST_F(TextBox2DTest, DeleteAndBackspaceRemoveOneCharacterOrTheSelection)
{
    std::memcpy(buf, "abcdef", 7);
    TextBox2D b;
    make(b);
    key(b, k_end);
    // Delete at the end of the text removes nothing and is still recorded.
    key(b, k_delete);
    EXPECT_STREQ(buf, "abcdef");
    EXPECT_EQ(b.pending_key, 0x5300);
    key(b, k_home);
    // Zeroed first, so that the 8 read below can come from nothing but this backspace at index 0.
    b.pending_key = 0;
    type(b, "\b");
    EXPECT_STREQ(buf, "abcdef");
    EXPECT_EQ(b.pending_key, 8);
    key(b, k_delete);
    EXPECT_STREQ(buf, "bcdef");
    key(b, k_end);
    type(b, "\b");
    EXPECT_STREQ(buf, "bcde");
    EXPECT_EQ(b.caret_index, 4);
    // A selection from 3 back to 1 goes, the caret at its start.
    b.anchor_index = 3;
    b.caret_index = 1;
    b.sync();
    key(b, k_delete);
    EXPECT_STREQ(buf, "be");
    EXPECT_EQ(b.caret_index, 1);
    EXPECT_EQ(b.anchor_index, 1);
}

TEST_F(TextBox2DTest, CutRemovesTheSelectionUnlessCopyingIsOff)
{
    // The last argument of create() turns copying off. A cut then has to leave the text alone too,
    // or it would be lost without a copy.
    for (uint8_t copy_off : {0, 1}) {
        SCOPED_TRACE(int(copy_off));
        std::memcpy(buf, "abcd", 5);
        TextBox2D b;
        b.create(10, 20, 300, buf, 32, &font, 0xFF00FF00, 0, 2, 0, 1, 0, 0, copy_off);
        b.caret_index = 3;
        b.anchor_index = 1;
        b.sync();
        int32_t from = 0, to = 0;
        // The anchor lies before the caret here, and the result is the number of characters
        // between them, 3 - 1 = 2.
        EXPECT_EQ(b.selection(from, to), 2);
        TextBox2D::on_message(&b, kf_copy, 0, 0);
        // kf_delete is the message that cuts the selection, unlike the Delete key, which arrives
        // as key data and removes a single character when nothing is selected.
        TextBox2D::on_message(&b, kf_delete, 0, 0);
        EXPECT_STREQ(buf, copy_off ? "abcd" : "ad");
        // Without a selection a cut takes nothing.
        b.anchor_index = b.caret_index;
        b.sync();
        TextBox2D::on_message(&b, kf_delete, 0, 0);
        EXPECT_STREQ(buf, copy_off ? "abcd" : "ad");
    }
}

TEST_F(TextBox2DTest, EscapeClearsDropsTheFocusAndIsReportedWhenFocusedAgain)
{
    std::memcpy(buf, "abc", 4);
    TextBox2D b;
    make(b);
    b.set_clear_on_escape(1);
    b.take_focus();
    ASSERT_EQ(b.focused, 1);
    // Escape empties the text and drops the focus within the same message, so the key is left
    // pending on a box that no longer reports keys.
    key(b, k_escape);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(b.focused, 0);
    EXPECT_EQ(key_focus_chain.focused(), nullptr);
    EXPECT_EQ(b.process(), 0) << "keys are reported only while focused";
    b.take_focus();
    // The call made while unfocused did not consume the key. This one reports it and clears it, so
    // the next returns 0.
    EXPECT_EQ(b.process(), 27);
    EXPECT_EQ(b.process(), 0);
    type(b, "x");
    // Both keys arrive before process() runs, and the later one overwrites the pending 'x'.
    type(b, "\r");
    EXPECT_EQ(b.process(), 13) << "only the last key is reported";
}

TEST_F(TextBox2DTest, ClicksFocusPlaceTheCaretDragAndDoubleClickSelectsAll)
{
    std::memcpy(buf, "abcde", 6);
    TextBox2D b;
    make(b); // glyph i starts at 10 + 6 i
    press(22, 22, 1);
    // x 22 is where glyph 2 starts, 10 + 2 * 6. The box was not focused yet, so this press places
    // the caret but starts no drag.
    EXPECT_EQ(b.process(), 1);
    EXPECT_EQ(b.focused, 1);
    EXPECT_EQ(b.caret_index, 2);
    EXPECT_EQ(b.selecting, 0) << "the first click only focuses";
    // Now that the box has the focus, the same kind of press also starts a selection, with the
    // anchor at 1.
    press(16, 22, 1);
    EXPECT_EQ(b.process(), 1);
    EXPECT_EQ(b.selecting, 1);
    EXPECT_EQ(b.caret_index, 1);
    no_event();
    // The button is still held, so the caret follows the mouse to (34 - 10) / 6 = 4 while the
    // anchor stays at 1.
    input.x = 34;
    EXPECT_EQ(b.process(), 1);
    EXPECT_EQ(b.caret_index, 4);
    EXPECT_EQ(b.anchor_index, 1);
    // The release is noticed through the held state alone, without an event. The caret takes the
    // last position, then selecting ends and the next call reports nothing.
    input.held[0] = false;
    input.x = 40;
    EXPECT_EQ(b.process(), 1) << "the release frame still moves the caret";
    EXPECT_EQ(b.selecting, 0);
    EXPECT_EQ(b.caret_index, 5);
    EXPECT_EQ(b.process(), 0);
    press(16, 22, 2);
    EXPECT_EQ(b.process(), 1);
    EXPECT_EQ(b.caret_index, 5);
    EXPECT_EQ(b.anchor_index, 0);
    press(16, 40, 1); // below the one line
    EXPECT_EQ(b.process(), 0);
    b.enabled = 0;
    press(16, 22, 1);
    EXPECT_EQ(b.process(), 0);
}

TEST_F(TextBox2DTest, CaretXFollowsTheAlignment)
{
    std::memcpy(buf, "abcd", 5); // 23 pixels wide
    struct Case
    {
        uint8_t align;
        int32_t x0, x2;
    };
    // Centred text starts (157 - 23) / 2 = 67 pixels in. For right alignment the table holds the
    // right edge, and the text width of 23 is taken off below: 167 - 23 = 144. An alignment of 4
    // gives -1 for any index.
    const Case cases[] = {{1, 10, 21}, {2, 10 + 67, 10 + 67 + 11}, {3, 167, 178}, {4, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        TextBox2D b;
        b.create(10, 20, 167, buf, 32, &font, 0xFF00FF00, 0, 2, 0, c.align, 0, 0, 0);
        EXPECT_EQ(b.x_of(0), c.x0 - (c.align == 3 ? 23 : 0));
        EXPECT_EQ(b.x_of(2), c.x2 - (c.align == 3 ? 23 : 0));
    }
}

TEST_F(TextBox2DTest, CreateAlignedPlacesTheLineAndClampsTheLimit)
{
    struct Case
    {
        uint8_t alignment;
        int16_t top;
    };
    // The high digit places the line vertically and the low digit becomes the box's own align. In
    // y 20..50 a line of 9 rows gets top 20, 31 or 42, the last one ending exactly on 50; a high
    // digit of 4 gives 0.
    const Case cases[] = {{0x11, 20}, {0x21, 20 + (31 - 9) / 2}, {0x31, 50 - 9 + 1}, {0x41, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        TextBox2D b;
        b.create_aligned(10, 20, 300, 50, buf, 100000, &font, 0xFF00FF00, 0, 2, 0, c.alignment, 0,
                         0, 0);
        EXPECT_EQ(b.rect.y0, c.top);
        EXPECT_EQ(b.rect.y1, c.top + 8);
        EXPECT_EQ(b.align, 1);
        EXPECT_EQ(b.limit, 32767);
    }
    TextBox2D b;
    // A negative limit becomes 0, just as one that is too large becomes 32767.
    b.create(0, 0, 10, buf, -5, &font, 0, 0, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(b.limit, 0);
}

TEST_F(TextBox2DTest, AGoneBoxLeavesTheFocusRing)
{
    KeyFocusReceiver other;
    int other_msgs = 0;
    // The callback cannot capture, so the counter travels through the user pointer.
    other.init([](void* u, int32_t, intptr_t, intptr_t) { ++*static_cast<int*>(u); }, &other_msgs);
    key_focus_chain.add(&other);
    {
        TextBox2D b;
        make(b);
        b.set_focusable(1);
        // A second call must not add the receiver again; the ring would otherwise hold it twice.
        b.set_focusable(1); // no change
        EXPECT_EQ(b.receiver.chain, &key_focus_chain);
        b.take_focus();
        EXPECT_EQ(key_focus_chain.focused(), &b.receiver);
    }
    // The box was destroyed with the focus on it. Its receiver has left the ring and the focus has
    // passed to the one that remains, so no pointer to the dead box is kept.
    EXPECT_EQ(key_focus_chain.focused(), &other);
    EXPECT_EQ(key_focus_chain.first(), &other);
    EXPECT_EQ(key_focus_chain.last(), &other);
    key_focus_chain.filter_key(plat::wm_char, 'a', 0); // reaches only the other
    // The chain is shared and outlives this test, so the local receiver has to be taken out before
    // it goes out of scope.
    key_focus_chain.remove(&other);
    {
        // Focused without being in the ring.
        TextBox2D b;
        make(b);
        // Focus does not need ring membership, so the destructor has to give it up in this case as
        // well.
        b.take_focus();
    }
    EXPECT_EQ(key_focus_chain.focused(), nullptr);
    EXPECT_GT(other_msgs, 0);
}

TEST_F(TextBox2DTest, DrawUnderlinesTheSelectionAndBlinksTheCaret)
{
    Recording2D rec;
    ASSERT_TRUE(rec.started);
    std::memcpy(buf, "abcde", 6);
    TextBox2D b;
    make(b);
    b.caret_index = 4;
    b.anchor_index = 1;
    b.scale = 0.5f;
    b.draw(3, 1, 1, 7);
    // Unfocused: the five glyphs only, their alpha times the scale.
    ASSERT_EQ(rec.primitive_count(3), 10);
    for (const auto& vx : rec.vertices(3))
        EXPECT_EQ(vx.colour >> 24, 0x7Fu);
    rec.view.clear_layers();
    b.take_focus();
    // Set right before draw(), because the elapsed time decides whether the caret shows: 300 ticks
    // is in the shown half, 100 in the hidden one.
    TextBox2D::blink_start = Misc::get_ticks() - 300; // in the shown half
    b.draw(3, 0, 1, 7);
    // The order matters below: the caret is laid in first and the underline second.
    const auto prims = lines(rec, 3);
    const auto v = rec.vertices(3);
    ASSERT_EQ(prims.size(), 2u);
    // The caret: x of index 4 (10 + 23), from y0 + 2 to y0 + H + 1.
    EXPECT_FLOAT_EQ(v[size_t(prims[0].a)].x, 33.0f);
    EXPECT_FLOAT_EQ(v[size_t(prims[0].a)].y, 22.0f);
    EXPECT_FLOAT_EQ(v[size_t(prims[0].b)].y, 30.0f);
    // The underline from index 1 to index 4 at y0 + H + 1.
    EXPECT_FLOAT_EQ(v[size_t(prims[1].a)].x, 15.0f);
    EXPECT_FLOAT_EQ(v[size_t(prims[1].b)].x, 33.0f);
    EXPECT_FLOAT_EQ(v[size_t(prims[1].a)].y, 30.0f);
    rec.view.clear_layers();
    // In the hidden half only the underline; a pass with bit 0 draws nothing.
    TextBox2D::blink_start = Misc::get_ticks() - 100;
    b.draw(3, 0, 1, 7);
    EXPECT_EQ(lines(rec, 3).size(), 1u);
    rec.view.clear_layers();
    b.draw(3, 1, 1, 3);
    EXPECT_EQ(rec.primitive_count(3), 0);
}

} // namespace
