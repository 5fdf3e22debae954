/*
 * Checks the helper class Misc: text fields, number texts, random draws, rounding, grid geometry,
 * file tests, memory fills and searches in plain arrays. Most tests walk a table of inputs and
 * expected results. Positions in texts and arrays count from 1, and the searches return 0 for not
 * found. The random functions advance a seed held in the object, so the exact checks set it first
 * and depend on the order of the draws. Writers into fixed buffers run against Guarded, which
 * shows a write past the end.
 */
#include "ilib/Misc.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A destination with guard bytes behind it, to catch writes past its end.
struct Guarded
{
    char dst[8];
    // Both members are byte arrays, so guard begins right behind dst and a ninth byte written to
    // dst lands in it.
    unsigned char guard[8];

    Guarded()
    {
        // dst starts without a terminator, so a function that leaves it out is noticed.
        std::memset(dst, 'X', sizeof dst);
        std::memset(guard, 0x5A, sizeof guard);
    }
    bool intact() const
    {
        for (unsigned char g : guard)
            if (g != 0x5A)
                return false;
        return true;
    }
};

// ---------------------------------------------------------------------------
// Fields and texts

TEST(MiscFields, FieldToIntReadsAtMost120Characters)
{
    // The width ends the number even inside its digits, so 12345 read with width 3 is 123. Values
    // beyond 32 bits stop at the nearest limit. In the last row 119 blanks leave room for one
    // digit before the 120-character limit, and the result is 1.
    struct Case
    {
        std::string field;
        int width;
        int32_t expected;
    } cases[] = {
        {"  42  ", 6, 42},
        {"-17x", 4, -17},
        {"12345", 3, 123},
        {"abc", 3, 0},
        {"      ", 6, 0},
        {"99999999999", 11, INT32_MAX},
        {"-99999999999", 12, INT32_MIN},
        // The field ends at a NUL even when the width says more.
        {std::string("7\0"
                     "99",
                     4),
         4, 7},
        // Digits after the 120th character are not part of the field.
        {std::string(119, ' ') + "12345", 200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(misc.field_to_int(c.field.data(), c.width), c.expected);
    }
}

TEST(MiscFields, FieldToFloatAndCopyTrim)
{
    // Width 5 covers the blank, 2.5 and one more blank; the 9 lies outside the field.
    EXPECT_FLOAT_EQ(misc.field_to_float(" 2.5  9", 5), 2.5f);
    EXPECT_FLOAT_EQ(misc.field_to_float("abc", 3), 0.0f);

    EXPECT_STREQ(misc.field_copy_trim("NAME    NEXT", 8), "NAME");
    EXPECT_STREQ(misc.field_copy_trim("        ", 8), "");
    std::string wide = std::string(130, 'a');
    // The field is 130 wide, but the copy stops at 120 characters.
    EXPECT_EQ(std::strlen(misc.field_copy_trim(wide.c_str(), 130)), 120u);
}

TEST(MiscFields, FieldCopyDropsTrailingBlanksAndFitsTheDestination)
{
    // Eight characters of field and one for the terminator.
    char name[9];
    Misc::field_copy(name, "HEADER  SETNAME", 8);
    EXPECT_STREQ(name, "HEADER");
    Misc::field_copy(name, "   ", 3);
    EXPECT_STREQ(name, "");

    Guarded g;
    // The destination's size wins over the width: 7 of the 16 characters and the terminator fill
    // dst.
    Misc::field_copy(g.dst, "ABCDEFGHIJKLMNOP", 16);
    EXPECT_STREQ(g.dst, "ABCDEFG");
    EXPECT_TRUE(g.intact());
}

TEST(MiscFields, FieldLengths)
{
    // trailing is the length without the blanks at the end, leading the length without those at
    // the start. An n of -1 means up to the end of the text. From position 3, xxab with two blanks
    // is the field ab and two blanks, so trailing is 2 and leading 4.
    struct Case
    {
        const char* text;
        int position, n, trailing, leading;
    } cases[] =
        {
            {"ab  ", 1, 4, 2, 4}, {"  ab  ", 1, -1, 4, 4}, {"xxab  ", 3, 4, 2, 4},
            {"  ab", 1, 4, 4, 2}, {"    ", 1, 4, 0, 0},    {"abc", 2, -1, 2, 2},
            {"ab", 1, 10, 2, 2}, // the field stops at the end of the text
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Misc::field_length(c.text, c.position, c.n), c.trailing);
        EXPECT_EQ(Misc::field_length_lead(c.text, c.position, c.n), c.leading);
    }
}

TEST(MiscFields, MidFindCharFindText)
{
    char out[16];
    // A start past the end gives an empty text and still returns 1; an n that is too large stops
    // at the end of the text.
    struct MidCase
    {
        const char* src;
        int position, n;
        const char* expected;
    } mids[] = {{"abcdef", 2, 3, "bcd"},
                {"abcdef", 4, -1, "def"},
                {"abc", 5, 2, ""},
                {"abcdef", 5, 10, "ef"}};
    for (const MidCase& c : mids) {
        SCOPED_TRACE(c.src);
        EXPECT_EQ(Misc::mid(out, c.src, c.position, c.n), 1);
        EXPECT_STREQ(out, c.expected);
    }

    // The result counts from the start of the text, not from the start of the search: from
    // position 3 the next comma is at 4. The last argument is an end position, not a length, so 3
    // to 3 looks at b alone.
    EXPECT_EQ(Misc::find_char("a,b,c", ',', 1, -1), 2);
    EXPECT_EQ(Misc::find_char("a,b,c", ',', 3, -1), 4);
    EXPECT_EQ(Misc::find_char("a,b,c", ',', 3, 3), 0);
    EXPECT_EQ(Misc::find_char("a,b,c", 'z', 1, -1), 0);
    EXPECT_EQ(Misc::find_char("a,b", ',', 9, -1), 0);

    EXPECT_EQ(Misc::find_text("hello world", "wor", 1, -1), 7);
    // The whole word must lie within the end position: wor covers 7 to 9, so an end of 9 finds it
    // and 8 does not.
    EXPECT_EQ(Misc::find_text("hello world", "wor", 1, 9), 7);
    EXPECT_EQ(Misc::find_text("hello world", "wor", 1, 8), 0);
    EXPECT_EQ(Misc::find_text("hello world", "o", 6, -1), 8);
    EXPECT_EQ(Misc::find_text("abc", "x", 1, -1), 0);
}

