/*
 * Steps through, compares, searches, copies and changes the case of strings through a light
 * position object. How bytes form characters depends on the shared code_page, which use_mode
 * switches: mode 0 takes single bytes, 1 the multibyte code page 932, 2 units of 16 bits and 3
 * lead-byte rules of its own. The tests are mainly tables that set a mode per case and compare
 * results with hand-made bytes. Some texts sit in heap blocks of exactly their size, so that a
 * read past the terminator is noticed by the sanitizer.
 */
#include "ilib/TextIter.h"

#include "support/CodePageMode.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_boxes;

int record_box(const char* text, const char*, uint32_t)
{
    g_boxes.push_back(text);
    return plat::id_ok;
}

class TextIterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_boxes.clear();
        // With the hook in place a message box is recorded and answered with OK.
        plat::set_box_answer_hook(record_box);
    }
    void TearDown() override
    {
        // The mode is global, so without this reset the next test would start in the mode of the
        // last case.
        code_page.reset();
        plat::set_box_answer_hook(nullptr);
    }
};

// A text in a heap block of exactly its bytes, so that the sanitizer sees
// any read or write past its terminator.
struct Exact
{
    std::unique_ptr<char[]> bytes;
    size_t size;

    // Adds no terminator: s must already contain one, as the results of z do. In a block that is
    // one byte larger, an overrun by one would go unnoticed.
    explicit Exact(const std::string& s) : bytes(new char[s.size()]), size(s.size())
    {
        std::memcpy(bytes.get(), s.data(), s.size());
    }
    char* get() { return bytes.get(); }
};

// A C string with its terminator kept in the std::string.
std::string z(const std::string& s)
{
    // One NUL byte is enough for modes 0, 1 and 3. Mode 2 needs a terminator of two bytes, which
    // the two builders below add.
    return s + std::string(1, '\0');
}

// 16-bit units, high byte first, as current and put see them.
std::string units_high_first(std::initializer_list<uint16_t> units)
{
    std::string s;
    for (uint16_t u : units) {
        // The unit 0x3042 becomes the bytes 0x30, 0x42 on every processor, because the shift works
        // on the value and not on its memory.
        s += static_cast<char>(u >> 8);
        s += static_cast<char>(u & 0xFF);
    }
    return s + std::string(2, '\0');
}

