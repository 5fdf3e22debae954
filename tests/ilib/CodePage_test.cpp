#include "ilib/CodePage.h"

#include "ilib/TextIter.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_boxes;

int record_box(const char* text, const char*, uint32_t)
{
    g_boxes.push_back(text);
    return plat::id_ok;
}

class CodePageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        code_page.reset();
        g_boxes.clear();
        plat::set_box_answer_hook(record_box);
    }
    void TearDown() override
    {
        code_page.reset();
        plat::set_box_answer_hook(nullptr);
    }
};

std::vector<int> marked(const uint8_t* table)
{
    std::vector<int> out;
    for (int i = 0; i < 256; ++i)
        if (table[i])
            out.push_back(i);
    return out;
}

std::vector<int> span(int first, int last)
{
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CodePageTest, StartsInSingleBytes)
{
    EXPECT_EQ(code_page.mode, 0u);
    EXPECT_EQ(code_page.char_width, 1);
    EXPECT_EQ(code_page.number, 1252u);
    EXPECT_EQ(marked(code_page.lead_bytes), std::vector<int>{});
}

TEST_F(CodePageTest, ChoosesTheMode)
{
    struct Case
    {
        const char* what;
        const char* locale;
        uint32_t number, mode;
        uint32_t want_mode;
        int32_t want_width;
        uint32_t want_mb_page;
        bool box;
    } cases[] = {
        {"known page takes the multibyte mode", nullptr, 932, 3, 1, 1, 932, false},
        {"1252 too", nullptr, 1252, 0, 1, 1, 1252, false},
        {"refused page keeps mode 0", nullptr, 65001, 0, 0, 1, 1252, true},
        {"refused page keeps mode 2", nullptr, 1200, 2, 2, 2, 1252, true},
        {"refused page keeps mode 3", "Klingon", 1, 3, 3, 1, 1252, true},
        {"locale wins over the mode", "Japanese_Japan.932", 1, 2, 1, 1, 932, false},
        {"locale by abbreviation", "kor", 1, 0, 1, 1, 949, false},
        {"locale with its page", ".950", 1, 0, 1, 1, 950, false},
        {"locale with an unknown page", "English.437", 936, 0, 1, 1, 936, false},
        {"the C locale", "C", 1, 0, 1, 1, 1252, false},
        {"the user's default takes the data's page", "", 936, 0, 1, 1, 936, false},
        {"mode above 3 keeps the table", nullptr, 7, 9, 0, 1, 1252, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        code_page.reset();
        g_boxes.clear();
        set_code_page(c.locale, c.number, c.mode, "81-9f");
        EXPECT_EQ(code_page.mode, c.want_mode);
        EXPECT_EQ(code_page.char_width, c.want_width);
        EXPECT_EQ(code_page.number, c.number);
        EXPECT_EQ(code_page.mb_code_page, c.want_mb_page);
        if (c.box)
            EXPECT_EQ(g_boxes, std::vector<std::string>{"Code Page " + std::to_string(c.number) +
                                                        " not supported"});
        else
            EXPECT_TRUE(g_boxes.empty());
    }
}

TEST_F(CodePageTest, MultibyteLeadBytesOfEachPage)
{
    struct Case
    {
        uint32_t number;
        std::vector<int> lead;
    } cases[] = {
        {932, join(span(0x81, 0x9F), span(0xE0, 0xFC))},
        {936, span(0x81, 0xFE)},
        {949, span(0x81, 0xFE)},
        {950, span(0x81, 0xFE)},
        {1252, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        set_code_page(nullptr, c.number, 1, "");
        EXPECT_EQ(marked(code_page.mb_lead), c.lead);
        // Mode 1 leaves the own table alone.
        EXPECT_EQ(marked(code_page.lead_bytes), std::vector<int>{});
    }
}

TEST_F(CodePageTest, LeadByteRangesOfModeThree)
{
    struct Case
    {
        const char* ranges;
        std::vector<int> lead;
    } cases[] = {
        {"81-9f,e0-fc", join(span(0x81, 0x9F), span(0xE0, 0xFC))},
        {"a1", {0xA1}},
        {"f0-1ff", span(0xF0, 0xFF)},
        {"0x90, A0-a2", {0x90, 0xA0, 0xA1, 0xA2}},
        {"zz,,95,-3", {0x95}},
        {"1ff", {}},
        {"c0-b0", {}},
        {"0-2", {1, 2}}, // the terminator is never a lead byte
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges ? c.ranges : "(null)");
        code_page.reset();
        set_code_page("none", 1, 3, c.ranges);
        EXPECT_EQ(code_page.mode, 3u);
        EXPECT_EQ(marked(code_page.lead_bytes), c.lead);
    }
}

TEST_F(CodePageTest, LatinLocaleFoldsLatinLetters)
{
    set_code_page("French_France.1252", 1252, 0, "");
    char text[] = "\xC9t\xE9 \xD7\x8A\xFF";
    TextIter(text).to_lower();
    EXPECT_STREQ(text, "\xE9t\xE9 \xD7\x9A\xFF");
    EXPECT_EQ(TextIter("\xC9T\xC9").compare_nocase("\xE9t\xE9"), 0);
    EXPECT_EQ(to_upper_char(0xFF), 0x9Fu);
    EXPECT_EQ(to_upper_char(0xF7), 0xF7u);

    // Without a locale the same page folds ASCII only.
    code_page.reset();
    set_code_page(nullptr, 1252, 0, "");
    EXPECT_NE(TextIter("\xC9").compare_nocase("\xE9"), 0);
    EXPECT_EQ(TextIter("ABC").compare_nocase("abc"), 0);
}

TEST_F(CodePageTest, ReadsTheCodePageFile)
{
    struct Case
    {
        const char* what;
        std::string file;
        uint32_t number, mode;
        std::vector<int> lead;
        size_t boxes;
    } cases[] = {
        {"locale line", "Japanese\r\n932\r\n0\r\n", 932, 1, {}, 0},
        {"own lead bytes", "none\r\n1\r\n3\r\n81-82,e0\r\n", 1, 3, {0x81, 0x82, 0xE0}, 1},
        {"no ranges line", "none\r\n1\r\n3\r\n", 1, 3, {}, 1},
        {"16-bit units", "none\r\n1\r\n2", 1, 2, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        code_page.reset();
        g_boxes.clear();
        TempDir dir;
        dir.write("Resource/CodePage.res", c.file);
        ScopedChdir cd(dir.path());
        EXPECT_TRUE(load_code_page("RESOURCE\\CODEPAGE.RES"));
        EXPECT_EQ(code_page.number, c.number);
        EXPECT_EQ(code_page.mode, c.mode);
        EXPECT_EQ(marked(code_page.lead_bytes), c.lead);
        EXPECT_EQ(g_boxes.size(), c.boxes);
    }
}

TEST_F(CodePageTest, MissingFileChangesNothing)
{
    TempDir dir;
    ScopedChdir cd(dir.path());
    EXPECT_FALSE(load_code_page("RESOURCE\\CODEPAGE.RES"));
    EXPECT_EQ(code_page.mode, 0u);
    EXPECT_EQ(code_page.number, 1252u);
    EXPECT_TRUE(g_boxes.empty());
}

} // namespace
