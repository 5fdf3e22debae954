// Special words: the trie's shortest match, replacement in place, picture
// codes, animated sprite names and the rows a table is loaded from.
#include "en2d/SWordTable.h"

#include "ilib/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Rows of 24 bytes: word 8, key 4, picture 8, frames 4.
std::string row(const std::string& word, int key, const std::string& picture, int frames)
{
    // resize cuts as well as fills, so a field keeps its width even when the value is too long,
    // and the row stays at the 24 bytes passed to load_rows.
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    return pad(word, 8) + pad(std::to_string(key), 4) + pad(picture, 8) +
           pad(std::to_string(frames), 4);
}

class SWordTableTest : public ::testing::Test
{
protected:
    SWordTable table;
    void SetUp() override
    {
        code_page.reset();
        // The rows are out of key order, so the sort has work to do, and "su" begins "sun", so the
        // two compete for the same text.
        const std::string rows = row("sun", 2, "SUNPIC", 4) + row("su", 1, "SU", 0) +
                                 row("x", 3, "ONE", 0) + row("moon", 3, "Moon", 0);
        table.load_rows(rows.data(), 4, 24);
        table.build_trie();
    }
};

TEST_F(SWordTableTest, RowsAreSortedByKeyAndOneByteWordsLeftOut)
{
    ASSERT_EQ(table.count, 3);
    EXPECT_STREQ(table.records[0].word, "su");
    EXPECT_STREQ(table.records[1].word, "sun");
    EXPECT_STREQ(table.records[2].word, "moon");
    EXPECT_EQ(table.records[1].frames, 4);
    // The stored picture is "Moon", so the search ignores case. It answers a position counted from
    // 1, which leaves 0 for not found.
    EXPECT_EQ(table.find_by_picture("moon"), 3);
    EXPECT_EQ(table.find_by_picture("none"), 0);
    int32_t length = 0, key = 0;
    EXPECT_FALSE(table.match("x marks", length, key));
}

TEST_F(SWordTableTest, TheShortestWordThatBeginsTheTextMatches)
{
    int32_t length = -1, key = -1;
    ASSERT_TRUE(table.match("sunny", length, key));
    // The length is the index of the word's last byte, not its byte count: 1 for "su". replace_at
    // takes the same form.
    EXPECT_EQ(length, 1);
    EXPECT_EQ(key, 1);
    EXPECT_FALSE(table.match("s", length, key));   // the text ends first
    EXPECT_FALSE(table.match("Sun", length, key)); // byte for byte
    SWordTable empty;
    EXPECT_FALSE(empty.match("sun", length, key));
}

TEST_F(SWordTableTest, ReplacingAWordMovesTheRestUpBehindTheTwoCodeBytes)
{
    char text[16] = "moonrise";
    // Last index 3 means four bytes go and two code bytes come in: 8 - 4 + 2 = 6. The second code
    // byte is the key plus 15.
    SWordTable::replace_at(text, 3, 3);
    EXPECT_EQ(std::strlen(text), 6u);
    EXPECT_EQ(uint8_t(text[0]), 0xA1);
    EXPECT_EQ(text[1], 3 + 15);
    EXPECT_STREQ(text + 2, "rise");

    char three[16] = "abcdefgh";
    SWordTable::replace_at(three, 2, 5);
    EXPECT_EQ(std::strlen(three), 7u);
    EXPECT_STREQ(three + 2, "defgh");

    // A two-byte word is as long as its code, so the tail stays where it is.
    char two[8] = "su!";
    SWordTable::replace_at(two, 1, 1);
    EXPECT_EQ(uint8_t(two[0]), 0xA1);
    EXPECT_STREQ(two + 2, "!");
}

TEST_F(SWordTableTest, ReplaceWordsCountsOnTheLowerCasedTextAndReplacesInPlace)
{
    char text[64] = "MOON and Sun";
    // Without replacement the answer is 1 although two words occur, so it is no total.
    EXPECT_EQ(table.replace_words(text, false), 1);
    EXPECT_STREQ(text, "MOON and Sun");
    EXPECT_EQ(table.replace_words(text, true), 2);
    EXPECT_EQ(uint8_t(text[0]), 0xA1);
    EXPECT_EQ(text[1], 3 + 15);
    // "Sun" loses only "su", key 1, code byte 0x10; its "n" stays behind.
    EXPECT_STREQ(text + 2, " and \xA1\x10n");
    char long_text[300];
    std::memset(long_text, 'z', sizeof(long_text));
    std::memcpy(long_text + 250, "moon", 4);
    long_text[299] = 0;
    EXPECT_EQ(table.replace_words(long_text, true), 1);
    EXPECT_EQ(std::strlen(long_text), 297u);
}

TEST_F(SWordTableTest, PictureCodesAndAnimatedSpriteNames)
{
    // The index is the low byte less 15, valid from 0x10 to 0x3F; outside that it is 0.
    EXPECT_EQ(SWordTable::picture_index(0xA110), 1);
    EXPECT_EQ(SWordTable::picture_index(0xA13F), 48);
    EXPECT_EQ(SWordTable::picture_index(0xA10F), 0);
    EXPECT_EQ(SWordTable::picture_index(0xA140), 0);
    EXPECT_EQ(table.record_of(0xA111), &table.records[1]);
    EXPECT_EQ(table.record_of(0xA113), nullptr); // beyond the records
    char name[24];
    const SWordRecord& sun = table.records[1];
    const char* expected[] = {"SUNPIC1", "SUNPIC2", "SUNPIC3", "SUNPIC4", "SUNPIC1"};
    for (uint32_t i = 0; i < 5; ++i) {
        // Each picture lasts 100 time units, and the added 99 tests the last unit of each step. At
        // 499, step 4 wraps round the four frames to picture 1.
        sun.sprite_name(i * 100 + 99, name);
        EXPECT_STREQ(name, expected[i]) << i;
    }
    // With 0 frames the name gets no number, whatever the time.
    table.records[0].sprite_name(12345, name);
    EXPECT_STREQ(name, "SU");
}

} // namespace