TEST(MiscFields, CutAtWordDropsOnlyAWordCutInTwo)
{
    // Cutting hello world foo at 8 leaves hello wo; the next character belongs to the same word,
    // so wo is dropped with the blank before it. At 11 the next character is a blank, and world
    // stays.
    struct Case
    {
        const char* src;
        int n;
        const char* expected;
    } cases[] = {
        {"hello world foo", 8, "hello"},
        {"hello world foo", 11, "hello world"},
        {"hello world", 11, "hello world"}, // the last word ends at the cut
        {"helloworld", 5, "hello"},         // one word: nothing to drop
        {"hi", 5, "hi"},
        {"a b", 2, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        char out[32];
        Misc::cut_at_word(out, c.src, c.n);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(MiscTexts, TrimFirstWordAndCopies)
{
    char t[32];
    // The three calls below change t in place, each working on what the one before left, so their
    // order matters.
    std::strcpy(t, "  two words  ");
    EXPECT_STREQ(Misc::trim_right(t), "  two words");
    EXPECT_STREQ(Misc::trim_left(t), "two words");
    EXPECT_STREQ(Misc::first_word(t), "two");
    std::strcpy(t, "   ");
    EXPECT_STREQ(Misc::trim_right(t), "");

    char out[32];
    Misc::copy_trim_right(out, "ab  ");
    EXPECT_STREQ(out, "ab");
    Misc::copy_trim_left(out, "  ab ");
    EXPECT_STREQ(out, "ab ");
    Misc::copy_first_word(out, "  first second");
    EXPECT_STREQ(out, "first");
    Misc::blanks(out, 3);
    EXPECT_STREQ(out, "   ");

    // A count of 0 looks at the whole text, and an empty text counts as blank. A count that
    // reaches beyond the end fails.
    EXPECT_TRUE(Misc::is_blank("   ", 0));
    EXPECT_TRUE(Misc::is_blank("", 0));
    EXPECT_TRUE(Misc::is_blank("  x", 2));
    EXPECT_FALSE(Misc::is_blank("  x", 3));
    EXPECT_FALSE(Misc::is_blank(" ", 4)); // the end of the text is no blank
}

TEST(MiscTexts, PadFromTheEndOrFromAMark)
{
    // With a mark, the text from the mark on is replaced by blanks: ab|cd becomes ab and four
    // blanks. With 0 the padding starts at the end of the text, and a text longer than the width
    // is cut to it.
    struct Case
    {
        const char* text;
        int width;
        char c;
        const char* expected;
    } cases[] = {
        {"abc", 6, 0, "abc   "},
        {"ab|cd", 6, '|', "ab    "},
        {"abcdefgh", 4, 0, "abcd"},
        {"abc", 3, 0, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char t[16];
        std::strcpy(t, c.text);
        Misc::pad(t, c.width, c.c);
        EXPECT_STREQ(t, c.expected);
    }
}

TEST(MiscTexts, BoundedFormsNeverOverrun)
{
    // The first blank comes after 26 letters, so even the functions that stop at a word have more
    // than 7 characters to write.
    const char* longer = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnop";
    // Each entry passes dst as an array and gives no size, so the bounded form has to take the
    // limit from the array type. The counts of 40 are far beyond its 8 bytes.
    std::vector<std::pair<const char*, void (*)(Guarded&, const char*)>> writers = {
        {"field_copy", [](Guarded& g, const char* s) { Misc::field_copy(g.dst, s, 40); }},
        {"mid", [](Guarded& g, const char* s) { Misc::mid(g.dst, s, 1, -1); }},
        {"cut_at_word", [](Guarded& g, const char* s) { Misc::cut_at_word(g.dst, s, 40); }},
        {"copy_trim_right", [](Guarded& g, const char* s) { Misc::copy_trim_right(g.dst, s); }},
        {"copy_trim_left", [](Guarded& g, const char* s) { Misc::copy_trim_left(g.dst, s); }},
        {"copy_first_word", [](Guarded& g, const char* s) { Misc::copy_first_word(g.dst, s); }},
        {"blanks", [](Guarded& g, const char*) { Misc::blanks(g.dst, 40); }},
        {"pad",
         [](Guarded& g, const char*) {
             // pad reads the text that is already there, and Guarded starts without a terminator,
             // so dst is made empty first.
             g.dst[0] = 0;
             Misc::pad(g.dst, 40, 0);
         }},
        {"file_name_part", [](Guarded& g, const char* s) { Misc::file_name_part(g.dst, s); }},
        {"change_extension",
         [](Guarded& g, const char* s) { Misc::change_extension(g.dst, "NAME.", s); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        Guarded g;
        write(g, longer);
        EXPECT_TRUE(g.intact());
        EXPECT_EQ(g.dst[sizeof g.dst - 1], 0);
        // A full 7 characters are expected: stopping early would be as wrong as running over.
        EXPECT_EQ(std::strlen(g.dst), sizeof g.dst - 1);
    }
    // The pointer forms take the size they are given.
    char small[4];
    // A size of 4 holds three characters and the terminator.
    Misc::field_copy(small, sizeof small, "ABCDEFG", 7);
    EXPECT_STREQ(small, "ABC");
    Misc::field_copy(small, 0, "ABCDEFG", 7); // no room: nothing written
    EXPECT_STREQ(small, "ABC");
}

TEST(MiscTexts, CharactersAndComparisons)
{
    EXPECT_EQ(Misc::upper_char('a'), 'A');
    EXPECT_EQ(Misc::upper_char('Z'), 'Z');
    // Only the 26 plain letters change case; a byte above 0x7F comes back as it is.
    EXPECT_EQ(Misc::upper_char('\xE4'), '\xE4');
    EXPECT_EQ(Misc::lower_char('Q'), 'q');
    EXPECT_EQ(Misc::lower_char('1'), '1');
    for (char c : std::string("aZ09.:\\_"))
        EXPECT_TRUE(Misc::is_name_char(c)) << c;
    for (char c : std::string(" -/*"))
        EXPECT_FALSE(Misc::is_name_char(c)) << c;

    // The field ends at a blank or at the end of the text, so SOUND 1 matches but SOUNDS does not.
    EXPECT_TRUE(Misc::field_equals("SOUND 1", "SOUND"));
    EXPECT_TRUE(Misc::field_equals("SOUND", "SOUND"));
    EXPECT_FALSE(Misc::field_equals("SOUNDS", "SOUND"));
    EXPECT_FALSE(Misc::field_equals("sound", "SOUND"));
    EXPECT_TRUE(Misc::text_equals("abc", "abc"));
    EXPECT_FALSE(Misc::text_equals("abc", "ABC"));
    EXPECT_TRUE(Misc::text_equals_nocase("abc", "ABC"));
    EXPECT_FALSE(Misc::text_equals_nocase("abc", "ABCD"));
}

TEST(MiscTexts, CompareNocaseOrdersAsFoldedUnsignedBytes)
{
    // The row with [ and a shows that letters are folded to lower case: 0x5B is below 0x61, but
    // would be above 0x41. The byte 0xE9 sorts after a because bytes count as unsigned. With a
    // count, the compare still ends at the terminator, so ab equals AB at 8.
    struct Case
    {
        const char* a;
        const char* b;
        size_t n; // 0: the whole-text compare
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABC", 0, 0},
        {"abc", "ABD", 0, -1},
        {"abcd", "ABC", 0, 1},
        {"", "", 0, 0},
        {"a", "\xE9", 0, -1},
        {"[", "a", 0, -1},
        {"STOPEXTRA 1", "stopextra", 9, 0},
        {"EXTRA", "extrb", 4, 0},
        {"EXTRA", "extrb", 5, -1},
        {"ab", "AB", 8, 0},
        {"ab", "ABC", 8, -1},
        {"x", "y", 1, -1},
        {"TS_x", "ts_y", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b + " n=" + std::to_string(c.n));
        const int32_t r =
            c.n ? Misc::compare_nocase_n(c.a, c.b, c.n) : Misc::compare_nocase(c.a, c.b);
        // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1 before comparing.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        // Swapping the texts must turn the sign around, as a sort needs.
        const int32_t back =
            c.n ? Misc::compare_nocase_n(c.b, c.a, c.n) : Misc::compare_nocase(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
    // Nothing is read past n, even without a terminator.
    const char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(Misc::compare_nocase_n(unterminated, "ABCD", 3), 0);
}

TEST(MiscTexts, TextHash)
{
    // sum += c x (i + sum + 1), characters signed.
    EXPECT_EQ(Misc::text_hash("", -1), 0);
    // For ab the sum after a is 97 x 1; b then adds 98 x (1 + 97 + 1), which is 98 x 99. A length
    // of -1 takes the whole text.
    EXPECT_EQ(Misc::text_hash("a", -1), 97);
    EXPECT_EQ(Misc::text_hash("ab", -1), 97 + 98 * 99);
    EXPECT_EQ(Misc::text_hash("abc", 2), 97 + 98 * 99);
    EXPECT_EQ(Misc::text_hash("\xFF", -1), -1);
}

// ---------------------------------------------------------------------------
// Numbers to text

TEST(MiscNumbers, IntToTextStyles)
{
    // Styles 0 to 4 put negative values in brackets, with the dollar or percent sign inside.
    // Styles 5 and 6 use a minus instead, and 6 also writes a plus, even for 0. The magnitude of
    // INT32_MIN does not fit in 32 bits, so that row fails if the value is simply negated.
    struct Case
    {
        int32_t value;
        int style;
        const char* expected;
    } cases[] = {
        {1234567, 0, "1,234,567"},
        {-1234, 0, "(1,234)"},
        {-5, 2, "($5)"},
        {45, 3, "45%"},
        {0, 6, "+0"},
        {-45, 3, "(45%)"},
        {999, 1, "999"},
        {1000, 1, "1,000"},
        {1234567, 4, "1234567"},
        {-1234567, 4, "(1234567)"},
        {-1234, 5, "-1,234"},
        {-1234, 6, "-1,234"},
        {1234, 6, "+1,234"},
        {1234, 2, "$1,234"},
        {123456, 1, "123,456"},
        {INT32_MIN, 1, "(2,147,483,648)"},
        {INT32_MAX, 5, "2,147,483,647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(Misc::int_to_text(c.value, c.style), c.expected);
    }
}

TEST(MiscNumbers, MoneyToText)
{
    // From 1,000 on the cents are cut off, not rounded: 1234567.89 gives 1,234,567. Below that two
    // decimals are always shown.
    struct Case
    {
        double value;
        int style;
        const char* expected;
    } cases[] = {
        {12.5, 0, "12.50"},     {0.05, 0, "0.05"},
        {1234.56, 0, "1,234"},  {-12.5, 0, "(12.50)"},
        {999.99, 2, "$999.99"}, {-0.5, 2, "($0.50)"},
        {0, 0, "0.00"},         {1234567.89, 1, "1,234,567"},
        {12.5, 3, "12.50%"},    {-12.5, 3, "(12.50%)"},
        {-1000, 1, "(1,000)"},  {1e12, 1, "1,000,000,000,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(Misc::money_to_text(c.value, c.style), c.expected);
    }
}

TEST(MiscNumbers, OtherNumberTexts)
{
    EXPECT_STREQ(Misc::int_text(-1234), "-1234");
    EXPECT_STREQ(Misc::int_text(0), "0");
    // The last eight bytes are written as one group, without the dash that is usual after the
    // second of them.
    Guid g{0x89ABCDEF, 0x0123, 0xFEDC, {0, 1, 2, 3, 0xA4, 0xB5, 0xC6, 0xD7}};
    EXPECT_STREQ(Misc::guid_to_text(g), "{89ABCDEF-0123-FEDC-00010203A4B5C6D7}");
    EXPECT_STREQ(Misc::ordinal_text(1234), "1,234.");
    EXPECT_STREQ(Misc::roman_text(1), "I");
    EXPECT_STREQ(Misc::roman_text(4), "IV");
    // Here the numerals end at 10, unlike format_roman_text, which goes on to 3999.
    EXPECT_STREQ(Misc::roman_text(10), "X");
    EXPECT_STREQ(Misc::roman_text(0), "");
    EXPECT_STREQ(Misc::roman_text(11), "");
}

// ---------------------------------------------------------------------------
// Random numbers

TEST(MiscRandom, ExactSequenceFromSeedOne)
{
    // r is bits 16 to 30 of the new seed: 22695478 / 65536 gives 346, and 2156045615 / 65536 gives
    // 32898, which without its top bit is 130.
    struct Step
    {
        uint32_t seed;
        int32_t r;
    } steps[] = {
        {22695478u, 346},  {2156045615u, 130},   {2867233980u, 10982},
        {71484141u, 1090}, {2911408402u, 11656}, {2613937339u, 7117},
    };
    Misc m;
    m.set_seed(1);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seed);
        EXPECT_EQ(m.random15(), s.r);
        EXPECT_EQ(m.get_seed(), s.seed);
    }

    // Each draw takes one step; random (n) scales r by n / 32768.
    m.set_seed(1);
    // The first draw is 346 x 100 / 32768 = 1.05, cut to 1; the third is 10982 x 100 / 32768 =
    // 33.5, cut to 33.
    int32_t scaled[] = {1, 0, 33, 3, 35, 21};
    for (int32_t expected : scaled)
        EXPECT_EQ(m.random(100), expected);

    // random_step gives the new seed itself, as a signed value.
    m.set_seed(1);
    EXPECT_EQ(m.random_step(), 22695478);
    // The second seed, 2156045615, is above the signed range and reads as itself minus 2^32.
    EXPECT_EQ(m.random_step(), -2138921681);
}

TEST(MiscRandom, ScaledDraws)
{
    Misc m;
    m.set_seed(1); // r = 346, 130, 10982
    // random_unit divides by 32768 and so stays below 1. The closed form and random_frange divide
    // by 32767, which lets the largest draw reach the upper end.
    EXPECT_FLOAT_EQ(m.random_unit(), 346.0f / 32768.0f);
    EXPECT_FLOAT_EQ(m.random_unit_closed(), 130.0f / 32767.0f);
    EXPECT_FLOAT_EQ(m.random_frange(0.0f, 2.0f), 10982.0f / 32767.0f * 2.0f);

    m.set_seed(1);
    // The draw is scaled to the span of 10, rounded and added to the lower end, so both 10 and 20
    // can come up.
    EXPECT_EQ(m.random_range(10, 20), 10); // 0.1 + 0.5 -> 0
    EXPECT_EQ(m.random_range(10, 20), 10);
    EXPECT_EQ(m.random_range(10, 20), 13); // 3.35 + 0.5 -> 3

    // The order of calls in the loop fixes which draw each function gets; the limits checked here
    // must hold for any draw.
    m.set_seed(12345);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(m.random(1), 0);
        int32_t r = m.random(100);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 100);
        int32_t k = m.random_range(-3, 3);
        EXPECT_GE(k, -3);
        EXPECT_LE(k, 3);
        float u = m.random_unit();
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
    }
}

TEST(MiscRandom, ChanceRunsUntilTheSumPassesTheThreshold)
{
    Misc m;
    m.set_seed(1);
    // The threshold is the draw from 0 to 99 plus one, here 2. The sum has to go above it, so the
    // third step of 1 is the first to succeed.
    EXPECT_EQ(m.start_chance(), 2); // random (100) = 1
    EXPECT_FALSE(m.add_chance(1));
    EXPECT_FALSE(m.add_chance(1)); // 2 does not exceed 2
    EXPECT_TRUE(m.add_chance(1));
}

TEST(MiscRandom, FlagAndSeedSetters)
{
    Misc m;
    EXPECT_FALSE(m.flag_set());
    m.set_flag();
    EXPECT_TRUE(m.flag_set());
    m.clear_flag();
    EXPECT_FALSE(m.flag_set());
    m.randomize();
    // randomize takes the clock in seconds as the seed. The difference is unsigned, so a seed
    // later than now would wrap to a huge number and fail as well.
    uint32_t now = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
    EXPECT_LE(now - m.get_seed(), 2u);
}

// ---------------------------------------------------------------------------
// Rounding and arithmetic

TEST(MiscArithmetic, Rounding)
{
    // Halves go away from zero, and a value too large for 32 bits stops at the limit.
    struct RoundCase
    {
        double x;
        int32_t expected;
    } rounds[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {-2.6, -3}, {0.0, 0}, {1e12, INT32_MAX}};
    for (const RoundCase& c : rounds) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Misc::round(c.x), c.expected);
    }

    // The mode matters only for exact halves, and 0.125 is one because binary holds it exactly.
    // Mode 0 goes toward zero, 1 downward and 2 upward: -0.125 gives -0.12, -0.13 and -0.12.
    struct DecimalsCase
    {
        float x;
        int n, mode;
        float expected;
    } decimals[] = {
        {0.125f, 2, 0, 0.12f},   {0.125f, 2, 2, 0.13f},   {0.125f, 2, 1, 0.12f},
        {-0.125f, 2, 0, -0.12f}, {-0.125f, 2, 1, -0.13f}, {-0.125f, 2, 2, -0.12f},
        {1.5f, 0, 0, 1.0f},      {1.75f, 0, 0, 2.0f},     {-1.75f, 0, 0, -2.0f},
    };
    for (const DecimalsCase& c : decimals) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.mode);
        EXPECT_FLOAT_EQ(Misc::round_to_decimals(c.x, c.n, c.mode), c.expected);
    }
    EXPECT_FLOAT_EQ(Misc::round_cents(0.125f), 0.12f);
    // round_double takes halves upward, so -2.5 becomes -2, while Misc::round gives -3.
    EXPECT_DOUBLE_EQ(Misc::round_double(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(Misc::round_double(-2.5, 0), -2.0);
    EXPECT_DOUBLE_EQ(Misc::round_double(1.25, 1), 1.3);
    EXPECT_DOUBLE_EQ(Misc::round_double(1.24, 1), 1.2);
}

TEST(MiscArithmetic, ClampAndIntegerGeometry)
{
    EXPECT_EQ(Misc::clamp(5, 0, 10), 5);
    EXPECT_EQ(Misc::clamp(-5, 0, 10), 0);
    EXPECT_EQ(Misc::clamp(15, 0, 10), 10);
    EXPECT_DOUBLE_EQ(Misc::clamp_double(1.5, 0.0, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(Misc::clamp_double(-0.5, 0.0, 1.0), 0.0);

    // The root is cut down, so 15 gives 3. For INT32_MAX the answer is 46340, and the square of
    // 46341 no longer fits in 32 bits, so a search must not form it in an int.
    struct SqrtCase
    {
        int32_t n, root;
    } roots[] = {{0, 0}, {1, 1}, {15, 3}, {16, 4}, {17, 4}, {INT32_MAX, 46340}};
    for (const SqrtCase& c : roots) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Misc::isqrt(c.n), c.root);
    }
    EXPECT_EQ(Misc::int_length(3, 4), 5);
    // The sum of the squares is 4,294,976,562, past even the unsigned 32-bit range; the root is
    // cut to 65536.
    EXPECT_EQ(Misc::int_length(46341, 46341), 65536); // the squares pass 2^31
    EXPECT_EQ(Misc::int_distance(1, 1, 4, 5), 5);
    // The larger of the two differences counts, here 4 of 3 and 4, whichever point comes first.
    EXPECT_EQ(Misc::square_distance(1, 1, 4, 5), 4);
    EXPECT_EQ(Misc::square_distance(4, 5, 1, 1), 4);
}

TEST(MiscArithmetic, MulDivFamily)
{
    // The quotient is cut toward zero: 21 / 2 gives 10 and -21 / 2 gives -10. The product 100000 x
    // 100000 needs more than 32 bits before the division brings it back into range.
    EXPECT_EQ(Misc::mul_div(7, 3, 2), 10);
    EXPECT_EQ(Misc::mul_div(-7, 3, 2), -10);
    EXPECT_EQ(Misc::mul_div(100000, 100000, 1000), 10000000);
    EXPECT_EQ(Misc::mul_div_unsigned(4000000000u, 2, 4), 2000000000u);

    // Halves go up: 10 / 4 gives 3, while 9 / 4 gives 2. The last row has a product of
    // 12,000,000,000, beyond 32 bits.
    struct RoundCase
    {
        uint32_t a, b, c, expected;
    } rounded[] = {{7, 3, 2, 11}, {10, 1, 4, 3}, {9, 1, 4, 2}, {11, 1, 4, 3},
                   {5, 1, 3, 2},  {4, 1, 3, 1},  {6, 1, 3, 2}, {4000000000u, 3, 6, 2000000000u}};
    for (const RoundCase& c : rounded) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " / " << c.c);
        EXPECT_EQ(Misc::mul_div_round(c.a, c.b, c.c), c.expected);
    }

    // The magnitude is rounded first and then gets the sign, so -10.5 becomes -11. Each negative
    // input flips the sign, the divisor included: three of them give a negative result.
    struct SignedCase
    {
        int32_t a, b, c, expected;
    } signs[] = {
        {-7, 3, 2, -11}, {-7, -3, 2, 11}, {7, 3, -2, -11}, {-7, -3, -2, -11}, {7, 3, 2, 11}};
    for (const SignedCase& c : signs) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " / " << c.c);
        EXPECT_EQ(Misc::mul_div_signed(c.a, c.b, c.c), c.expected);
    }
}

