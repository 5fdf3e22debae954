/*
 * Checks the single-line edit field, the word wrapping and the glyph table of the bitmap font. The
 * field keeps printable ASCII up to a limit, and its edits work at a caret that moves with the
 * text. Wrapping yields start and length pairs into the caller's text and copies nothing.
 */
#include "window/BitmapFont.h"
#include "window/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextField, KeepsToItsLimit)
{
    for (int limit : {127, 31}) {
        SCOPED_TRACE(limit);
        plat::TextField f;
        f.init(limit);
        // The result counts the characters taken, not those offered: of 200, 127 or 31 go in.
        EXPECT_EQ(f.insert_text(std::string(200, 'a').c_str()), limit);
        EXPECT_EQ(f.length(), limit);
        EXPECT_FALSE(f.insert('b'));
        // Room again after a deletion, at the caret.
        f.move_home();
        EXPECT_TRUE(f.erase());
        EXPECT_TRUE(f.insert('b'));
        EXPECT_EQ(f.text()[0], 'b');
        EXPECT_EQ(f.length(), limit);
        char out[256];
        // The count leaves out the closing zero, so a buffer of 4 holds 3 characters.
        EXPECT_EQ(f.copy_to(out, sizeof out), limit);
        EXPECT_EQ(std::string(out), "b" + std::string(static_cast<size_t>(limit - 1), 'a'));
        // A smaller buffer gets what fits and its zero.
        EXPECT_EQ(f.copy_to(out, 4), 3);
        EXPECT_STREQ(out, "baa");
        f.set_text(std::string(300, 'c').c_str());
        EXPECT_EQ(f.length(), limit);
        // Replacing the text cuts it to the limit as well and puts the caret behind its last
        // character.
        EXPECT_EQ(f.caret(), limit);
    }
}

TEST(TextField, TakesPrintableAsciiOnly)
{
    plat::TextField f;
    f.init(31);
    // "né\tx\n" in UTF-8: the accent's two bytes and the controls are dropped.
    EXPECT_EQ(f.insert_text("n\xC3\xA9\tx\n"), 2);
    EXPECT_STREQ(f.text(), "nx");
    // 127 is a control character. The two lines below try the ends of the accepted range, '~'
    // (126) and the space (32).
    EXPECT_FALSE(f.insert(127));
    EXPECT_TRUE(f.insert('~'));
    EXPECT_TRUE(f.insert(' '));
}

TEST(TextField, EditsAtTheCaret)
{
    plat::TextField f;
    f.init(10);
    f.insert_text("hotel");
    // Two steps back from 5 put the caret at 3, so "XY" lands after "hot" and leaves the caret at
    // 5.
    f.move_left();
    f.move_left();
    f.insert_text("XY");
    EXPECT_STREQ(f.text(), "hotXYel");
    EXPECT_EQ(f.caret(), 5);
    // Backspace takes the Y before the caret, which moves to 4. The erase after it takes the e
    // behind the caret.
    EXPECT_TRUE(f.backspace());
    EXPECT_STREQ(f.text(), "hotXel");
    EXPECT_TRUE(f.erase());
    EXPECT_STREQ(f.text(), "hotXl");
    f.move_end();
    EXPECT_FALSE(f.erase());
    f.move_home();
    EXPECT_FALSE(f.backspace());
    f.move_left();
    EXPECT_EQ(f.caret(), 0);
    f.init(0); // a limit below 1 is taken as 1
    EXPECT_EQ(f.insert_text("ab"), 1);
}

TEST(BitmapFont, WrapsWordsAndBreaks)
{
    struct Case
    {
        const char* text;
        int columns;
        std::vector<std::string> lines;
    };
    // A line may fill its width exactly: "report can" has 10 characters. A word longer than the
    // width is cut, and empty text gives no line at all.
    const Case cases[] = {
        {"an error report can be created", 10, {"an error", "report can", "be created"}},
        {"one\n\ntwo", 10, {"one", "", "two"}},
        {"abcdefghijklmnop", 6, {"abcdef", "ghijkl", "mnop"}},
        {"", 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plat::TextLine lines[16];
        int n = plat::wrap_text(c.text, c.columns, lines, 16);
        // Stops here on a wrong count, so the loop cannot index past the expected lines.
        ASSERT_EQ(n, static_cast<int>(c.lines.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_LE(lines[i].length, c.columns);
            EXPECT_EQ(std::string(c.text + lines[i].start, static_cast<size_t>(lines[i].length)),
                      c.lines[static_cast<size_t>(i)]);
        }
    }
    plat::TextLine few[2];
    // The text needs six lines but there is room for two, so wrapping stops at 2.
    EXPECT_EQ(plat::wrap_text("a b c d e f", 1, few, 2), 2);
}

TEST(BitmapFont, GlyphsFitTheirCell)
{
    // Every printable character draws something (but the space), within five columns.
    for (char c = 33; c < 127; ++c) {
        int set = 0;
        for (int row = 0; row < plat::font_cell_height; ++row) {
            // Only the low five bits may be set, one for each column.
            EXPECT_EQ(plat::font_row(c, row) & ~0x1F, 0);
            set += plat::font_row(c, row) != 0;
        }
        EXPECT_GT(set, 0) << c;
    }
    for (int row = 0; row < plat::font_cell_height; ++row) {
        EXPECT_EQ(plat::font_row(' ', row), 0);
        // A character without a glyph is drawn as a question mark.
        EXPECT_EQ(plat::font_row('\x01', row), plat::font_row('?', row));
    }
    // The first row below the cell reads as empty.
    EXPECT_EQ(plat::font_row('A', plat::font_cell_height), 0);
}

} // namespace
