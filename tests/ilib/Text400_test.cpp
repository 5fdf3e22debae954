/*
 * Checks a fixed text buffer that holds at most 400 characters and a NUL at index 400. The tests
 * cut over-long input at that limit, format numbers, repeat and slice texts, and call the free
 * functions that return case-changed copies or search. Texts that start as garbage are used where
 * a missing terminator has to show, either as a wrong length or as a last byte that is not 0.
 */
#include "ilib/Text400.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A text whose bytes are all garbage, as one on the stack before clear.
Text400 dirty()
{
    Text400 t;
    std::memset(&t, 'G', sizeof t);
    return t;
}

TEST(Text400, AssignAndAppendCutAt400)
{
    Text400 t = dirty();
    std::string long_text(450, 'a');
    t.assign(long_text.c_str());
    EXPECT_EQ(std::strlen(t.text), 400u);
    EXPECT_EQ(t.text[400], 0);

    // 398 characters leave room for two more, so of "xyz" the 'x' and 'y' land at 398 and 399 and
    // the 'z' is dropped.
    t.assign(std::string(398, 'b').c_str());
    t.append("xyz");
    EXPECT_EQ(std::strlen(t.text), 400u);
    EXPECT_EQ(std::string(t.text + 398), "xy");

    t.assign("abc");
    t.append_n("defgh", 2);
    EXPECT_STREQ(t.text, "abcde");
    t.assign_n("123456", 3);
    EXPECT_STREQ(t.text, "123");
    // A negative count takes the source up to its NUL.
    t.assign_n("123456", -1);
    EXPECT_STREQ(t.text, "123456");
    // A null source counts as the empty text, so callers need no check of their own.
    t.assign(nullptr);
    EXPECT_STREQ(t.text, "");
}

TEST(Text400, EveryOperationLeavesTheLastByteNul)
{
    std::string full(400, 'f');
    using Op = void (*)(Text400&);
    struct Case
    {
        const char* name;
        Op op;
    } cases[] = {
        {"clear", [](Text400& t) { t.clear(); }},
        {"assign", [](Text400& t) { t.assign("x"); }},
        {"assign_n", [](Text400& t) { t.assign_n("xyz", 2); }},
        {"assign_int", [](Text400& t) { t.assign_int(5); }},
        {"copy",
         [](Text400& t) {
             // The source has a 'G' at index 400 as well, so a plain copy of its bytes would fail
             // here: the copy has to end in NUL by itself.
             Text400 other = dirty();
             t.copy(other);
         }},
        {"copy_n",
         [](Text400& t) {
             Text400 other = dirty();
             t.copy_n(&other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text400 t = dirty();
        c.op(t);
        EXPECT_EQ(t.text[400], 0);
    }
    // Appending to a text that is full or was never cleared stays in bounds.
    Text400 t = dirty();
    // The garbage text has no room left, so each append must drop its input, and the length stays
    // 400.
    t.append("more");
    t.append_int(-1234);
    t.append_char('c');
    t.repeat(3);
    EXPECT_EQ(t.text[400], 0);
    EXPECT_EQ(std::strlen(t.text), 400u);
}

TEST(Text400, CopyTakesAll401Bytes)
{
    Text400 a = dirty();
    a.assign("short");
    Text400 b = dirty();
    b.clear();
    b.copy(a);
    EXPECT_EQ(std::memcmp(b.text, a.text, 400), 0); // the bytes behind the NUL too
    EXPECT_EQ(b.text[400], 0);
}

TEST(Text400, Numbers)
{
    Text400 t;
    // A negative number is written in parentheses, with a comma between thousands.
    EXPECT_STREQ(t.assign_int(-1234567), "(1,234,567)");
    t.assign("Tab");
    EXPECT_STREQ(t.append_int(10), "Tab10");
    t.assign_int(1);
    t.append("/");
    EXPECT_STREQ(t.append_int(12345), "1/12,345");
}

TEST(Text400, AppendCharAndRepeat)
{
    Text400 t;
    t.assign("ab");
    EXPECT_STREQ(t.append_char('c'), "abc");
    t.assign(std::string(400, 'z').c_str());
    t.append_char('!');
    EXPECT_EQ(std::strlen(t.text), 400u);
    EXPECT_EQ(t.text[399], 'z');

    struct Case
    {
        // n is the total number of copies, not the number added: "ab" with 3 gives "ababab", and
        // both 1 and 0 leave one copy.
        const char* text;
        int n;
        std::string expected;
    } cases[] = {
        {"ab", 3, "ababab"}, {"ab", 1, "ab"},  {"ab", 0, "ab"},
        {"", 5, ""},         {"abc", 200, ""}, // filled below
    };
    std::string filled;
    // The loop stops at 402 characters, 134 times "abc". Cut to 400 the text ends in the 'a' of
    // the last copy, so repeat may stop in the middle of a copy.
    while (filled.size() < 400)
        filled += "abc";
    cases[4].expected = filled.substr(0, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " x " << c.n);
        t.assign(c.text);
        t.repeat(c.n);
        EXPECT_EQ(std::string(t.text), c.expected);
    }
}

TEST(Text400, Substring)
{
    Text400 t;
    t.assign("0123456789");
    struct Case
    {
        // A start at or behind the end gives "", an n of 0 or less runs to the end, and an n that
        // is too large is cut: 8, 5 on ten digits gives "89".
        int start, n;
        const char* expected;
    } cases[] = {
        {10, 3, ""},    {12, 0, ""},  {3, 0, "3456789"}, {3, -2, "3456789"},
        {3, 4, "3456"}, {8, 5, "89"}, {0, 1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.n);
        EXPECT_STREQ(t.substring(c.start, c.n), c.expected);
    }
    // To the end the result points into the text itself.
    EXPECT_EQ(t.substring(3, 0), t.text + 3);
}

TEST(Text400, CaseCopiesAndSearch)
{
    EXPECT_STREQ(upper_copy("Hello, World"), "HELLO, WORLD");
    EXPECT_STREQ(lower_copy("Hello, World"), "hello, world");
    EXPECT_STREQ(upper_copy("abcdef", 3), "ABC");
    std::string long_text(450, 'q');
    EXPECT_EQ(std::strlen(upper_copy(long_text.c_str())), 400u);
    // The copies share one scratch text.
    const char* first = upper_copy("one");
    // This call overwrites the text that first points to, so a caller must use or copy a result
    // before the next upper_copy or lower_copy.
    lower_copy("TWO");
    EXPECT_STREQ(first, "two");

    EXPECT_EQ(find_substring("abcabc", "abc"), 0);
    EXPECT_EQ(find_substring("abcabc", "cab"), 2);
    // The result is an offset from 0, so not found has to be -1 and cannot be tested as false.
    EXPECT_EQ(find_substring("abcabc", "x"), -1);
}

} // namespace