TEST(MiscArithmetic, NearlyEqual)
{
    // The tolerance is a share of the values, not a distance: at 0.1, 100 and 105 match but 100
    // and 112 do not. The comparison is strict, so equal values fail at tolerance 0, and so do two
    // zeros. Values of opposite sign do not match.
    struct Case
    {
        double a, b, t;
        bool expected;
    } cases[] = {
        {100, 105, 0.1, true},   {105, 100, 0.1, true},   {100, 112, 0.1, false},
        {-100, -105, 0.1, true}, {-100, 105, 0.1, false}, {0, 0, 0.1, false},
        {0, 1, 0.1, false},      {100, 100, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(Misc::nearly_equal(c.a, c.b, c.t), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Geometry and directions

TEST(MiscGeometry, SpiralFirstStepsAndRepeat)
{
    // Step 1 is the centre. In a 5 by 5 area the steps repeat after 36: 37 is the centre again, 38
    // equals step 2, and 0 gives the same place as 36. With 0 by 0 only the centre is left. Steps
    // 900 and 901 lie on either side of the stored table's end.
    struct Case
    {
        int32_t n, w, h, x, y;
    } cases[] = {
        {1, 5, 5, 0, 0},          {2, 5, 5, 0, 1},          {3, 5, 5, 1, 1},
        {4, 5, 5, 1, 0},          {5, 5, 5, 1, -1},         {6, 5, 5, 0, -1},
        {7, 5, 5, -1, -1},        {8, 5, 5, -1, 0},         {9, 5, 5, -1, 1},
        {10, 5, 5, -1, 2},        {37, 5, 5, 0, 0},         {36, 5, 5, 3, -2},
        {38, 5, 5, 0, 1},         {10, 5, 9, -1, 2},        {0, 5, 5, 3, -2},
        {2, 0, 0, 0, 0},          {900, 100, 100, 15, -14}, {901, 100, 100, 15, -15},
        {961, 100, 100, -15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.n << " of " << c.w << "x" << c.h);
        // 99 is no expected result, so an output that was not written shows up.
        int32_t x = 99, y = 99;
        Misc::spiral_offset(c.n, c.w, c.h, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(MiscGeometry, SpiralCoversEachRingOnceInKingSteps)
{
    // Across the stored first 900 steps and the computed ones beyond.
    const int rings = 20;
    // A place visited twice fails the insert. An area of 200 by 200 is large enough that the 1,681
    // steps do not start over.
    std::set<std::pair<int32_t, int32_t>> seen;
    int32_t px = 0, py = 0;
    for (int32_t n = 1; n <= (2 * rings + 1) * (2 * rings + 1); ++n) {
        int32_t x, y;
        Misc::spiral_offset(n, 200, 200, &x, &y);
        SCOPED_TRACE(n);
        EXPECT_TRUE(seen.insert({x, y}).second);
        if (n > 1) {
            EXPECT_LE(std::abs(x - px), 1);
            EXPECT_LE(std::abs(y - py), 1);
        }
        // k is the ring of step n: ring k ends at step (2k + 1) squared, so step 9 is the last of
        // ring 1 and step 10 is in ring 2.
        int k = 0;
        while ((2 * k + 1) * (2 * k + 1) < n)
            ++k;
        EXPECT_EQ(std::max(std::abs(x), std::abs(y)), k);
        px = x;
        py = y;
    }
    // No place repeats and none lies beyond ring 20, so 41 x 41 different places mean that the
    // whole square is covered.
    EXPECT_EQ(seen.size(), size_t((2 * rings + 1) * (2 * rings + 1)));
}

TEST(MiscGeometry, RectGap)
{
    // The numbers are left, top, right and bottom. For the diagonal row the gaps are 5 across and
    // 15 down, and the larger counts. The result must not depend on the order of the two
    // rectangles.
    IntRect a{0, 0, 10, 10};
    struct Case
    {
        IntRect b;
        int32_t gap;
    } cases[] = {
        {{20, 0, 30, 10}, 10},  // to the right
        {{-30, 0, -4, 10}, 4},  // to the left
        {{0, -30, 10, -5}, 5},  // above
        {{0, 17, 10, 30}, 7},   // below
        {{15, 25, 20, 30}, 15}, // diagonal: the larger gap
        {{5, 5, 20, 20}, 0},    // overlapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        EXPECT_EQ(Misc::rect_gap(a, c.b), c.gap);
        EXPECT_EQ(Misc::rect_gap(c.b, a), c.gap);
    }
}

TEST(MiscGeometry, Directions)
{
    // 0 degrees is the step (0, 1) and 90 is (1, 0). The straight steps take only a few degrees
    // around their axis, the diagonals the rest: 84 is still diagonal, 85 is straight. Angles
    // outside the circle wrap, so -90 acts as 270 and 450 as 90.
    struct StepCase
    {
        int32_t degrees, x, y;
    } steps[] = {
        {0, 0, 1},    {45, 1, 1},   {84, 1, 1},    {85, 1, 0},   {90, 1, 0},
        {135, 1, -1}, {180, 0, -1}, {186, -1, -1}, {270, -1, 0}, {274, -1, 1},
        {353, -1, 1}, {354, 0, 1},  {-90, -1, 0},  {450, 1, 0},
    };
    for (const StepCase& c : steps) {
        SCOPED_TRACE(c.degrees);
        int32_t x = 9, y = 9;
        Misc::angle_to_step(c.degrees, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }

    // This angle starts at the step (1, 0) and reaches 90 at (0, 1), so it does not undo
    // angle_to_step, whose zero is (0, 1). The call takes y before x, and the step (0, 0) gives 0.
    struct AngleCase
    {
        int32_t x, y, angle;
    } angles[] = {{1, 0, 0},     {1, 1, 45},   {0, 1, 90},   {-1, 1, 135}, {-1, 0, 180},
                  {-1, -1, 225}, {0, -1, 270}, {1, -1, 315}, {0, 0, 0}};
    for (const AngleCase& c : angles) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(Misc::step_angle(c.y, c.x), c.angle);
    }

    // Eight directions form a circle and the shorter way round counts: from 1 to 6 it is 5 one way
    // but 3 the other. The gap is at most 4.
    struct GapCase
    {
        int32_t a, b, gap;
    } gaps[] = {{0, 7, 1}, {7, 0, 1}, {0, 4, 4}, {2, 5, 3}, {3, 3, 0}, {1, 6, 3}};
    for (const GapCase& c : gaps) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(Misc::direction_gap(c.a, c.b), c.gap);
    }
}

// ---------------------------------------------------------------------------
// Files

void set_mtime(const std::string& path, int seconds_after_epoch)
{
    using namespace std::chrono;
    // File times use a clock of their own, so the system time is converted before it is set.
    auto when = system_clock::time_point(seconds(seconds_after_epoch));
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

TEST(MiscFiles, FileAndFolderTests)
{
    TempDir dir;
    dir.write("Sub/File.txt", "x");
    ScopedChdir cd(dir.path());

    // The folder was written as Sub/File.txt; letter case and the kind of slash make no difference
    // to the lookup.
    EXPECT_TRUE(Misc::file_exists("SUB\\FILE.TXT"));
    EXPECT_FALSE(Misc::file_exists("SUB"));
    EXPECT_FALSE(Misc::file_exists("SUB\\NONE.TXT"));

    // A folder is found with or without a slash at the end, but a file does not count as one. An
    // empty path and a lone backslash give false.
    struct Case
    {
        const char* path;
        bool is_dir;
    } cases[] = {
        {"SUB\\", true},          {"sub/", true},       {"Sub", true}, {".", true},
        {"SUB\\FILE.TXT", false}, {"MISSING\\", false}, {"", false},   {"\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Misc::dir_exists(c.path), c.is_dir);
    }
    EXPECT_FALSE(Misc::dir_exists(nullptr));
    EXPECT_EQ(Misc::dir_exists((dir.path() + "/sub\\").c_str()), true);
}

TEST(MiscFiles, CompareFileTimes)
{
    TempDir dir;
    dir.write("old.dat", "1");
    dir.write("new.dat", "2");
    dir.write("same.dat", "3");
    // The times are set by hand, because files written one after another could end up with the
    // same or with different times.
    set_mtime(dir / "old.dat", 1000000000);
    set_mtime(dir / "new.dat", 1000000100);
    set_mtime(dir / "same.dat", 1000000000);
    ScopedChdir cd(dir.path());

    // -1 means the first file is older, 1 that it is newer. 2 and -2 report that the second or the
    // first is missing, and two missing files compare as 0.
    EXPECT_EQ(Misc::compare_file_times("OLD.DAT", "NEW.DAT"), -1);
    EXPECT_EQ(Misc::compare_file_times("NEW.DAT", "OLD.DAT"), 1);
    EXPECT_EQ(Misc::compare_file_times("OLD.DAT", "SAME.DAT"), 0);
    EXPECT_EQ(Misc::compare_file_times("OLD.DAT", "NONE.DAT"), 2);
    EXPECT_EQ(Misc::compare_file_times("NONE.DAT", "OLD.DAT"), -2);
    EXPECT_EQ(Misc::compare_file_times("NONE.DAT", "NONE2.DAT"), 0);
}

TEST(MiscFiles, NameParts)
{
    // The buffer is larger than the limit of 260 characters checked below, so that cut does not
    // come from the buffer size.
    char out[300];
    Misc::file_name_part(out, "RESOURCE\\SUB/NAME.RES");
    EXPECT_STREQ(out, "NAME.RES");
    Misc::file_name_part(out, "NAME");
    EXPECT_STREQ(out, "NAME");
    // A path that ends in a slash has no name part.
    Misc::file_name_part(out, "dir\\");
    EXPECT_STREQ(out, "");
    std::string very_long = "x\\" + std::string(280, 'n');
    Misc::file_name_part(out, very_long.c_str());
    EXPECT_EQ(std::strlen(out), 260u);

    Misc::change_extension(out, "FILE.TXT", "BAK");
    EXPECT_STREQ(out, "FILE.BAK");
    Misc::change_extension(out, "FILE", "BAK");
    EXPECT_STREQ(out, "BAK");
    // The name is cut at its first dot, not its last, so B goes as well.
    Misc::change_extension(out, "A.B.C", "X");
    EXPECT_STREQ(out, "A.X");
}

TEST(MiscFiles, MemoryAndTicks)
{
    EXPECT_GT(Misc::free_phys_memory(), 0u);
    uint32_t a = Misc::get_ticks();
    uint32_t b = Misc::get_ticks();
    // Unsigned subtraction gives the right distance even if the counter wraps between the two
    // reads.
    EXPECT_LE(b - a, 1000u);
    // Zero and negative times must return at once; a negative value taken as a huge unsigned one
    // would stall the test.
    Misc::wait(0.0f);
    Misc::wait(-1.0f);
}

// ---------------------------------------------------------------------------
// Memory fills and plain arrays

TEST(MiscMemory, Fill16AndSetBit)
{
    unsigned char buf[8] = {};
    // The count is in 16-bit units, so 3 units fill 6 bytes, low byte first. The first and last
    // bytes of buf show that nothing outside is touched.
    Misc::fill16(buf + 1, 0xABCD, 3); // any alignment
    unsigned char expected[8] = {0, 0xCD, 0xAB, 0xCD, 0xAB, 0xCD, 0xAB, 0};
    EXPECT_EQ(std::memcmp(buf, expected, sizeof buf), 0);

    uint32_t w = 0;
    Misc::set_bit(&w, 0);
    Misc::set_bit(&w, 31);
    // A bit number of 32 must be refused before any shift, since shifting a 32-bit value by 32 is
    // undefined.
    Misc::set_bit(&w, 32); // no such bit
    EXPECT_EQ(w, 0x80000001u);
}

TEST(MiscMemory, FillExceptLeavesRangesAndNeverLeavesTheArea)
{
    // Area bytes 4..19 of a 24-byte buffer; ranges as (offset, length) in it.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> ranges;
    } cases[] = {
        {"none", {}},
        {"ascending", {{5, 2}, {9, 3}, {15, 1}}},
        {"unordered", {{15, 1}, {5, 2}, {9, 3}}},
        {"overlapping", {{6, 5}, {5, 2}, {8, 1}}},
        {"equal starts", {{6, 1}, {6, 4}}},
        {"zero length", {{6, 0}, {10, 2}}},
        {"reaching the end", {{12, 8}}},
        {"past the end", {{8, 2}, {22, 2}}},
        {"before the start", {{0, 6}}},
        {"everything", {{0, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char buf[24];
        std::memset(buf, 0, sizeof buf);
        std::vector<FillRange> ranges;
        // The offsets count from the start of buf, not of the area, so a range can begin before
        // the area or end behind it.
        for (auto [offset, length] : c.ranges)
            ranges.push_back({buf + offset, length});
        Misc::fill_except(buf + 4, 0xAA, 16, static_cast<int>(ranges.size()), ranges.data());
        for (int i = 0; i < 24; ++i) {
            // The expected state is worked out byte by byte, without regard to the order or
            // overlap of the ranges. For the range (0, 6), bytes 0 to 5 and 20 to 23 stay 0 and
            // the others become 0xAA.
            bool kept = i < 4 || i >= 20;
            for (auto [offset, length] : c.ranges)
                kept = kept || (i >= offset && i < offset + length);
            EXPECT_EQ(buf[i], kept ? 0 : 0xAA) << "byte " << i;
        }
    }
}

int compare_ints(const void* key, const void* element)
{
    int32_t a, b;
    // The bytes are copied out, so the untyped pointers need no alignment.
    std::memcpy(&a, key, sizeof a);
    std::memcpy(&b, element, sizeof b);
    // Comparing avoids the overflow that a subtraction would risk with far-apart values.
    return a < b ? -1 : a > b ? 1 : 0;
}

TEST(MiscArrays, InsertAndRemove)
{
    int32_t a[6] = {10, 20, 30, 0, 0, 0};
    int32_t v = 15;
    // The count is the number of elements in use; the array must have room for one more, as
    // elements are shifted up. The new element takes position 2, and its address is returned.
    void* at = Misc::array_insert(a, 3, sizeof(int32_t), 2, &v);
    EXPECT_EQ(at, &a[1]);
    EXPECT_EQ(std::vector<int32_t>(a, a + 4), (std::vector<int32_t>{10, 15, 20, 30}));
    Misc::array_insert(a, 4, sizeof(int32_t), 5, nullptr); // at the end, zeros
    EXPECT_EQ(std::vector<int32_t>(a, a + 5), (std::vector<int32_t>{10, 15, 20, 30, 0}));
    // With 5 elements the last valid position is 6, right behind them; 7 would leave a hole and
    // gives null.
    EXPECT_EQ(Misc::array_insert(a, 5, sizeof(int32_t), 7, &v), nullptr);

    // Removing the first moves the other four down by one place.
    Misc::array_remove(a, 5, sizeof(int32_t), 1);
    EXPECT_EQ(std::vector<int32_t>(a, a + 4), (std::vector<int32_t>{15, 20, 30, 0}));
    Misc::array_remove(a, 4, sizeof(int32_t), 4); // the last: nothing moves
    EXPECT_EQ(std::vector<int32_t>(a, a + 3), (std::vector<int32_t>{15, 20, 30}));
}

TEST(MiscArrays, BinarySearchFindsTheFirstEqualAndInsertsBehindTheLast)
{
    // For 20 the first match is 2, the last is 4, and a new 20 would go to 5, behind its equals. A
    // key that is missing, such as 15, gives found 0 but still a place to insert, here 2.
    const int32_t a[] = {10, 20, 20, 20, 30};
    struct Case
    {
        int32_t key, found, position, last;
    } cases[] = {
        {5, 0, 1, 0},  {10, 1, 2, 1}, {15, 0, 2, 0}, {20, 2, 5, 4},
        {25, 0, 5, 0}, {30, 5, 6, 5}, {35, 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int32_t position = -1, last = -1;
        EXPECT_EQ(Misc::binary_search(&c.key, a, 5, sizeof(int32_t), compare_ints, &position),
                  c.found);
        EXPECT_EQ(position, c.position);
        // The position may be left out by passing null; the search result stays the same.
        EXPECT_EQ(Misc::binary_search(&c.key, a, 5, sizeof(int32_t), compare_ints, nullptr),
                  c.found);
        EXPECT_EQ(Misc::equal_range(&c.key, a, 5, sizeof(int32_t), compare_ints, &last), c.found);
        EXPECT_EQ(last, c.last);
    }
    int32_t key = 1, position = -1;
    // In an empty array nothing is found and the place to insert is 1.
    EXPECT_EQ(Misc::binary_search(&key, a, 0, sizeof(int32_t), compare_ints, &position), 0);
    EXPECT_EQ(position, 1);

    // One element equal to the key: found, insert behind it.
    EXPECT_EQ(Misc::binary_search(&a[0], a, 1, sizeof(int32_t), compare_ints, &position), 1);
    EXPECT_EQ(position, 2);
}

} // namespace
