// Glyph quads of the font's drawing operations and of text blocks, read back
// from the recording 2D layer: positions, the ellipsis, colour codes,
// glyph limits, paragraph centring, underlays and the cursor.
#include "en2d/Font2D.h"

#include "FontFixture.h"
#include "en2d/TextBlock.h"
#include "ilib/CodePage.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

namespace {

using namespace font_fixture;

class FontDrawTest : public ::testing::Test
{
protected:
    Recording2D rec{0};
    Font2D font;
    void SetUp() override
    {
        code_page.reset();
        ASSERT_TRUE(rec.started);
        make_memory_font(font, 1);
    }
    void TearDown() override { font.release(); }
    int quads(int layer) const { return rec.vertex_count(layer) / 4; }
    // Left edge of quad i as drawn (the corner is half a pixel out).
    float left(int layer, int i) const { return rec.vertices(layer)[size_t(4 * i)].x + 0.5f; }
    float top(int layer, int i) const { return rec.vertices(layer)[size_t(4 * i)].y + 0.5f; }
    uint32_t colour(int layer, int i) const { return rec.vertices(layer)[size_t(4 * i)].colour; }
    void clear_layers()
    {
        for (int l = 1; l <= 10; ++l)
            if (Plane* p = view2d.layer(l))
                p->clear();
    }
    int16_t formatted(const char* text, uint8_t kind, int16_t max_glyphs = -1,
                      uint32_t c = 0xFFFFFFFF, int16_t index = 0)
    {
        clear_layers();
        return font.draw_formatted(0, 0, 300, 200, 1, text, c, 0, 1, 1, 1, 2, 0, 1.f, 1.f, kind,
                                   max_glyphs, nullptr, index);
    }
};

TEST_F(FontDrawTest, OneQuadPerGlyphAtThePen)
{
    EXPECT_EQ(font.draw_text(10, 20, 1, "A B", 0xFFFFFFFF, -1, 0, 1, 2, 0, 1.f, 1.f, nullptr),
              10 + 6 + 5 + 6 - 1);
    ASSERT_EQ(quads(1), 2);
    EXPECT_FLOAT_EQ(left(1, 0), 10.0f);
    EXPECT_FLOAT_EQ(top(1, 0), 20.0f + 1 + 2); // the glyph's top and 2
    EXPECT_FLOAT_EQ(rec.vertices(1)[2].x - 0.5f, 14.0f);
    EXPECT_FLOAT_EQ(left(1, 1), 10.0f + 6 + 5);
}

TEST_F(FontDrawTest, ALineOnePixelTooWideEndsInThreeDotsWithinTheEdge)
{
    // "AAAA" is 23 wide: from 10 to 32.
    EXPECT_EQ(font.draw_text(10, 0, 1, "AAAA", 0xFFFFFFFF, 32, 0, 1, 2, 0, 1.f, 1.f, nullptr), 33);
    EXPECT_EQ(quads(1), 4);
    clear_layers();
    const int16_t end =
        font.draw_text(10, 0, 1, "AAAA", 0xFFFFFFFF, 31, 0, 1, 2, 0, 1.f, 1.f, nullptr);
    ASSERT_EQ(quads(1), 3);
    EXPECT_LE(rec.vertices(1)[10].x - 0.5f, 31.0f);
    EXPECT_LE(end, 31);
}

TEST_F(FontDrawTest, HashCodesColourRemoveOrDrawTheirCharacters)
{
    struct Case
    {
        const char* text;
        int quads;
        uint32_t first_colour; // as stored in the vertex: 0xAARRGGBB
    };
    const Case cases[] = {
        {"##", 1, 0xFFFFFFFF},        {"#Zx", 1, 0xFFFFFFFF},
        {"#CFF0000A", 1, 0xFFFF0000}, {"#CGG0000A", 7, 0xFFFFFFFF}, // not six hex digits: drawn
        {"#RA#NB", 2, 0xFFFF0000},    {"#U#LA", 1, 0xFFFFFFFF}, // an underline never closed draws
                                                                // none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(formatted(c.text, 2), 1);
        ASSERT_EQ(quads(1), c.quads);
        EXPECT_EQ(colour(1, 0), c.first_colour);
    }
    // Kind 3: the same layout in the caller's colour.
    formatted("#RAB #GCD", 2);
    const auto coloured = rec.vertices(1);
    formatted("#RAB #GCD", 3);
    const auto plain = rec.vertices(1);
    ASSERT_EQ(coloured.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].x, coloured[i].x);
        EXPECT_EQ(plain[i].colour, 0xFFFFFFFFu);
    }
}

TEST_F(FontDrawTest, UnderscoreSpansTakeTheCaretColour)
{
    ASSERT_EQ(formatted("_^7ab_c", 1, -1, 0x80FFFFFF, 3), 1);
    ASSERT_EQ(quads(1), 3);
    EXPECT_EQ(colour(1, 0), 0xFFFF0000u); // table colour 7, its own alpha
    EXPECT_EQ(colour(1, 2), 0x80FFFFFFu); // after the span: the caller's
    EXPECT_EQ(font.colour_index, 7);
    // A span without a caret takes colour_index with the caller's alpha.
    ASSERT_EQ(formatted("_a_", 1, -1, 0x80FFFFFF, 3), 1);
    EXPECT_EQ(colour(1, 0), 0x8000FF00u); // table colour 3, green
}

