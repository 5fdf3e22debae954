// The text area: line starts from breaks and wraps, the line limits, caret
// moves across lines, the mouse, the selection underline on several lines,
// and leaving the focus ring when released.
#include "en2d/TextArea2D.h"

#include "FontFixture.h"
#include "TextEntryFixture.h"
#include "en/Input.h"
#include "en2d/Font2D.h"
#include "ilib/CodePage.h"
#include "ilib/Misc.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Drives a text area through the same message and mouse entry points for every case, then reads
// its public fields to see how the text was laid out. Most tests build an area over the fixture's
// font with make(), put the caret somewhere with place(), send characters or key data with type()
// and key(), and compare the text, the line starts, the caret index and the caret line. An index
// at a wrap can belong to two lines, so the caret line is checked on its own. Mouse tests fill the
// shared input state before process(), and the drawing test records the lines laid into a layer.
constexpr intptr_t ext(int scan)
{
    return (intptr_t(scan) << 16) | (intptr_t(1) << 24);
}
constexpr intptr_t k_left = ext(0x4B), k_right = ext(0x4D), k_home = ext(0x47), k_end = ext(0x4F),
                   k_delete = ext(0x53), k_up = ext(0x48), k_down = ext(0x50);

const char* const alphabet = "abcdefghijklmnopqrstuvwxyz0"; // 27 characters

std::vector<int> starts(const TextArea2D& a)
{
    std::vector<int> out;
    for (int k = 0; k < a.break_count; ++k)
        out.push_back(a.line_start_indices[k]);
    return out;
}

class TextArea2DTest : public font_fixture::TextEntryTest
{
protected:
    // x 10..70 (wrap width 61 - 9: nine glyphs a line), `lines` lines high,
    // 11 apart.
    void make(TextArea2D& a, const char* s, int lines = 4, int32_t limit = 200,
              uint8_t align = 0x11)
    {
        // The bottom edge is inclusive: four lines give y 20..63, which is 44 rows.
        a.create(10, 20, 70, int16_t(20 + 11 * lines - 1), s, limit, &font, 0xFFFFFFFF, 0, 2, 0,
                 align, 0, 0);
    }
    // The cast to uint8_t keeps a byte above 127 from arriving as a negative character code.
    static void type(TextArea2D& a, const char* s)
    {
        for (; *s; ++s)
            TextArea2D::on_message(&a, kf_char, uint8_t(*s), 0);
    }
    static void key(TextArea2D& a, intptr_t data)
    {
        TextArea2D::on_message(&a, kf_key_down, 0, data);
    }
    static void place(TextArea2D& a, int index, int line)
    {
        a.caret_index = a.anchor_index = int16_t(index);
        a.caret_line = int16_t(line);
        a.sync();
    }
};

