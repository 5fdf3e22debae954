// Measuring and laying out text with a font built in memory: widths, line
// counts, the ellipsis, formatted boxes, scrolling and double-byte breaks.
#include "en2d/Font2D.h"

#include "FontFixture.h"
#include "en/DisplayModes.h"
#include "en2d/SWordTable.h"
#include "en2d/View2D.h"
#include "ilib/CodePage.h"
#include "support/CodePageMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace font_fixture;

class FontTextTest : public ::testing::Test
{
protected:
    Font2D font;
    void SetUp() override
    {
        code_page.reset();
        make_memory_font(font, 1, "W");
    }
    void TearDown() override
    {
        font.release();
        code_page.reset();
    }
    int16_t width(const char* text, int16_t wrap = 0, SWordTable* swt = nullptr)
    {
        return font.measure(text, -1, wrap, 0, 1.0f, swt, 0, nullptr, nullptr, 0);
    }
};

TEST_F(FontTextTest, MeasureAddsAdvancesAndSpacingAndCountsLines)
{
    struct Case
    {
        const char* text;
        int16_t wrap;
        int16_t width;
        int16_t lines;
    };
    // Glyphs 5 wide ("W" 9), space 4, spacing 1 after every character.
    const Case cases[] = {
        {"", 0, 0, 1},
        {"A", 0, 5, 1},
        {"AB", 0, 11, 1},
        {"AW", 0, 15, 1},
        {"A B", 0, 16, 1},
        {"A\tB", 0, 44, 1},
        {"AB\nA", 0, 12, 2}, // the widest line keeps its trailing spacing
        {"AB\n", 0, 12, 1},  // a closing new line adds no line
        {"AAAA AAAA", 30, 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(width(c.text, c.wrap), c.width);
        EXPECT_EQ(font_results.measured_lines, c.lines);
        EXPECT_EQ(font.text_height(2, 1.0f), 10 * c.lines + 2 * (c.lines - 1));
    }
    // Scaled metrics are rounded half away from zero where used.
    EXPECT_EQ(font.measure("AB", -1, 0, 0, 1.5f, nullptr, 0, nullptr, nullptr, 0), 18);
    EXPECT_EQ(font.scaled_line_height(1.25f), 13);
    // A limited count, the markup left out, upper case.
    EXPECT_EQ(font.measure("ABAB", 2, 0, 0, 1.0f, nullptr, 0, nullptr, nullptr, 0), 11);
    EXPECT_EQ(font.measure("_^7A_", -1, 0, 0, 1.0f, nullptr, 0, nullptr, nullptr, 1), 9);
    EXPECT_EQ(font.measure("w", -1, 0, 1, 1.0f, nullptr, 0, nullptr, nullptr, 0), 9);
}

TEST_F(FontTextTest, MeasureStopsAtTheFirstWrapWhenABreakIsWanted)
{
    int16_t chars = -1;
    const char* pos = nullptr;
    const char* text = "AAAA AAAA";
    EXPECT_EQ(font.measure(text, -1, 30, 0, 1.0f, nullptr, 1, &chars, &pos, 0), 30);
    EXPECT_EQ(chars, 6);
    EXPECT_EQ(pos, text + 6);
}

TEST_F(FontTextTest, APictureAloneMeasuresThirtyAndTwentyInsideAText)
{
    use_mode(3); // 0xA1 leads a two-byte character
    code_page.lead_bytes[0xA1] = 1;
    SWordTable table;
    EXPECT_EQ(width("\xA1\x10", 0, &table), 30);
    EXPECT_EQ(width("A\xA1\x10", 0, &table), 5 + 1 + 20);
    // Without a table the code is an unknown character: a space's advance.
    EXPECT_EQ(width("\xA1\x10"), 4);
}

TEST_F(FontTextTest, ALineTooWideForItsRightEdgeEndsInThreeDots)
{
    display_modes.select(0); // the right edge is clipped to the screen's
    ASSERT_GE(View2D::screen_width(), 200);
    // "AAAA" is 23 wide: from x 10 it ends at 32.
    EXPECT_EQ(font.draw_text(10, 0, 1, "AAAA", 0xFFFFFFFF, 32, 0, 1, 2, 0, 1.f, 1.f, nullptr), 33);
    const int16_t end =
        font.draw_text(10, 0, 1, "AAAA", 0xFFFFFFFF, 31, 0, 1, 2, 0, 1.f, 1.f, nullptr);
    EXPECT_LE(end, 31);
}

TEST_F(FontTextTest, FormattedBoxScrollsByLinesAndKeepsTheRest)
{
    // Four words of 4 glyphs (24 with spacing): one word a line in a box
    // 30 wide; line step 10.
    const char* text = "AAAA BBBB CCCC DDDD";
    ASSERT_EQ(font.draw_formatted(0, 0, 29, 100, 1, text, 0xFFFFFFFF, 0, 1, 0, 1, 2, 0, 1.f, 1.f, 0,
                                  -1, nullptr, 0),
              1);
    EXPECT_EQ(font_results.lines, 4);
    EXPECT_EQ(*font_results.rest, 0);
    EXPECT_EQ(font_results.bottom, 30 + 10);

    // Two lines fit; the layout stops at the third word.
    ASSERT_EQ(font.draw_formatted(0, 0, 29, 19, 1, text, 0xFFFFFFFF, 0, 1, 0, 1, 2, 0, 1.f, 1.f, 0,
                                  -1, nullptr, 0),
              1);
    EXPECT_EQ(font_results.lines, 2);
    EXPECT_EQ(font_results.rest, text + 10);

    // First line 3: two lines consumed without moving y.
    ASSERT_EQ(font.draw_formatted(0, 0, 29, 19, 1, text, 0xFFFFFFFF, 0, 3, 0, 1, 2, 0, 1.f, 1.f, 0,
                                  -1, nullptr, 0),
              1);
    EXPECT_EQ(font_results.lines, 4);
    EXPECT_EQ(*font_results.rest, 0);

    // A box lower than one line lays out nothing and keeps the last results.
    EXPECT_EQ(font.draw_formatted(0, 0, 29, 7, 1, "X", 0xFFFFFFFF, 0, 1, 0, 1, 2, 0, 1.f, 1.f, 0,
                                  -1, nullptr, 0),
              0);
    EXPECT_EQ(font_results.lines, 4);
}

TEST_F(FontTextTest, AWordLongerThanTheBoxBreaksBetweenCharacters)
{
    ASSERT_EQ(font.draw_formatted(0, 0, 14, 100, 1, "AAAAAAA", 0xFFFFFFFF, 0, 1, 0, 1, 2, 0, 1.f,
                                  1.f, 0, -1, nullptr, 0),
              1);
    // 5 + 1 + 5 = 11; the third glyph would end at 16.
    EXPECT_EQ(font_results.lines, 4);
}

TEST_F(FontTextTest, DoubleByteTextBreaksBeforeEachExtensionCharacter)
{
    use_mode(3);
    code_page.lead_bytes[0x81] = 1;
    const char* text = "AB\x81\x40";
    // Without an extension range the three characters are one word that
    // begins the line, so nothing breaks.
    ASSERT_EQ(font.draw_formatted(0, 0, 10, 100, 1, text, 0xFFFFFFFF, 0, 1, 0, 1, 2, 0, 1.f, 1.f, 0,
                                  -1, nullptr, 0),
              1);
    EXPECT_EQ(font_results.lines, 1);
    // With it, the double-byte character is a word of its own.
    font.ext_low = 0x8140;
    font.ext_high = 0x8142;
    ASSERT_EQ(font.draw_formatted(0, 0, 10, 100, 1, text, 0xFFFFFFFF, 0, 1, 0, 1, 2, 0, 1.f, 1.f, 0,
                                  -1, nullptr, 0),
              1);
    EXPECT_EQ(font_results.lines, 2);
}

TEST_F(FontTextTest, CountLinesAddsUpTheBoxesOfALongText)
{
    int16_t total = -1, first_box = -1;
    font.count_lines(0, 0, 29, 19, "", 0, total, first_box, 1.f, 1.f, 1, nullptr, 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(first_box, 0);
    font.count_lines(0, 0, 29, 19, "AAAA BBBB CCCC DDDD EEEE", 0, total, first_box, 1.f, 1.f, 1,
                     nullptr, 0);
    EXPECT_EQ(first_box, 2);
    EXPECT_EQ(total, 5);
}

TEST_F(FontTextTest, AFontThatIsNotLoadedMeasuresAndDrawsNothing)
{
    Font2D empty;
    EXPECT_EQ(empty.measure("AB", -1, 0, 0, 1.f, nullptr, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(empty.draw_text(7, 0, 1, "AB", 0, -1, 0, 1, 2, 0, 1.f, 1.f, nullptr), 7);
    EXPECT_EQ(empty.draw_formatted(0, 0, 100, 100, 1, "AB", 0, 0, 1, 1, 1, 2, 0, 1.f, 1.f, 2, -1,
                                   nullptr, 0),
              0);
    EXPECT_EQ(empty.find_glyph('A'), nullptr);
}

} // namespace
