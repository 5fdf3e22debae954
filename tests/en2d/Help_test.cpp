// Help texts read from a help file, and tooltips that wait for the pointer
// to rest, drawn into layer 2 with the system font.
#include "en2d/Help.h"

#include "en/GameSettings.h"
#include "en/Input.h"
#include "en/Mousecr.h"
#include "en2d/Font2D.h"
#include "ilib/Misc.h"
#include "support/Recording2D.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A record is a name line, a title line and text up to '~'; what follows on that line is dropped.
// A line of numbers in place of the name makes an area record. The literal is split after \x0b
// because the "af" of "after" would otherwise be read as hex digits of the escape.
std::string help_file()
{
    return "INTRO\r\nThe title\r\nFirst line\r\nsecond~\r\n"
           "LONGNAME1\r\nLong\r\ntext two\x0b"
           "after~ rest\r\n"
           "1 2 3 4 5 6 7 8 9 10 11 12 100 100 199 149 -1 -1\r\nArea title\r\nArea text~\r\n"
           "\x1a";
}

TEST(HelpTest, RecordsBecomeNamedAndAreaEntries)
{
    Help h;
    const std::string f = help_file();
    h.parse_image(f.data(), int32_t(f.size()));
    ASSERT_EQ(h.entry_count, 3);
    // Both ranges are half open: named entries take 0 and 1, the area entry takes 2.
    EXPECT_EQ(h.named_first, 0);
    EXPECT_EQ(h.named_end, 2);
    EXPECT_EQ(h.area_first, 2);
    EXPECT_EQ(h.area_end, 3);
    const HelpEntry* e = h.find_named("INTRO");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->title, "The title");
    EXPECT_STREQ(e->text, "First line second");
    // The line end inside the text became one space: 10 + 1 + 6 = 17 characters, and the length
    // also counts the closing zero.
    EXPECT_EQ(e->text_length, 18);
    // Names keep 8 characters; code 11 is a line feed.
    const HelpEntry* l = h.find_named("LONGNAME");
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->text, "text two\nafter");
    EXPECT_EQ(h.find_named("intro"), nullptr);
    EXPECT_EQ(h.entries[2].numbers[12], 100);
    EXPECT_EQ(h.entries[2].numbers[16], -1);
    EXPECT_STREQ(h.entries[2].text, "Area text");
    h.free();
}

TEST(HelpTest, AFileOfMoreRecordsThanTheTableStopsAtItsEnd)
{
    std::string f;
    // More records than fit: N0 to N299 fill the table, and N300 onwards are dropped.
    for (int i = 0; i < 320; ++i)
        f += "N" + std::to_string(i) + "\r\nT\r\nx~\r\n";
    f += "\x1a";
    Help h;
    h.parse_image(f.data(), int32_t(f.size()));
    EXPECT_EQ(h.entry_count, Help::max_entries);
    EXPECT_NE(h.find_named("N299"), nullptr);
    EXPECT_EQ(h.find_named("N300"), nullptr);
    // A record cut off before its title ends the reading.
    const std::string cut = "ONE\r\nT\r\nx~\r\nTWO\r\n";
    // Parsing again replaces the entries of the earlier image, so the count is 1 and not 301.
    h.parse_image(cut.data(), int32_t(cut.size()));
    EXPECT_EQ(h.entry_count, 1);
    h.free();
}

TEST(HelpTest, LoadReadsOnceAndAMissingFileLeavesTheTableEmpty)
{
    TempDir dir;
    dir.write("RESOURCE/HELP.RES", help_file());
    // load finds the file under RESOURCE in the working directory, so the test moves there first.
    ScopedChdir here(dir.path());
    Help h;
    h.load("HELP.RES");
    EXPECT_EQ(h.loaded, 1);
    EXPECT_EQ(h.markup, 1);
    EXPECT_EQ(h.entry_count, 3);
    h.load("OTHER.RES"); // loaded already: nothing
    EXPECT_EQ(h.entry_count, 3);
    h.free();
    EXPECT_EQ(h.loaded, 0);
    EXPECT_EQ(h.pool, nullptr);
    h.load("NONE.RES");
    // A missing file still counts as loaded, so later loads do nothing until free() resets the
    // flag.
    EXPECT_EQ(h.loaded, 1);
    EXPECT_EQ(h.entry_count, 0);
    EXPECT_EQ(h.find_named("INTRO"), nullptr);
}

// Puts the pointer at 50, 50, the middle of the area ask() requests, and sets the global tip level
// to 2; TearDown restores the old level.
class TooltipTest : public testing::Test
{
protected:
    void SetUp() override
    {
        saved_level = game_settings.cfg.help_tips;
        game_settings.cfg.help_tips = 2;
        input.x = 50;
        input.y = 50;
    }
    void TearDown() override { game_settings.cfg.help_tips = saved_level; }