TEST_F(FontDrawTest, TheGlyphLimitCountsTheVisibleGlyphs)
{
    ASSERT_EQ(formatted("ABC", 0, 2), 1);
    EXPECT_EQ(quads(1), 2);
    ASSERT_EQ(formatted("ABC", 0, 0), 1);
    EXPECT_EQ(quads(1), 0);
    ASSERT_EQ(formatted("#Uab#U", 2), 1);
    int lines = 0;
    for (const auto& p : rec.primitives(1))
        lines += p.kind == 2;
    EXPECT_EQ(lines, 1);
}

TEST_F(FontDrawTest, AShortParagraphIsCentredInItsBox)
{
    font.draw_paragraph(0, 0, 99, 99, 1, "AB", 0xFFFFFFFF, 0, 0, 1, 2, 0, 1.f, 1.f, 1, nullptr);
    ASSERT_EQ(quads(1), 2);
    EXPECT_FLOAT_EQ(top(1, 0), float((99 - 9 + 1) / 2 + 1 + 2));
    clear_layers();
    // Right-aligned.
    font.draw_paragraph(0, 0, 99, 99, 1, "AB", 0xFFFFFFFF, 0, 0, 1, 2, 0, 1.f, 1.f, 3, nullptr);
    ASSERT_EQ(quads(1), 2);
    EXPECT_FLOAT_EQ(left(1, 0), 99.0f - 11 + 1);
}

TEST_F(FontDrawTest, ATextBlockDrawsItsUnderlayFirstAndTheCursor)
{
    Font2D under;
    make_memory_font(under, 1);
    DialogFontEntry entry;
    entry.set("std", &font, 0, 0, &under, 1, 1);
    TextBlock b;
    b.set_font(&entry, 0xFF0000FF);
    b.set_rect(10, 20, 100, 50);
    b.set_align(TextBlock::align_left | TextBlock::align_top);
    b.set_flags(TextBlock::flag_font_blend);
    b.set_text("AB");
    b.draw(3, true, false);
    // Underlay (2 quads), text (2 quads), cursor (1 quad).
    ASSERT_EQ(quads(3), 5);
    EXPECT_FLOAT_EQ(left(3, 0), 11.0f);
    EXPECT_FLOAT_EQ(top(3, 0), 22.0f);
    EXPECT_FLOAT_EQ(left(3, 2), 10.0f);
    EXPECT_FLOAT_EQ(top(3, 2), 21.0f);
    EXPECT_FLOAT_EQ(left(3, 3), 16.0f);
    EXPECT_EQ(colour(3, 2), 0xFFFF0000u);
    // The cursor after "AB": from x - 1, one line height tall.
    EXPECT_FLOAT_EQ(left(3, 4), 10.0f + 12 - 1);
    EXPECT_FLOAT_EQ(top(3, 4), 20.0f);
    EXPECT_FLOAT_EQ(rec.vertices(3)[18].y - 0.5f, 20.0f + 12);
    under.release();
}

// One layout serves both passes: in every kind of layout the underlay's glyphs
// are the text's, moved by the underlay's offset.
TEST_F(FontDrawTest, TheUnderlayFollowsTheTextInEveryLayout)
{
    struct Case
    {
        const char* name;
        const char* text;
        uint32_t flags;
        uint32_t align;
        int32_t w, h;
        int glyphs;
        float first_left, first_top, last_left, last_top;
    };
    const uint32_t left_top = TextBlock::align_left | TextBlock::align_top;
    const uint32_t right_bottom = TextBlock::align_right | TextBlock::align_bottom;
    const Case cases[] = {
        {"two lines", "AB\nCD", 0, left_top, 100, 50, 4, 10, 21, 16, 33},
        // Four letters and the dots, on the one line that fits.
        {"ellipsis", "AAAAAAAAAA", TextBlock::flag_char_wrap | TextBlock::flag_ellipsis, left_top,
         30, 12, 7, 10, 21, 46, 21},
        {"right and bottom", "AB", 0, right_bottom, 100, 50, 2, 98, 59, 104, 59},
        // "AAA " and "BBB", each 18 wide, centred in 30 x 50.
        {"word wrap, centred", "AAA BBB", TextBlock::flag_word_wrap, 0, 30, 50, 6, 16, 34, 28, 46},
    };
    Font2D under;
    make_memory_font(under, 1);
    DialogFontEntry entry;
    entry.set("std", &font, 0, 0, &under, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_layers();
        TextBlock b;
        b.set_font(&entry, 0xFF0000FF);
        b.set_rect(10, 20, c.w, c.h);
        b.set_align(c.align);
        b.set_flags(c.flags);
        b.set_text(c.text);
        b.draw(3, false, false);
        ASSERT_EQ(quads(3), 2 * c.glyphs);
        const int n = c.glyphs;
        EXPECT_FLOAT_EQ(left(3, n), c.first_left);
        EXPECT_FLOAT_EQ(top(3, n), c.first_top);
        EXPECT_FLOAT_EQ(left(3, 2 * n - 1), c.last_left);
        EXPECT_FLOAT_EQ(top(3, 2 * n - 1), c.last_top);
        for (int i = 0; i < n; ++i) {
            EXPECT_FLOAT_EQ(left(3, i), left(3, n + i) + 1) << "glyph " << i;
            EXPECT_FLOAT_EQ(top(3, i), top(3, n + i) + 1) << "glyph " << i;
        }
    }
    under.release();
}

} // namespace
