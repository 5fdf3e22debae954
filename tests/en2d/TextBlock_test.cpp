// Text blocks: layout (wraps, alignment, ellipsis, clipping), hit testing,
// and editing with the byte and line limits and their overflow policies.
#include "en2d/TextBlock.h"

#include "FontFixture.h"
#include "en2d/Font2D.h"
#include "ilib/CodePage.h"
#include "support/CodePageMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace font_fixture;

// Glyphs advance 6 (width 5 + 1), a space 5, a tab 15; lines are 12 high.
class TextBlockTest : public ::testing::Test
{
protected:
    Font2D font;
    DialogFontEntry entry;
    TextBlock b;

    void SetUp() override
    {
        code_page.reset();
        make_memory_font(font, 1);
        entry.set("std", &font, 0, 0, nullptr, 0, 0);
        b.set_font(&entry, 0xFF000000);
        b.set_rect(0, 0, 100, 100);
        b.set_align(TextBlock::align_left | TextBlock::align_top);
        b.set_flags(0);
    }
    void TearDown() override
    {
        b.reset();
        font.release();
        code_page.reset();
    }
    std::string text() const { return b.text() ? b.text() : "(none)"; }
};

TEST_F(TextBlockTest, AnEmptyTextIsOneLineWithTheCursorInTheMiddleWhenCentred)
{
    b.set_text("");
    EXPECT_EQ(b.line_count(), 1u);
    EXPECT_EQ(b.extent(), (TextBlockPoint{0, 0}));
    b.set_align(0);
    EXPECT_EQ(b.point_of(0), (TextBlockPoint{50, (100 - 12) / 2}));
    EXPECT_EQ(b.line_height(), 12);
    EXPECT_EQ(b.space_width(), 5);
}

TEST_F(TextBlockTest, LinesBreakAtLineBreaksAndWrapOnlyWhenAsked)
{
    struct Case
    {
        const char* text;
        uint32_t flags;
        int32_t box_w;
        uint32_t lines;
        TextBlockPoint extent;
    };
    const uint32_t cw = TextBlock::flag_char_wrap, ww = TextBlock::flag_word_wrap;
    const Case cases[] = {
        {"A\r\nB", 0, 100, 2, {6, 24}},
        {"A\rB", 0, 100, 2, {6, 24}},
        {"A\tB", 0, 100, 1, {27, 12}},
        {"AAAAAAAAAAAAAAAAAAAA", 0, 100, 1, {120, 12}}, // past the right edge
        {"AAAAAAAAAAAAAAAAAAAA", cw, 100, 2, {96, 24}},
        {"abc def", ww, 29, 2, {18, 24}},  // the space belongs to neither line
        {"abcdefgh", ww, 29, 2, {24, 24}}, // a word wider than the box breaks
        {"A", cw, 3, 1, {6, 12}},          // one character wider than the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        b.set_flags(c.flags);
        b.set_rect(0, 0, c.box_w, 100);
        b.set_text(c.text);
        EXPECT_EQ(b.line_count(), c.lines);
        EXPECT_EQ(b.extent(), c.extent);
    }
}

TEST_F(TextBlockTest, WordWrapPutsTheNextWordOnItsOwnLineAndTheHitTestFollows)
{
    b.set_flags(TextBlock::flag_word_wrap);
    b.set_rect(0, 0, 29, 100);
    b.set_text("abc def");
    // Right of the first line: where the next line begins, the space counted.
    EXPECT_EQ(b.index_at(1000, 0), 4u);
    EXPECT_EQ(b.index_at(7, 0), 1u);
    EXPECT_EQ(b.index_at(-5, 13), 4u);
    EXPECT_EQ(b.index_at(1000, 1000), 7u); // below the block: its last line
    EXPECT_EQ(b.point_of(4), (TextBlockPoint{0, 12}));
    EXPECT_EQ(b.point_of(7), (TextBlockPoint{18, 12}));
    EXPECT_EQ(b.point_of(2), (TextBlockPoint{12, 0}));
}

