#include "ilib/CollapseBlanks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CollapseBlanks, SqueezesRunsBetweenWordsOnly)
{
    struct Case
    {
        const char* in;
        const char* out;
        int removed;
    };
    const Case cases[] = {
        {"a   b  c", "a b c", 3},     {"  a  b  ", "  a b  ", 1},
        {"a b c", "a b c", 0},        {"   ", "   ", 0},
        {"word", "word", 0},          {"  lead", "  lead", 0},
        {"trail   ", "trail   ", 0},  {"one     two", "one two", 4},
        {"x  y  z  w", "x y z w", 3}, {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.in << '"');
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", c.in);
        EXPECT_EQ(collapse_blanks(buf, static_cast<int>(std::strlen(buf))), c.removed);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST(CollapseBlanks, MissingTextOrNoLengthDoNothing)
{
    EXPECT_EQ(collapse_blanks(nullptr, 5), 0);
    char buf[] = "a   b";
    EXPECT_EQ(collapse_blanks(buf, 0), 0);
    EXPECT_EQ(collapse_blanks(buf, -3), 0);
    EXPECT_STREQ(buf, "a   b");
}

TEST(CollapseBlanks, ScanStopsAtTheLengthOrTheTerminator)
{
    // Only the first character is scanned.
    char one[] = "a  b  c";
    EXPECT_EQ(collapse_blanks(one, 1), 0);
    EXPECT_STREQ(one, "a  b  c");
    // A squeeze takes the length again from the terminator, so the scan
    // then goes on to the end of the text.
    char part[] = "a  b  c";
    EXPECT_EQ(collapse_blanks(part, 3), 2);
    EXPECT_STREQ(part, "a b c");
    // A length past the terminator does not scan beyond it: the bytes after
    // it (here blanks and a letter with no terminator of their own) stay.
    char buf[16] = "ab";
    std::memset(buf + 3, ' ', sizeof buf - 4);
    buf[sizeof buf - 1] = 'z';
    EXPECT_EQ(collapse_blanks(buf, static_cast<int>(sizeof buf)), 0);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(std::string(buf + 3, sizeof buf - 3), std::string(sizeof buf - 4, ' ') + "z");
}

} // namespace