// 16-bit units in the processor's order, as the wide functions see them.
std::string units_native(std::u16string_view text)
{
    // Copies the memory of the units as it is. On a little-endian processor u"a" gives 0x61, 0x00,
    // where units_high_first would give 0x00, 0x61.
    std::string s(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return s + std::string(2, '\0');
}

TEST_F(TextIterTest, EachModeStepsByItsCharacters)
{
    // A lead byte right before the terminator counts as a single character, or the terminator
    // would be taken as its trail byte and the walk would run on. In mode 3 the byte 0xA0 is no
    // lead byte, so 0xA0, 0x41 are two characters.
    struct Case
    {
        const char* what;
        uint32_t mode;
        std::string text; // with its terminator
        std::vector<uint32_t> chars;
    } cases[] = {
        {"single bytes", 0, z("a\x81\x40z"), {'a', 0x81, 0x40, 'z'}},
        {"multibyte 932", 1, z("a\x81\x40z\xE0\x9F"), {'a', 0x8140, 'z', 0xE09F}},
        {"932 single byte above 127", 1, z("\xA0\xB1"), {0xA0, 0xB1}},
        {"932 lead byte before the end", 1, z("ab\x81"), {'a', 'b', 0x81}},
        {"16-bit units", 2, units_high_first({0x0041, 0x3042, 0x4100}), {0x41, 0x3042, 0x4100}},
        {"own lead bytes", 3, z("a\x81\x40z\xA0\x41"), {'a', 0x8140, 'z', 0xA0, 'A'}},
        {"own lead byte before the end", 3, z("ab\x9F"), {'a', 'b', 0x9F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_mode(c.mode);
        Exact text(c.text);
        std::vector<uint32_t> seen;
        TextIter it(text.get());
        // post_advance returns the position before the step, so current reads the character just
        // passed. The guard ends a walk that would miss the terminator.
        for (int guard = 0; it.current() && guard < 100; ++guard)
            seen.push_back(it.post_advance().current());
        EXPECT_EQ(seen, c.chars);
        // The walk ends on the terminator.
        EXPECT_EQ(it.ptr() - text.get(), static_cast<long>(c.text.size()) - code_page.char_width);
        TextIter start(text.get());
        // length counts characters, byte_length the bytes before the terminator, and byte_size
        // includes it. The six text bytes of the "multibyte 932" case give 4, 6 and 7.
        EXPECT_EQ(start.length(), static_cast<int32_t>(c.chars.size()));
        EXPECT_EQ(start.byte_length(), static_cast<int32_t>(c.text.size()) - code_page.char_width);
        EXPECT_EQ(start.byte_size(), static_cast<int32_t>(c.text.size()));
        // Counting steps stops at the terminator, whatever the count.
        EXPECT_TRUE(start.advanced(1000).is_at(it.ptr()));
        EXPECT_TRUE(start.advanced(0).is_at(text.get()));
        // A negative count does not step back; the position stays where it is.
        EXPECT_TRUE(start.advanced(-3).is_at(text.get()));
    }
}

TEST_F(TextIterTest, PutWritesWhatCurrentReads)
{
    struct Case
    {
        uint32_t mode;
        uint32_t c;
        std::string bytes;
    } cases[] = {
        {0, 'x', "x"},
        {1, 'x', "x"},
        {1, 0x8140, "\x81\x40"},
        {2, 0x3042, "\x30\x42"},
        {2, 'x', std::string("\0x", 2)},
        {3, 0x9F40, "\x9F\x40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        use_mode(c.mode);
        char buf[8] = {};
        // put returns the position behind the character it wrote, so the distance from buf is the
        // number of bytes written. The zeros in buf serve as the terminator for the read that
        // follows.
        TextIter after = TextIter(buf).put(c.c);
        EXPECT_EQ(std::string(buf, after.ptr() - buf), c.bytes);
        EXPECT_EQ(TextIter(buf).current(), c.c);
        // put_size must agree with put, so that room can be reckoned before writing.
        EXPECT_EQ(code_page.put_size(c.c), static_cast<int32_t>(c.bytes.size()));
    }
}

TEST_F(TextIterTest, ModesCompareTheirOwnWay)
{
    // compare and compare_nocase are expected as -1, 0 or 1. In mode 3 collate returns the
    // difference of the first characters that differ: 'b' against 'd' gives -2. There the two can
    // even disagree: by bytes 0x81 lies below 0xA0, but as a character 0x8140 lies above it.
    struct Case
    {
        const char* what;
        uint32_t mode;
        std::string a, b;
        int32_t compare, nocase, collate;
    } cases[] = {
        {"bytes, unsigned", 0, "a\xA0", "a\x41", 1, 1, 1},
        {"case", 0, "ABC", "abc", -1, 0, -1},
        {"C locale folds ASCII only", 0, "\xC9", "\xE9", -1, -1, -1},
        // 0x8140 is one character, above the single byte 0xA0.
        {"double-byte above single", 1, "\x81\x40", "\xA0", 1, 1, 1},
        {"double-byte order", 1, "x\x81\x40", "x\x81\x41", -1, -1, -1},
        {"mode 1 case", 1, "Abc", "aBC", -1, 0, -1},
        {"own rules: bytes for compare", 3, "\x81\x40", "\xA0", -1, -1, 0x8140 - 0xA0},
        {"own collate is the difference", 3, "ab", "ad", -1, -1, -2},
        {"own collate of double bytes", 3, "\x81\x40", "\x81\x45", -1, -1, -5},
        // The wide functions see the units in the processor's order.
        {"units in processor order", 2, units_native(u"a"), units_native(u"\u0100"), -1, -1, -1},
        {"wide case", 2, units_native(u"ABC"), units_native(u"abc"), -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_mode(c.mode);
        // The mode 2 texts already end in two NUL bytes; the others get theirs here.
        std::string a = c.mode == 2 ? c.a : z(c.a), b = c.mode == 2 ? c.b : z(c.b);
        TextIter ia(a.data()), ib(b.data());
        EXPECT_EQ(ia.compare(ib), c.compare);
        EXPECT_EQ(ia.compare_nocase(ib), c.nocase);
        EXPECT_EQ(ia.collate(ib), c.collate);
        EXPECT_EQ(ia.compare(ia), 0);
        EXPECT_EQ(ia.collate_nocase(ia), 0);
    }
}

TEST_F(TextIterTest, CountedComparesCountCharacters)
{
    struct Case
    {
        uint32_t mode;
        const char *a, *b;
        // n counts characters, so in mode 1 a count of 1 covers both bytes of 0x8140 and only 2
        // reaches the 'x' and 'y'. A count beyond the end stops at the terminator. The result of
        // mode 3 is 1 whichever text is greater, so it cannot be used for sorting.
        int32_t n;
        int32_t compare_n, collate_nocase_n;
    } cases[] = {
        {0, "abc", "abd", 2, 0, 0},
        {0, "abc", "abd", 3, -1, -1},
        {1, "\x81\x40x", "\x81\x40y", 1, 0, 0},
        {1, "\x81\x40x", "\x81\x40y", 2, -1, -1},
        // Own rules: equal or not, never an order.
        {3, "\x81\x40x", "\x81\x40y", 1, 0, 0},
        {3, "abc", "abd", 3, 1, 1},
        {3, "abd", "abc", 3, 1, 1},
        {3, "ab", "ab", 5, 0, 0},
        {3, "AB", "ab", 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        use_mode(c.mode);
        TextIter a(c.a), b(c.b);
        EXPECT_EQ(a.compare_n(b, c.n), c.compare_n);
        EXPECT_EQ(a.collate_nocase_n(b, c.n), c.collate_nocase_n);
    }
}

TEST_F(TextIterTest, SearchesRespectCharacterBoundaries)
{
    // "|" is 0x7C, which is also a valid trail byte after 0x81.
    const std::string text = z("a\x81\x7C"
                               "b|c");
    struct Case
    {
        uint32_t mode;
        // The bytes are 'a' at 0, 0x81 at 1, 0x7C at 2, 'b' at 3, the true bar at 4 and 'c' at 5.
        // Mode 0 sees a bar at 2, while modes 1 and 3 take that byte as part of the pair and find
        // the first bar at 4.
        long first_bar, last_bar, text_bar;
    } cases[] = {
        {0, 2, 4, 2}, {1, 4, 4, 4}, {3, 4, 4, 2}, // the text search is a byte search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        use_mode(c.mode);
        std::string t = text;
        TextIter it(t.data());
        EXPECT_EQ(it.find_char('|').ptr() - t.data(), c.first_bar);
        EXPECT_EQ(it.find_last_char('|').ptr() - t.data(), c.last_bar);
        EXPECT_EQ(it.find_text("|").ptr() - t.data(), c.text_bar);
        EXPECT_TRUE(it.find_char('q').is_null());
        EXPECT_EQ(it.find_char(0).ptr() - t.data(), 6); // the terminator
    }
    use_mode(1);
    std::string t = text;
    // The pair is found as one character, at its lead byte.
    EXPECT_EQ(TextIter(t.data()).find_char(0x817C).ptr() - t.data(), 1);
}

TEST_F(TextIterTest, SetsSpansAndTokens)
{
    char text[] = "hello, world";
    TextIter it(text);
    EXPECT_EQ(it.span_excluding(", "), 5);
    // The set is unordered: 'h', 'e', 'l' and 'l' belong to it, and the 'o' ends the span.
    EXPECT_EQ(it.span_including("leh"), 4);
    EXPECT_EQ(it.find_first_of(", ").ptr(), text + 5);
    EXPECT_EQ(it.find_first_not_of("hel").ptr(), text + 4);
    // When nothing is found the result is a null position, not the terminator.
    EXPECT_TRUE(it.find_first_not_of("helo, wrd").is_null());
    EXPECT_TRUE(it.find_first_of("xyz").is_null());

    // next_token returns the token as a string of its own although more text follows, so it writes
    // terminators into the list, and the list must be a writable array. Runs of separators count
    // as one and give no empty tokens.
    char list[] = ",,a,,b";
    TextIter state(list);
    std::vector<std::string> tokens;
    for (TextIter t = state.next_token(","); !t.is_null(); t = state.next_token(","))
        tokens.push_back(t.ptr());
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b"}));
    // After the last token the state itself is null, and asking again gives null instead of
    // starting over.
    EXPECT_TRUE(state.is_null());
    EXPECT_TRUE(state.next_token(",").is_null());

    char only[] = ",,,";
    TextIter s2(only);
    // A list of separators alone has no token, and the state ends as null at once.
    EXPECT_TRUE(s2.next_token(",").is_null());
    EXPECT_TRUE(s2.is_null());
}

TEST_F(TextIterTest, PositionsCompareAsPointers)
{
    char text[] = "abc";
    TextIter a(text), b(text + 2), none;
    EXPECT_TRUE(a.before(b));
    EXPECT_TRUE(b.after(a));
    EXPECT_TRUE(a.not_after(b));
    EXPECT_FALSE(b.not_after(a));
    EXPECT_TRUE(b.not_before(a));
    // Two null positions count as equal. A null and a real position have no order, so not_after is
    // false in both directions.
    EXPECT_TRUE(none.not_after(TextIter()));
    EXPECT_TRUE(none.not_before(TextIter()));
    EXPECT_FALSE(none.not_after(a));
    EXPECT_FALSE(a.not_after(none));
    EXPECT_FALSE(a.not_before(none));
    EXPECT_TRUE(a.is_at(text));
    // A null position reads as the terminator and has length 0, so it can be used like an empty
    // text.
    EXPECT_EQ(none.current(), 0u);
    EXPECT_EQ(none.length(), 0);
}

TEST_F(TextIterTest, CopiesReturnTheirEnds)
{
    char dst[32];
    // The fill makes a missing terminator visible, since the text would then run on into the 'X'
    // bytes.
    std::memset(dst, 'X', sizeof dst);
    TextIter out(dst);
    TextIter end = out.copy_text("abc");
    EXPECT_STREQ(dst, "abc");
    // The returned position is that of the new terminator, so another copy can go on from there.
    EXPECT_EQ(end.ptr(), dst + 3);

    const char* src = "hello world";
    std::memset(dst, 'X', sizeof dst);
    // The end is exclusive: offsets 6 to 8 are copied, and a terminator is added.
    end = out.copy_range(TextIter(src + 6), TextIter(src + 9));
    EXPECT_STREQ(dst, "wor");
    EXPECT_EQ(end.ptr(), dst + 3);
    // A null end stands for the end of the source, here offset 11.
    end = out.copy_range(TextIter(src), TextIter());
    EXPECT_STREQ(dst, src);
    EXPECT_EQ(end.ptr(), dst + 11);

    out.copy_from("ab");
    out.append_text("cd");
    out.append_text_n("efgh", 2);
    // The appends build on each other: "ab", "abcd", "abcdef", then three bytes of "ijkl".
    out.append_bytes_n("ijkl", 3);
    EXPECT_STREQ(dst, "abcdefijk");

    // The field forms of fixed-width records.
    std::memset(dst, 'X', sizeof dst);
    out.copy_field_trimmed("ab  cd  ", 8);
    EXPECT_STREQ(dst, "ab  cd");
    std::memset(dst, 'X', sizeof dst);
    out.copy_field_trimmed("abcdef", 4);
    EXPECT_EQ(std::string(dst, 5), "abcdX"); // a full field is n bytes, no terminator
    std::memset(dst, 'X', sizeof dst);
    // Only the first 4 bytes belong to the field, so the blanks there are trailing ones and "tail"
    // is not looked at.
    out.copy_field_trimmed("ab    tail", 4);
    EXPECT_STREQ(dst, "ab");
}

TEST_F(TextIterTest, CountedCopiesInEachMode)
{
    struct Case
    {
        const char* what;
        uint32_t mode;
        // A pointer to the member lets one table run both the copy that counts characters and the
        // one that counts bytes.
        void (TextIter::*op)(const TextIter&, int32_t) const;
        std::string src;
        // In mode 1 a count of 2 bytes on 'a', 0x81, 0x40 has room for only half of the pair, so a
        // NUL stands in its place. Mode 3 cuts through the pair and keeps the 0x81.
        int32_t n;
        std::string result; // the first bytes of the destination
    } cases[] = {
        {"strncpy pads", 0, &TextIter::copy_text_n, "ab", 4, std::string("ab\0\0X", 5)},
        {"strncpy cuts without terminator", 0, &TextIter::copy_text_n, "abcd", 2, "abXX"},
        {"mbs copy counts characters", 1, &TextIter::copy_text_n, "\x81\x40z", 1, "\x81\x40XX"},
        {"mbs byte copy keeps characters whole", 1, &TextIter::copy_bytes_n, "a\x81\x40", 2,
         std::string("a\0X", 3)},
        {"own copy ends with a terminator", 3, &TextIter::copy_text_n, "a\x81\x40z", 2,
         std::string("a\x81\x40\0X", 5)},
        {"own byte copy is strncpy", 3, &TextIter::copy_bytes_n, "a\x81\x40", 2, "a\x81X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_mode(c.mode);
        char dst[16];
        // The 'X' bytes show where the copy stopped and whether it wrote a terminator or padding.
        std::memset(dst, 'X', sizeof dst);
        (TextIter(dst).*c.op)(TextIter(c.src.c_str()), c.n);
        EXPECT_EQ(std::string(dst, c.result.size()), c.result);
    }

    use_mode(3);
    char dst[16] = "x";
    // Two characters are three bytes here, the pair and the 'y'; the 'z' is left out.
    TextIter(dst).append_text_n("\x81\x40yz", 2);
    EXPECT_STREQ(dst, "x\x81\x40y");
    use_mode(1);
    // Two bytes are copied so that the NUL comes along, because the append looks for the end of
    // the text.
    std::memcpy(dst, "x", 2);
    // One byte cannot hold the pair, so nothing is appended.
    TextIter(dst).append_bytes_n("\x81\x40yz", 1);
    EXPECT_STREQ(dst, "x");
}

TEST_F(TextIterTest, SixteenBitSizesAndCopies)
{
    use_mode(2);
    std::string text = units_high_first({'a', 'b', 'c'});
    TextIter it(text.data());
    EXPECT_EQ(it.length(), 3);
    EXPECT_EQ(it.byte_length(), 6);
    // Three units of 2 bytes and a terminator of 2 bytes make 8.
    EXPECT_EQ(it.byte_size(), 8);
    char dst[16];
    std::memset(dst, 'X', sizeof dst);
    TextIter end = TextIter(dst).copy_text(it);
    EXPECT_EQ(end.ptr(), dst + 6);
    EXPECT_EQ(std::string(dst, 8), text);
    std::memset(dst, 'X', sizeof dst);
    end = TextIter(dst).copy_range(it, it.advanced(2));
    EXPECT_EQ(std::string(dst, 6), units_high_first({'a', 'b'}));
    // wcsncpy of n / 2 units.
    std::memset(dst, 'X', sizeof dst);
    TextIter(dst).copy_bytes_n(it, 4);
    // 4 bytes are two units. The source is longer, so no terminator is written and the fifth byte
    // is still 'X'.
    EXPECT_EQ(std::string(dst, 5), text.substr(0, 4) + "X");
}

TEST_F(TextIterTest, CaseChangesKeepDoubleBytes)
{
    struct Case
    {
        uint32_t mode;
        // In mode 0 the byte 0x41 after 0x81 is the letter 'A' and is changed to 0x61. 0xC9 stays
        // in either direction, since only ASCII letters change.
        std::string text, lower, upper;
    } cases[] = {
        {0, "Ab\x81\x41\xC9", "ab\x81\x61\xC9", "AB\x81\x41\xC9"},
        // The trail byte 0x41 of a double-byte character is no letter.
        {1, "Ab\x81\x41", "ab\x81\x41", "AB\x81\x41"},
        {3, "Ab\x81\x41", "ab\x81\x41", "AB\x81\x41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        use_mode(c.mode);
        std::string t = c.text;
        TextIter(t.data()).to_lower();
        EXPECT_EQ(t, c.lower);
        // This works on the text already in lower case, so the upper form is expected from there
        // and not from the original.
        TextIter(t.data()).to_upper();
        EXPECT_EQ(t, c.upper);
    }
    use_mode(3);
    EXPECT_EQ(to_lower_char('Q'), uint32_t{'q'});
    EXPECT_EQ(to_upper_char('q'), uint32_t{'Q'});
    EXPECT_EQ(to_lower_char(0xC9), 0xC9u);
    EXPECT_EQ(to_lower_char(0x8141), 0x8141u);

    use_mode(2);
    // U+0141 is a capital letter outside ASCII and is expected to stay as it is.
    std::string w = units_native(u"Ab\u0141");
    TextIter(w.data()).to_lower();
    EXPECT_EQ(w, units_native(u"ab\u0141"));
}

TEST_F(TextIterTest, LeadByteAtTheEndIsNeverOverrun)
{
    // Only these two modes have lead bytes. Each operation below meets 0x81 directly before the
    // terminator and must not take the two as a pair, which would carry it past the end of the
    // block.
    for (uint32_t mode : {1u, 3u}) {
        SCOPED_TRACE(mode);
        use_mode(mode);
        Exact text(z("ab\x81"));
        Exact other(z("ab\x81"));
        TextIter it(text.get());
        EXPECT_EQ(it.length(), 3);
        EXPECT_EQ(it.advanced(2).current(), 0x81u);
        EXPECT_EQ(it.advanced(3).current(), 0u);
        EXPECT_EQ(it.compare(other.get()), 0);
        EXPECT_EQ(it.compare_nocase(other.get()), 0);
        EXPECT_EQ(it.compare_n(other.get(), 10), 0);
        EXPECT_EQ(it.collate(other.get()), 0);
        EXPECT_EQ(it.collate_nocase_n(other.get(), 10), 0);
        // 0x8100 is what the lead byte and the terminator would give if they were read as one
        // character.
        EXPECT_TRUE(it.find_char(0x8100).is_null());
        EXPECT_EQ(it.find_last_char(0x81).ptr(), text.get() + 2);
        EXPECT_TRUE(it.find_text("\x81x").is_null());
        EXPECT_EQ(it.span_excluding("\x81"), 2);
        it.to_lower();
        // The text is now "AB" and the lead byte, which is what the copies below expect.
        it.to_upper();
        char dst[16] = {};
        TextIter(dst).copy_text_n(it, 10);
        EXPECT_STREQ(dst, "AB\x81");
        // The append needs an empty string to start from, so dst is cleared again before it.
        std::memset(dst, 0, sizeof dst);
        TextIter(dst).append_text_n(it, 10);
        EXPECT_STREQ(dst, "AB\x81");
        std::memset(dst, 0, sizeof dst);
        TextIter(dst).copy_bytes_n(it, 7);
        EXPECT_STREQ(dst, "AB\x81");
    }
}

} // namespace