TEST_F(TextBlockTest, DoubleByteCharactersAllowABreakAfterThem)
{
    use_mode(3);
    code_page.lead_bytes[0x81] = 1;
    // Give 0x8140 a glyph: a static range wide enough to hold it.
    Font2D wide;
    make_memory_font(wide, 1);
    wide.glyphs[0].code = 0x8140; // record of code 32 searched by code
    wide.glyphs[0].width = 11;
    DialogFontEntry e;
    e.set("dbc", &wide, 0, 0, nullptr, 0, 0);
    b.set_font(&e, 0);
    b.set_flags(TextBlock::flag_word_wrap);
    b.set_rect(0, 0, 30, 100);
    // Two double-byte characters of 12 and three letters: no spaces, yet
    // the line breaks after the second double-byte character.
    b.set_text("\x81\x40\x81\x40"
               "abc");
    EXPECT_EQ(b.char_count(), 5u);
    EXPECT_EQ(b.line_count(), 2u);
    EXPECT_EQ(b.point_of(2), (TextBlockPoint{0, 12}));
    b.set_font(&entry, 0);
    wide.release();
}

TEST_F(TextBlockTest, OnlyTheLastLineThatIsCutGetsTheEllipsis)
{
    b.set_flags(TextBlock::flag_char_wrap | TextBlock::flag_ellipsis);
    b.set_rect(0, 0, 30, 12);
    b.set_text("AAAAAAAAAA");
    EXPECT_EQ(b.line_count(), 1u);
    // Five letters fit; with the dots the last of them gives way.
    EXPECT_EQ(b.extent(), (TextBlockPoint{24 + 18, 12}));
    // A last visible line that ends at a line break gets none.
    b.set_text("AAA\nAAAA");
    EXPECT_EQ(b.extent(), (TextBlockPoint{18, 12}));
    // Lines below the box are neither counted nor drawn; the first always is.
    b.set_rect(0, 0, 30, 5);
    b.set_text("A\nB");
    EXPECT_EQ(b.line_count(), 1u);
}

TEST_F(TextBlockTest, BothAlignmentBitsMeanLeftAndTop)
{
    b.set_text("AB");
    b.set_align(TextBlock::align_left | TextBlock::align_right | TextBlock::align_top |
                TextBlock::align_bottom);
    EXPECT_EQ(b.point_of(0), (TextBlockPoint{0, 0}));
    b.set_align(TextBlock::align_right | TextBlock::align_bottom);
    EXPECT_EQ(b.point_of(0), (TextBlockPoint{100 - 12, 100 - 12}));
}

TEST_F(TextBlockTest, InsertingFiltersBackspacesAndCarriageReturnsAndReplacesTheSelection)
{
    b.set_text("A\bB\r\nC");
    EXPECT_EQ(text(), "AB\nC");
    EXPECT_EQ(b.byte_length(), 5u);
    EXPECT_EQ(b.char_count(), 4u);
    EXPECT_EQ(b.cursor(), 4u);

    b.set_text("Hello");
    b.set_cursor(1, true);
    b.set_cursor(4, false);
    EXPECT_TRUE(b.has_selection());
    b.insert("i");
    EXPECT_EQ(text(), "Hio");
    EXPECT_EQ(b.cursor(), 2u);
    EXPECT_EQ(b.anchor(), 2u);
    EXPECT_EQ(b.cursor_byte, 2u);

    b.set_cursor(0, true);
    b.delete_before(1);
    EXPECT_EQ(text(), "Hio");
    b.set_cursor(3, true);
    b.delete_after(1);
    EXPECT_EQ(text(), "Hio");
    b.insert(nullptr);
    EXPECT_EQ(text(), "Hio");
}

TEST_F(TextBlockTest, DeletingARangeMovesTheEndsThatWereInsideOrAfterIt)
{
    b.set_text("abcdefgh");
    b.set_cursor(4, true);
    b.move_anchor(7);
    b.delete_range(6, 2); // exchanged: 2..6
    EXPECT_EQ(text(), "abgh");
    EXPECT_EQ(b.cursor(), 2u);
    EXPECT_EQ(b.anchor(), 3u);
    EXPECT_EQ(b.anchor_byte, 3u);
    EXPECT_EQ(b.capacity, 16u);
    b.delete_range(0, 999);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(b.cursor(), 0u);
}