TEST_F(TextArea2DTest, LinesStartAfterBreaksAndWhereTheFontWraps)
{
    struct Case
    {
        const char* text;
        std::vector<int> starts;
    };
    // In the third text the break at 3 starts a line at 4, and nine glyphs later the wrap starts
    // one at 13. In the last, the final break starts an empty line at 7, the length of the text.
    const Case cases[] = {
        {"abcdefgh", {}},
        {"abcdefghijklmnopqrst", {9, 18}}, // inside words, not at spaces
        {"abc\ndefghijklmnop", {4, 13}},
        {"ab\n\ncd\n", {3, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextArea2D a;
        // Eight lines leave room for every case, so nothing is cut off by the height.
        make(a, c.text, 8);
        EXPECT_STREQ(a.text, c.text);
        EXPECT_EQ(starts(a), c.starts);
        // A text that stays on one line has no offsets array at all, so code reading it must check
        // break_count or null first.
        EXPECT_EQ(a.line_start_offsets == nullptr, c.starts.empty());
    }
    TextArea2D a;
    make(a, alphabet);
    EXPECT_EQ(a.line_of(8), 0);
    EXPECT_EQ(a.line_of(9), 1) << "a wrap position belongs to the next line";
    EXPECT_EQ(a.line_of(26), 2);
}

TEST_F(TextArea2DTest, SetTextKeepsTheLinesThatFitAndTheLimit)
{
    TextArea2D a;
    make(a, "a\nb\nc\nd\ne\nf", 4);
    // The break that ends the fourth line is kept, although it opens a fifth, empty line; the text
    // is cut after it.
    EXPECT_STREQ(a.text, "a\nb\nc\nd\n");
    TextArea2D b;
    make(b, alphabet, 4, 5);
    EXPECT_STREQ(b.text, "abcde");
    TextArea2D c;
    make(c, "x", 4, 100000);
    // Larger limits are clamped to the highest int16_t value.
    EXPECT_EQ(c.limit, 32767);
}

TEST_F(TextArea2DTest, EnterStopsAtTheVisibleLinesButTypedAndPastedBreaksDoNot)
{
    TextArea2D a;
    make(a, "", 4);
    // Enter arrives as a carriage return and is stored as a line feed. Three of them make four
    // lines, the full height.
    type(a, "a\rb\rc\rd");
    EXPECT_STREQ(a.text, "a\nb\nc\nd");
    a.pending_key = 0;
    type(a, "\r");
    EXPECT_STREQ(a.text, "a\nb\nc\nd");
    EXPECT_EQ(a.pending_key, 0) << "a refused Enter is not recorded";
    type(a, "\n");
    EXPECT_STREQ(a.text, "a\nb\nc\nd\n");
    EXPECT_EQ(a.caret_line, 4);
    TextArea2D::on_message(&a, kf_paste, reinterpret_cast<intptr_t>("\n\n"), 0);
    EXPECT_EQ(a.break_count, 6);
    EXPECT_EQ(a.caret_line, 6);
}

TEST_F(TextArea2DTest, NoEditMakesMoreThan127LineStarts)
{
    TextArea2D a;
    // A height of 200 lines and a limit of 400 characters keep the other two limits out of the
    // way, so just the cap on line starts can refuse.
    make(a, "", 200, 400);
    const std::string many(127, '\n');
    TextArea2D::on_message(&a, kf_paste, reinterpret_cast<intptr_t>(many.c_str()), 0);
    EXPECT_EQ(a.break_count, 127);
    type(a, "\n");
    EXPECT_EQ(a.break_count, 127);
    EXPECT_EQ(std::string(a.text), many) << "the line break that would exceed is refused";
    // Unlike an Enter refused for the height, this refused character is still recorded.
    EXPECT_EQ(a.pending_key, 10);
    type(a, "x"); // other characters still go in
    EXPECT_EQ(std::string(a.text), many + "x");
    a.clear();
    const std::string more(130, '\n');
    TextArea2D::on_message(&a, kf_paste, reinterpret_cast<intptr_t>(more.c_str()), 0);
    EXPECT_STREQ(a.text, "") << "the paste is refused whole";
    // set_text cuts the same 130 breaks down to 127 where the paste took none of them.
    a.set_text(more.c_str());
    EXPECT_EQ(a.break_count, 127);
    EXPECT_EQ(std::string(a.text), std::string(127, '\n'));
}

TEST_F(TextArea2DTest, LeftAndRightCrossWrapsByLineAndBreaksByCharacter)
{
    TextArea2D a;
    make(a, alphabet);
    place(a, 9, 0); // the end of line 0
    // Crossing a wrap changes the line and leaves the index at 9, since no character lies between
    // the two positions. The next Right then moves to 10.
    key(a, k_right);
    EXPECT_EQ(a.caret_index, 9);
    EXPECT_EQ(a.caret_line, 1);
    key(a, k_right);
    EXPECT_EQ(a.caret_index, 10);
    key(a, k_left);
    key(a, k_left);
    EXPECT_EQ(a.caret_index, 9);
    EXPECT_EQ(a.caret_line, 0) << "left at a wrap start goes to the end of the line above";
    EXPECT_EQ(a.pending_key, 0x4B00);

    TextArea2D b;
    make(b, "abc\ndef");
    place(b, 4, 1);
    key(b, k_left);
    EXPECT_EQ(b.caret_index, 3);
    EXPECT_EQ(b.caret_line, 0);
    key(b, k_right);
    EXPECT_EQ(b.caret_index, 4);
    EXPECT_EQ(b.caret_line, 1);
    // Shift keeps the anchor where it was.
    input.modifiers = 1;
    key(b, k_right);
    key(b, k_right);
    EXPECT_EQ(b.caret_index, 6);
    EXPECT_EQ(b.anchor_index, 4);
}

TEST_F(TextArea2DTest, UpDownHomeAndEndMoveByScreenPosition)
{
    TextArea2D a;
    make(a, alphabet); // lines start at 0, 9 and 18
    place(a, 2, 0);
    a.pending_key = 0;
    key(a, k_up);
    EXPECT_EQ(a.caret_index, 2);
    EXPECT_EQ(a.pending_key, 0) << "up on the first line does nothing";
    key(a, k_down);
    EXPECT_EQ(a.caret_index, 11);
    EXPECT_EQ(a.caret_line, 1);
    EXPECT_EQ(a.anchor_index, 11);
    EXPECT_EQ(a.pending_key, 0x5000);
    key(a, k_end);
    EXPECT_EQ(a.caret_index, 18) << "the end of a wrapped line is the next line's start";
    EXPECT_EQ(a.caret_line, 1);
    key(a, k_home);
    EXPECT_EQ(a.caret_index, 9);
    key(a, k_down);
    key(a, k_down);
    EXPECT_EQ(a.caret_line, 2);
    a.pending_key = 0;
    key(a, k_down);
    EXPECT_EQ(a.pending_key, 0) << "down on the last line does nothing";
    EXPECT_EQ(a.caret_line, 2);
}

TEST_F(TextArea2DTest, EditsLayTheTextOutAgain)
{
    TextArea2D a;
    make(a, "abc\ndef");
    place(a, 3, 0);
    key(a, k_delete); // the line break
    EXPECT_STREQ(a.text, "abcdef");
    EXPECT_EQ(a.break_count, 0);
    place(a, 6, 0);
    type(a, "ghijkl");
    // Twelve glyphs wrap after nine, and the caret at 12 follows onto the new line. Four
    // backspaces leave eight, so the wrap and its line disappear again.
    EXPECT_EQ(starts(a), std::vector<int>{9});
    EXPECT_EQ(a.caret_index, 12);
    EXPECT_EQ(a.caret_line, 1);
    type(a, "\b\b\b\b");
    EXPECT_STREQ(a.text, "abcdefgh");
    EXPECT_EQ(a.caret_line, 0);
    // A paste replaces the selection; the caret line is the anchor's.
    a.anchor_index = 1;
    a.caret_index = 3;
    a.sync();
    TextArea2D::on_message(&a, kf_paste, reinterpret_cast<intptr_t>("XYZXYZXYZ"), 0);
    EXPECT_STREQ(a.text, "aXYZXYZXYZdefgh");
    EXPECT_EQ(a.caret_index, 10);
    EXPECT_EQ(a.caret_line, 1);
    // Cut, then a limit that refuses a character.
    a.anchor_index = 0;
    a.sync();
    TextArea2D::on_message(&a, kf_delete, 0, 0);
    EXPECT_STREQ(a.text, "defgh");
    TextArea2D b;
    make(b, "abc", 4, 3);
    place(b, 3, 0);
    type(b, "d");
    EXPECT_STREQ(b.text, "abc");
    // The refused character is still recorded as the last key.
    EXPECT_EQ(b.pending_key, 'd');
}

TEST_F(TextArea2DTest, ClicksPlaceTheCaretOnTheirLine)
{
    TextArea2D a;
    make(a, alphabet);
    input.ev_mouse = true;
    input.ev_kind = input_left_press;
    input.buttons[0] = {22, 33, 0, 0, 1, 0, 0}; // line 1, near its third glyph
    input.held[0] = true;
    EXPECT_EQ(a.process(), 1);
    EXPECT_EQ(a.focused, 1);
    EXPECT_EQ(a.caret_line, 1);
    EXPECT_EQ(a.caret_index, 11);
    EXPECT_EQ(a.anchor_index, 11);
    // A double click selects the whole text: the anchor goes to 0 and the caret to the end, on the
    // last line.
    input.buttons[0].click_count = 2;
    EXPECT_EQ(a.process(), 1);
    EXPECT_EQ(a.caret_index, 27);
    EXPECT_EQ(a.anchor_index, 0);
    EXPECT_EQ(a.caret_line, 2);
    // A click below the last line's top lands on the last line.
    TextArea2D b;
    make(b, "ab\ncd");
    input.buttons[0] = {69, 60, 0, 0, 1, 0, 0};
    EXPECT_EQ(b.process(), 1);
    EXPECT_EQ(b.caret_line, 1);
    EXPECT_EQ(b.caret_index, 5);
}

TEST_F(TextArea2DTest, LinesAreAlignedInTheRectangle)
{
    struct Case
    {
        uint8_t align;
        int top0, x_end;
    };
    // Two lines (22 pixels) in 44; "ab" is 11 wide in 61.
    const Case cases[] = {{0x11, 20, 21},
                          {0x22, 20 + (43 - 22) / 2, 10 + 11 + (60 - 11) / 2},
                          {0x33, 63 - 22, 69}, // the line break adds its spacing to the width
                          {0x44, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        TextArea2D a;
        make(a, "ab\ncd", 4, 200, c.align);
        EXPECT_EQ(a.line_top(0), c.top0);
        // An alignment of 0x44 gives -1 for every line, so there is no second top to compare.
        if (c.top0 >= 0) {
            EXPECT_EQ(a.line_top(1), c.top0 + 11);
        }
        EXPECT_EQ(a.x_of(2, 0), c.x_end);
    }
}

TEST_F(TextArea2DTest, ASelectionOverThreeLinesIsUnderlinedOnEach)
{
    Recording2D rec;
    ASSERT_TRUE(rec.started);
    TextArea2D a;
    make(a, alphabet);
    a.take_focus();
    a.anchor_index = 2;
    // The selection 2..20 spans the line starts 9 and 18, and the caret line is set to match index
    // 20.
    a.caret_index = 20;
    a.caret_line = 2;
    TextArea2D::blink_start = Misc::get_ticks() - 100; // caret hidden
    a.draw(4, 0, 1, 7);
    std::vector<std::array<float, 3>> got; // x from, x to, y
    const auto v = rec.vertices(4);
    for (const auto& p : rec.primitives(4))
        if (p.kind == 2)
            got.push_back({v[size_t(p.a)].x, v[size_t(p.b)].x, v[size_t(p.a)].y});
    // n glyphs measure 6n - 1 pixels, so nine end at 10 + 53 = 63 and two at 21. Each underline
    // lies 10 below the top of its line: 30, 41 and 52.
    const std::vector<std::array<float, 3>> expected = {
        {21.0f, 63.0f, 30.0f}, {10.0f, 63.0f, 41.0f}, {10.0f, 21.0f, 52.0f}};
    EXPECT_EQ(got, expected);
}

TEST_F(TextArea2DTest, ReleaseFreesTheTextAndLeavesTheRing)
{
    TextArea2D a;
    make(a, alphabet);
    a.set_focusable(1);
    a.take_focus();
    a.release();
    EXPECT_EQ(a.text, nullptr);
    EXPECT_EQ(a.line_start_offsets, nullptr);
    EXPECT_EQ(a.break_count, 0);
    EXPECT_EQ(key_focus_chain.first(), nullptr);
    EXPECT_EQ(key_focus_chain.focused(), nullptr);
    // The receiver may still get a message after release(), so the handler has to cope with a null
    // text.
    TextArea2D::on_message(&a, kf_char, 'x', 0); // nothing to edit
    EXPECT_EQ(a.process(), 0);
}

} // namespace