    bool ask(Help& h, const char* text = "Some words")
    {
        // The pair -1, -1 stands where a third corner would go and leaves the area a rectangle.
        return h.request(40, 40, 60, 60, -1, -1, "Title", text, 0, 0xC80A0A0A, 0xC8FFFFFF, 1, 0);
    }

    uint8_t saved_level = 0;
};

TEST_F(TooltipTest, RequestsCountOnlyUnderThePointerAndNamesAreCut)
{
    Help h;
    // This area ends at 10 while the pointer is at 50: the request is refused and stores no title.
    EXPECT_FALSE(h.request(0, 0, 10, 10, -1, -1, "T", "x", 0, 0, 0, 1, 0));
    EXPECT_EQ(h.tip_title[0], '\0');
    EXPECT_TRUE(ask(h));
    EXPECT_STREQ(h.tip_title, "Title");
    EXPECT_EQ(h.tip_point[0], 50);
    EXPECT_TRUE(h.request_named(40, 40, 60, 60, "ABCDEFGHIJKL", -1, -1, 0));
    EXPECT_STREQ(h.tip_name, "ABCDEFGH");
    // A triangle area.
    EXPECT_TRUE(h.request_named(0, 0, 100, 0, "TRI", 50, 100, 0));
    EXPECT_EQ(h.tip_point[1], 50);
}

TEST_F(TooltipTest, ThePointerMustRestFiftyMilliseconds)
{
    Help h;
    ask(h);
    EXPECT_FALSE(h.pointer_rested()); // the rest begins
    h.rest_start = Misc::get_ticks();
    ask(h);
    EXPECT_FALSE(h.pointer_rested());
    EXPECT_EQ(h.tip_mode, 0);
    // The start is moved back instead of waiting: 60 ms is past the 50 needed. The mode then
    // follows the tip level, 2 here and 1 below.
    h.rest_start = Misc::get_ticks() - 60;
    EXPECT_TRUE(h.pointer_rested());
    EXPECT_EQ(h.tip_mode, 2);
    game_settings.cfg.help_tips = 1;
    EXPECT_TRUE(h.pointer_rested());
    EXPECT_EQ(h.tip_mode, 1);
    // A held button starts the rest again.
    input.held[0] = true;
    EXPECT_FALSE(h.pointer_rested());
    input.held[0] = false;
    // Level 0: no tooltip, the rest untouched.
    game_settings.cfg.help_tips = 0;
    const uint32_t start = h.rest_start;
    EXPECT_FALSE(h.pointer_rested());
    EXPECT_EQ(h.rest_start, start);
    // show_now gives the description at once.
    game_settings.cfg.help_tips = 2;
    h.request(40, 40, 60, 60, -1, -1, "T", "x", 1, 0, 0, 1, 0);
    // The rest has just begun, so the true answer below comes from show_now and not from waiting.
    h.rest_start = Misc::get_ticks();
    EXPECT_TRUE(h.pointer_rested());
    EXPECT_EQ(h.tip_mode, 2);
}

TEST_F(TooltipTest, TheTooltipDrawsItsBoxesInLayerTwoAndStaysOnScreen)
{
    Recording2D rec;
    Help h;
    // Set by hand because draw is called here without a request or a rest before it.
    h.tip_mode = 1;
    h.draw(100, 100, "Title", nullptr, 7);
    // Four frame edges and the fill.
    EXPECT_EQ(rec.primitive_count(2) >= 10, true);
    const auto v = rec.vertices(2);
    ASSERT_GE(v.size(), 20u);
    // The fill is the fifth quad, so its vertices start at 16. Adding 0.5 undoes the half-pixel
    // shift, and the fill begins at 101 because the frame takes column 100.
    const float fill_left = v[16].x + 0.5f, fill_top = v[16].y + 0.5f;
    EXPECT_FLOAT_EQ(fill_left, 101.0f);
    EXPECT_FLOAT_EQ(fill_top, 100.0f + float(mousecr.height) + 7.0f);

    rec.view.clear_layers();
    // Too near the lower right corner for a box below the pointer, so the box is pushed left and
    // placed above it.
    h.draw(635, 470, "Title", nullptr, 7);
    const auto w = rec.vertices(2);
    ASSERT_GE(w.size(), 20u);
    EXPECT_FLOAT_EQ(w[18].x - 0.5f, 639.0f); // ends at the last column
    EXPECT_LT(w[16].y, 470.0f);              // above the pointer

    // Cleared first, so a count of 0 proves that the suppressed call added nothing.
    rec.view.clear_layers();
    h.suppress = 1;
    h.draw(100, 100, "Title", nullptr, 7);
    EXPECT_EQ(rec.vertex_count(2), 0);
    h.suppress = 0;
    h.draw(100, 100, "Title", nullptr, 5); // bit 1 without all of 7
    EXPECT_EQ(rec.vertex_count(2), 0);
}

} // namespace
