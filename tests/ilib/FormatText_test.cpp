/*
 * Checks how numbered places in a format text, such as %2s or %1,2d, are filled from typed
 * arguments. Most tests pass rows to run_table, which formats each one through run; the later ones
 * call format_text directly. Returned pointers lie in a ring of eight buffers, so a text lasts
 * only until the eighth later call. The global code page decides what counts as one character.
 */
#include "ilib/FormatText.h"

#include "ilib/CodePage.h"
#include "support/CodePageMode.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int quiet_box(const char*, const char*, uint32_t)
{
    return plat::id_ok;
}

class FormatTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::set_box_answer_hook(quiet_box);
        // use_mode changes global state, so the code page is reset here and again in TearDown; a
        // leftover mode would change how later texts are split.
        code_page.reset();
    }
    void TearDown() override
    {
        code_page.reset();
        plat::set_box_answer_hook(nullptr);
    }
};

std::string run(const char* format, const std::vector<FmtArg>& args)
{
    return format_text_a(format, FmtArgs{args.data(), static_cast<int32_t>(args.size())});
}

struct Case
{
    const char* format;
    std::vector<FmtArg> args;
    std::string result;
};

void run_table(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format ? c.format : "(null)");
        EXPECT_EQ(run(c.format, c.args), c.result);
    }
}

TEST_F(FormatTextTest, PlacesTakeTheirArgumentsByNumber)
{
    // Both digits of %12d belong to the place number, so with one argument the place is empty. An
    // unknown code still uses up its place: %1x! leaves only the exclamation mark, and %1 before a
    // space swallows that space. Roman numbers exist for 1 to 3999; 0 and 4000 give nothing.
    run_table({
        {"%2s has %1d items", {3, "Ann"}, "Ann has 3 items"},
        {"%1s, %1s", {"echo"}, "echo, echo"},
        {"%9r", {0, 0, 0, 0, 0, 0, 0, 0, 4}, "IV"},
        {"%1d%2d%3d%4d%5d%6d%7d%8d%9d", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "123456789"},
        {"[%1z]", {0}, "[]"},
        {"[%1z]", {-7}, "[(7)]"},
        {"%1r %2r %3r", {1994, 0, 3999}, "MCMXCIV  MMMCMXCIX"},
        {"%1r", {4000}, ""},
        {"%1s", {nullptr}, ""},
        {"%12d", {1}, ""},
        {"%0d|", {1}, "|"},
        {"%1x!", {5}, "!"},
        {"%1 items", {5}, "items"},
    });
}

TEST_F(FormatTextTest, NumberStyles)
{
    // The digit after the comma is the style: 2 adds a dollar sign, 3 a percent sign, 4 drops the
    // commas, and 0 or 9 act like the plain style. For f, cents appear only below 1,000, judged
    // before rounding: -999.999 still gets cents and then rounds to (1,000.00).
    run_table({
        {"%1d", {1234567}, "1,234,567"},
        {"%1d", {INT_MIN}, "(2,147,483,648)"},
        {"%1,2d", {-1234}, "($1,234)"},
        {"%1,3d", {45}, "45%"},
        {"%1,4d", {1234567}, "1234567"},
        {"%1,0d", {1000}, "1,000"},
        {"%1,9d", {-1000}, "(1,000)"},
        {"%1,d", {-5}, "(5)"},
        {"%1f", {1234.5}, "1,234"},
        {"%1f", {12.5}, "12.50"},
        {"%1f", {-0.5}, "(0.50)"},
        {"%1f", {0.25f}, "0.25"},
        {"%1f", {999.994}, "999.99"},
        {"%1f", {-999.999}, "(1,000.00)"},
        {"%1f", {-1234567.0}, "(1,234,567)"},
        {"%1,2f", {3.456}, "$3.46"},
        {"%1,3f", {99.5}, "99.50%"},
        {"%1f", {1e300}, std::string(format_amount_text(1e300, 1))},
    });
    // A number text holds at most 31 characters.
    EXPECT_EQ(std::strlen(format_amount_text(1e300, 1)), 31u);
    EXPECT_STREQ(format_amount_text(std::nan(""), 1), "0.00");
    EXPECT_STREQ(format_int_text(-1234, 2), "($1,234)");
    EXPECT_STREQ(format_roman_text(8), "VIII");
    EXPECT_STREQ(format_roman_text(-1), "");
}