TEST_F(TextBlockTest, OverwriteReplacesAsManyCharactersAsItBrings)
{
    b.set_text("abcd");
    b.set_cursor(1, true);
    b.overwrite("XY");
    EXPECT_EQ(text(), "aXYd");
    b.set_cursor(3, true);
    b.overwrite("12");
    EXPECT_EQ(text(), "aXY12");
}

TEST_F(TextBlockTest, ByteLimitPolicies)
{
    struct Case
    {
        uint32_t flags;
        const char* after;
    };
    const Case cases[] = {
        {0, "abcd"},
        {TextBlock::flag_overflow_head, "bcde"},
        {TextBlock::flag_overflow_lifo, "abcd"},
        {TextBlock::flag_overflow_lifo | TextBlock::flag_overflow_head, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        b.set_flags(c.flags);
        b.set_byte_limit(TextBlock::no_limit);
        b.set_text("abcd");
        b.set_byte_limit(5);
        b.insert("e");
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(b.byte_length(), 5u);
        EXPECT_TRUE(b.within_byte_limit());
        EXPECT_LE(b.cursor(), b.char_count());
        EXPECT_EQ(b.capacity, 16u);
    }
    // A limit set below the text trims at once; one below the terminator's
    // size deletes nothing.
    b.set_flags(0);
    b.set_byte_limit(TextBlock::no_limit);
    b.set_text("abcdef");
    b.set_byte_limit(3);
    EXPECT_EQ(text(), "ab");
    b.set_byte_limit(0);
    EXPECT_EQ(text(), "ab");
}

TEST_F(TextBlockTest, LineLimitDropsTheOldestLinesOrTheEnd)
{
    b.set_flags(TextBlock::flag_overflow_head);
    b.set_text("one\ntwo\nthree");
    b.set_line_limit(1);
    EXPECT_EQ(text(), "three");
    EXPECT_TRUE(b.within_line_limit());

    b.set_flags(0);
    b.set_line_limit(TextBlock::no_limit);
    b.set_text("one\ntwo\nthree");
    b.set_line_limit(2);
    EXPECT_EQ(text(), "one\ntwo\n");

    // Refused character by character: Enter in a one-line field with Lifo.
    b.set_flags(TextBlock::flag_overflow_lifo);
    b.set_line_limit(1);
    b.set_text("ab\ncd");
    EXPECT_EQ(text(), "ab\n");
}

TEST_F(TextBlockTest, DoubleByteIndexesKeepTheirByteOffsets)
{
    use_mode(3);
    code_page.lead_bytes[0x81] = 1;
    b.set_text("a\x81\x40"
               "b");
    EXPECT_EQ(b.char_count(), 3u);
    EXPECT_EQ(b.byte_length(), 5u);
    b.set_cursor(2, true);
    EXPECT_EQ(b.cursor_byte, 3u);
    b.delete_before(1);
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(b.cursor(), 1u);
    EXPECT_EQ(b.cursor_byte, 1u);
}

TEST_F(TextBlockTest, ResetReleasesTheBufferOnceAndKeepsTheStyle)
{
    b.set_text("abc");
    b.reset();
    EXPECT_EQ(b.text(), nullptr);
    EXPECT_EQ(b.capacity, 0u);
    EXPECT_EQ(b.get_flags(), TextBlock::default_flags);
    EXPECT_EQ(b.font, &entry);
    b.reset();
    b.set_text("x");
    EXPECT_EQ(b.capacity, 16u);
    EXPECT_EQ(text(), "x");
    // Without a font or a box nothing is laid out.
    b.set_font(nullptr, 0);
    EXPECT_EQ(b.line_count(), 1u);
    EXPECT_EQ(b.extent(), (TextBlockPoint{0, 0}));
    EXPECT_EQ(b.index_at(10, 10), 0u);
    EXPECT_EQ(b.line_height(), 0);
}

} // namespace
