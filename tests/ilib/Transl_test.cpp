/*
 * Loads a table of "source|translation~" lines and swaps whole texts for their translation,
 * handing back the caller's own pointer when there is none. The fixture writes the table to the
 * fixed relative path the loader reads and changes the directory while it loads. The last two
 * tests cover map_high_chars, which converts bytes from 0x80 up in place from code page 850 to
 * 1252.
 */
#include "ilib/Transl.h"

#include "ilib/Mem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TranslTest : public testing::Test
{
protected:
    void load(const std::string& bytes)
    {
        dir.write("RESOURCE/TRANSLAT.RES", bytes);
        // load takes no path and looks below the current directory, so the change must come before
        // it and last until it returns.
        ScopedChdir in(dir.path());
        table.load();
    }

    // The result becomes a std::string, which must not be built from null; the null text is
    // therefore passed to translate directly.
    std::string tr(const char* text) { return table.translate(text); }

    TempDir dir;
    Transl table;
};

TEST_F(TranslTest, TranslatesWholeTextsExactly)
{
    // What follows the '~' is ignored, even another '|', and a last line may end in the byte 0x1A
    // instead of a line break.
    load("Hotel|Hotell~\r\n"
         "Room|Rum~ rest of line | ignored\r\n"
         "Ho|Hx~\r\n"
         "\x82t\xE9|summer~\r\n"
         "Big room|Stort rum~\r\n"
         "Empty|~\r\n"
         "Last|Sist~\x1A");
    EXPECT_EQ(table.loaded, 1);
    EXPECT_EQ(table.entry_count, 7);
    // A text matches only as a whole and in the same case: "Ho" and "Hotel" are separate entries,
    // while "H", "Hotels" and "hotel" come back unchanged.
    struct Case
    {
        const char* text;
        const char* want;
    } cases[] = {
        {"Hotel", "Hotell"},       {"Room", "Rum"},      {"Ho", "Hx"},     {"hotel", "hotel"},
        {"HOTEL", "HOTEL"},        {"Hotels", "Hotels"}, {"H", "H"},       {"\x82t\xE9", "summer"},
        {"Big room", "Stort rum"}, {"Empty", ""},        {"Last", "Sist"}, {"", ""},
        {"Zebra", "Zebra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tr(c.text), c.want);
    }
    const char* same = "unknown";
    // Comparing two char pointers here compares addresses, so an unknown text is returned itself
    // and not as a copy. It lives only as long as the caller's string.
    EXPECT_EQ(table.translate(same), same);
    EXPECT_EQ(table.translate(nullptr), nullptr);
}

TEST_F(TranslTest, MissingFileAndFreeLeaveTextsAlone)
{
    {
        ScopedChdir in(dir.path());
        table.load();
    }
    // A missing table is no error: loaded stays 0 and texts pass through untranslated.
    EXPECT_EQ(table.loaded, 0);
    const char* t = "Hotel";
    EXPECT_EQ(table.translate(t), t);
    load("Hotel|Hotell~\r\n");
    EXPECT_EQ(tr("Hotel"), "Hotell");
    table.free();
    EXPECT_EQ(table.loaded, 0);
    EXPECT_EQ(table.translate(t), t);
}

TEST_F(TranslTest, BadLinesAreSkipped)
{
    load("no separators at all\r\n"
         "A|no tilde\r\n"
         "B~tilde before|bar\r\n"
         "|empty source~\r\n"
         "C|two|bars~\r\n"
         "Good|Fine~\r\n"
         "LF|only~\n"
         "Next|After LF~\n"
         "D|end without tilde");
    // The three entries are Good, LF and Next. A line feed alone ends a line, but a line needs
    // exactly one '|' before its '~' and a source that is not empty.
    EXPECT_EQ(table.entry_count, 3);
    struct Case
    {
        const char* text;
        const char* want;
    } cases[] = {
        {"Good", "Fine"}, {"LF", "only"}, {"Next", "After LF"},
        {"A", "A"},       {"B", "B"},     {"C", "C"},
        {"D", "D"},       {"", ""},       {"no separators at all", "no separators at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tr(c.text), c.want);
    }
}

TEST_F(TranslTest, TheEntryArrayHoldsTheEntriesNotEveryBar)
{
    // 100,000 '|' on a line that is no entry: one entry, one slot.
    load("Hotel|Hotell~\r\n" + std::string(100000, '|') + "\r\nRoom|Rum~\r\n");
    ASSERT_EQ(table.entry_count, 2);
    // The memory block itself is measured, because entry_count alone would not show slots reserved
    // for the bars.
    EXPECT_LE(mem.get_mem_size(table.entries), 2 * sizeof(Transl::Entry));
    EXPECT_EQ(tr("Room"), "Rum");
    EXPECT_EQ(tr("Hotel"), "Hotell");
}

TEST_F(TranslTest, EmptyFileLoadsNoEntries)
{
    load("");
    // An empty file counts as loaded, unlike a missing one.
    EXPECT_EQ(table.loaded, 1);
    EXPECT_EQ(tr("x"), "x");
}

TEST(MapHighChars, Cp850ToCp1252)
{
    struct Case
    {
        uint8_t from;
        uint8_t to;
    } cases[] = {
        {0x82, 0xE9},
        {0x81, 0xFC},
        {0x80, 0xC7},
        {0x9C, 0xA3},
        {0xD5, 0x27},
        {0xE7, 0xDE},
        {0xE8, 0xFE},
        {0xF2, 0x3D},
        {0xF0, 0xB7},
        {0xE1, 0xDF},
        {0xA5, 0xD1},
        {0xFD, 0xB2},
        // No equivalent: unchanged.
        {0xB0, 0xB0},
        {0xEE, 0xEE},
        {0xF7, 0xF7},
        {0xFA, 0xFA},
        {0xFF, 0xFF},
        {0xC9, 0xC9},
        // Below 0x80 never changes.
        {0x41, 0x41},
        {0x3F, 0x3F},
        {0x7F, 0x7F},
        {0x01, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        char text[2] = {static_cast<char>(c.from), 0};
        map_high_chars(text, 1);
        // char may be signed, in which case 0xE9 would compare as -23 without the cast.
        EXPECT_EQ(static_cast<uint8_t>(text[0]), c.to);
    }
}

TEST(MapHighChars, StopsAtLengthAndAtTheNul)
{
    // The NUL in the middle separates the two limits: a length of 2 leaves the third byte alone,
    // and below a length of 100 still stops at the NUL.
    char text[] = "\x82\x81\x82\0\x82";
    map_high_chars(text, 2);
    // The explicit size of 5 makes the comparison go on behind the NUL.
    EXPECT_EQ(std::string(text, 5), std::string("\xE9\xFC\x82\0\x82", 5));
    char more[] = "\x82\x81\0\x82";
    map_high_chars(more, 100);
    EXPECT_EQ(std::string(more, 4), std::string("\xE9\xFC\0\x82", 4));
    // A null text is ignored, whatever the length.
    map_high_chars(nullptr, 5);
}

} // namespace