TEST_F(FormatTextTest, ChoiceCodes)
{
    // p takes the first text for 0 and 1; ? takes the second only for 0, so -3 is yes. j counts
    // from 1, and a number outside the list, here 0 or 9, picks the last text. A missing argument
    // drops a closed group whole, but an unclosed one stays as text.
    run_table({
        {"%1p{room|rooms}", {1}, "room"},
        {"%1p{room|rooms}", {0}, "room"},
        {"%1p{room|rooms}", {5}, "rooms"},
        {"%1q{none|one|many}", {0}, "none"},
        {"%1q{none|one|many}", {1}, "one"},
        {"%1q{none|one|many}", {7}, "many"},
        {"%1?{yes|no}", {0}, "no"},
        {"%1?{yes|no}", {-3}, "yes"},
        {"%1j{Mon|Tue|Wed}", {2}, "Tue"},
        {"%1j{Mon|Tue|Wed}", {9}, "Wed"},
        {"%1j{Mon|Tue|Wed}", {0}, "Wed"},
        {"%1j{only}", {7}, "only"},
        {"%1d %1p{guest|guests} left", {3}, "3 guests left"},
        {"%1?yes", {1}, "yes"},
        {"%10?{a|b}tail", {1}, "tail"},
        {"%10?{a|b", {1}, "{a|b"},
        {"%1p{a|b", {5}, "b"},
        {"%1q{a|b}!", {7}, "!"},
    });
}

TEST_F(FormatTextTest, LiteralsAndBackslashes)
{
    // Of the backslash pairs here only the one with n is turned into a line feed. A % at the very
    // end, as in %1d%, is dropped, while %1 without a code stays as written.
    run_table({
        {"50% off\\n", {}, "50% off\n"},
        {"100%% sure", {}, "100% sure"},
        {"50% off %1d", {2}, "50% off 2"},
        {"%1d%", {1}, "1"},
        {"%1", {1}, "%1"},
        {"%a %1d", {3}, "%a 3"},
        {"a\\tb\\", {}, "a\\tb\\"},
        {"%1d\\n\\x", {4}, "4\n\\x"},
        {"%\\n%1d", {4}, "%\n4"},
        {"", {}, ""},
        {nullptr, {1}, ""},
    });
}

TEST_F(FormatTextTest, AMismatchedOrMissingArgumentLeavesThePlaceEmpty)
{
    // The code fixes the argument type and nothing is converted: f refuses the int 5. Only the
    // place and its choice group go empty; the text around them stays.
    run_table({
        {"[%1s]", {5}, "[]"},
        {"[%1d]", {"Ann"}, "[]"},
        {"[%1z]", {2.5}, "[]"},
        {"[%1r]", {"IV"}, "[]"},
        {"[%1f]", {5}, "[]"},
        {"[%1?{a|b}]", {"x"}, "[]"},
        {"[%1j{a|b}]", {1.0}, "[]"},
        {"[%3d]", {1, 2}, "[]"},
        {"[%1d %1s]", {5}, "[5 ]"},
        {"[%2s]", {}, "[]"},
    });
}

TEST_F(FormatTextTest, VariadicAndCellForms)
{
    EXPECT_STREQ(format_text("%1s paid %2,2f for %3d nights", "Ann", 120.5, 3),
                 "Ann paid $120.50 for 3 nights");
    EXPECT_STREQ(format_text("no places"), "no places");
    const FmtArg cells[9] = {FmtArg(7), FmtArg(2.5f), FmtArg("x")};
    EXPECT_STREQ(format_text_b("%3s%1d %2f", cells), "x7 2.50");
}

TEST_F(FormatTextTest, ResultsLiveInARingOfEight)
{
    std::vector<const char*> results;
    for (int i = 0; i < 8; ++i)
        results.push_back(format_text("%1d", i));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(std::string(results[i]), std::to_string(i));
    // This compares addresses: the ninth call gets the first buffer back, which is why results[0]
    // then reads 8.
    EXPECT_EQ(format_text("%1d", 8), results[0]);
    EXPECT_STREQ(results[0], "8");

    const char* n0 = format_int_text(0, 1);
    for (int i = 1; i < 8; ++i)
        format_int_text(i, 1);
    EXPECT_STREQ(n0, "0");
    EXPECT_EQ(format_int_text(8, 1), n0);

    EXPECT_STREQ(text_ring_slot("copied"), "copied");
}

