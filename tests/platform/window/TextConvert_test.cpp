/*
 * Checks the conversions between code page 1252, UTF-8 and UTF-16, including how bad input is
 * replaced.
 */
#include "window/TextConvert.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(TextConvert, Cp1252RoundTripsEveryByte)
{
    // Zero is left out because it would end the one-character string.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(unit_to_cp1252(cp1252_to_unit(static_cast<uint8_t>(b))), b);
        const char one[2] = {static_cast<char>(b), 0};
        EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(one).c_str()), std::string(one));
    }
    EXPECT_EQ(cp1252_to_unit(0x80), 0x20AC);
    EXPECT_EQ(cp1252_to_unit(0x9F), 0x0178);
    EXPECT_EQ(unit_to_cp1252(0x4E00), -1);
}

TEST(TextConvert, Utf8ToUtf16HandlesPairsAndMalformedInput)
{
    const struct
    {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"a\xFFz", u"a\xFFFDz"},
        {"\xC3", u"\xFFFD"},         // cut short at the end
        {"\xC0\xAF", u"\xFFFD"},     // overlong
        {"\xED\xA0\x80", u"\xFFFD"}, // a lone surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16);
    }
    EXPECT_EQ(utf16_to_utf8(u"\xD83D\xDE00\u00E9"), "\xF0\x9F\x98\x80\xC3\xA9");
    // Half a pair has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(utf16_to_utf8(u"\xDE00"), "\xEF\xBF\xBD");
    // A character of four bytes, or two UTF-16 units, gives one question mark.
    EXPECT_EQ(utf8_to_cp1252("\xF0\x9F\x98\x80!"), "?!");
}