TEST_F(FormatTextTest, ResultsHoldAtMost512Characters)
{
    std::string long_text(600, 'a');
    EXPECT_EQ(format_text(long_text.c_str()), std::string(512, 'a'));
    EXPECT_EQ(format_text("%1s%1s", long_text.c_str()), std::string(512, 'a'));
    EXPECT_EQ(std::string(text_ring_slot(long_text.c_str())), std::string(512, 'a'));
    std::string places;
    for (int i = 0; i < 100; ++i)
        places += "%1d,";
    // Each place gives (1,234,567) and a comma, 12 characters, so 100 of them would need 1,200.
    EXPECT_EQ(std::strlen(format_text(places.c_str(), -1234567)), 512u);

    // Over-long numbers in a place stay bounded numbers.
    EXPECT_STREQ(format_text("[%99999999999999999999d]", 5), "[]");
    EXPECT_STREQ(format_text("[%1,99999999999999999999d]", 5), "[5]");
}

TEST_F(FormatTextTest, DoubleByteCharactersAreKeptWhole)
{
    // 0x7C ('|') is a trail byte after 0x81: only the code-page modes see it.
    struct ModeCase
    {
        uint32_t mode;
        std::string result;
    } cases[] = {{0, "\x81"}, {1, "\x81\x7C"}, {3, "\x81\x7C"}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        use_mode(c.mode);
        // In mode 0 the byte 0x7C separates choices, so the first choice is 0x81 alone. In modes 1
        // and 3 the pair is one character and the separator is the next 0x7C.
        EXPECT_EQ(std::string(format_text("%1j{\x81\x7C|b}", 1)), c.result);
    }

    // A double-byte character that does not fit is dropped whole.
    use_mode(1);
    // The literal is split before b because a hex escape takes in all hex digits that follow, and
    // b is one.
    std::string text = std::string(511, 'a') + "\x81\x40"
                                               "b";
    // The lead byte alone would fit as character 512, but half a pair is not kept, and b does not
    // move up into the gap.
    EXPECT_EQ(std::string(format_text(text.c_str())), std::string(511, 'a'));
    EXPECT_EQ(std::string(format_text("%1s", text.c_str())), std::string(511, 'a'));

    // A lead byte at the end of an argument is one character, and nothing
    // past the argument's terminator is read.
    for (uint32_t mode : {1u, 3u}) {
        SCOPED_TRACE(mode);
        use_mode(mode);
        // The heap block ends right at the terminator, so a memory checker can notice a read
        // beyond it.
        std::unique_ptr<char[]> arg(new char[3]{'x', '\x81', 0});
        EXPECT_STREQ(format_text("[%1s]", arg.get()), "[x\x81]");
        std::unique_ptr<char[]> format(new char[4]{'%', '1', '\x81', 0});
        EXPECT_STREQ(format_text(format.get(), 1), "");
    }
}

// 16-bit units high byte first, the way current and put see them.
std::string wide(const std::string& ascii)
{
    // Ab becomes 00 41 00 62, followed by two zero bytes as the terminator.
    std::string s;
    for (char c : ascii) {
        s += '\0';
        s += c;
    }
    return s + std::string(2, '\0');
}

TEST_F(FormatTextTest, SixteenBitTexts)
{
    use_mode(2);
    std::string format = wide("%2s: %1,2d\\n%%");
    std::string name = wide("Ann");
    const char* r = format_text(format.c_str(), -5, name.c_str());
    // The length is passed because the first byte is already zero and would end a plain text. It
    // counts the terminator too.
    EXPECT_EQ(std::string(r, wide("Ann: ($5)\n%").size()), wide("Ann: ($5)\n%"));

    std::string long_text = wide(std::string(600, 'x'));
    r = format_text(long_text.c_str());
    // The limit counts units, not bytes: 512 of them fill 1,024 bytes before the terminator.
    std::string expect = wide(std::string(512, 'x'));
    EXPECT_EQ(std::string(r, expect.size()), expect);
}

} // namespace
