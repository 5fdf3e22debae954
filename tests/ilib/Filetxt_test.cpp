/*
 * Checks a text reader that walks a cursor over a whole text held in memory and cuts it into
 * tokens, lines, characters and tilde-ended passages. Most tests open a short literal and compare
 * both the result and the place where the cursor stops, since the next call continues from there.
 * The rules they share are that blank, tab, comma, colon and equals sign separate, that a carriage
 * return ends a line while a lone line feed does not, and that an end mark closes the text. The
 * last tests load from disk and from the present position of an open file.
 */
#include "ilib/Filetxt.h"

#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> all_tokens(Filetxt& t)
{
    std::vector<std::string> out;
    while (const char* tok = t.token(1))
        out.push_back(tok);
    return out;
}

// The text from the cursor to the end mark (the text holds no zero).
std::string rest(const Filetxt& t)
{
    // The length does not count the end mark, so the result is empty when the cursor stands on the
    // final one.
    return std::string(t.cursor, t.text + t.length);
}

// Returns void because ASSERT_EQ leaves the function with a plain return. A failure here ends the
// helper, not the calling test.
void open_text(Filetxt& t, const std::string& s)
{
    ASSERT_EQ(t.open_memory(s.data(), static_cast<int32_t>(s.size())), 1);
}

TEST(FiletxtTest, TokensAreCutAtSeparatorsAndLineEnds)
{
    // The literal with \x1A is split in two because a hex escape takes in all hex digits that
    // follow, and the c would become part of it.
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"separators", "width = 640, height: 480\r\n", {"width", "640", "height", "480"}},
        {"tabs and runs", "\ta\t\t,,b  ::c==d", {"a", "b", "c", "d"}},
        {"empty and blank lines", "\r\n\r\n  ,\t\r\nx\r\n\r\n = \r\ny\r\n", {"x", "y"}},
        {"no final line end", "one two\r\nlast", {"one", "two", "last"}},
        {"lone carriage return ends a line", "a\rb\r\rc", {"a", "b", "c"}},
        {"a line feed alone is no line end", "a\nb c\n", {"a\nb", "c\n"}},
        {"no quotes or comments", "\"quoted text\" ; //x", {"\"quoted", "text\"", ";", "//x"}},
        {"end mark inside the file",
         std::string("a b\x1A"
                     "c d"),
         {"a", "b"}},
        {"nothing", "", {}},
        {"only separators", " ,:=\t\r\n ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Filetxt t;
        open_text(t, c.text);
        EXPECT_EQ(all_tokens(t), c.tokens);
        EXPECT_EQ(t.token(1), nullptr); // stays at the end
        EXPECT_EQ(*t.cursor, Filetxt::end_mark);
    }
}

// Without a carriage return the second table is a single line, so line_token gives it whole, line
// feeds included, and there is no next line to go to.
TEST(FiletxtTest, DataFilesAreCrlfAndUnixLineFeedsAreNot)
{
    // The same table with CRLF and with bare line feeds: only the first is
    // cut into lines.
    Filetxt crlf;
    open_text(crlf, "NAME Lobby\r\nSIZE 4\r\n");
    EXPECT_STREQ(crlf.line_token(1), "NAME Lobby");
    EXPECT_STREQ(crlf.line_token(1), "SIZE 4");

    Filetxt lf;
    open_text(lf, "NAME Lobby\nSIZE 4\n");
    EXPECT_STREQ(lf.line_token(1), "NAME Lobby\nSIZE 4\n");
    EXPECT_EQ(lf.next_line(), nullptr);
}

TEST(FiletxtTest, LookAheadLeavesTheCursor)
{
    Filetxt t;
    open_text(t, "\r\n  first second");
    char* at = t.cursor;
    // An argument of 0 looks ahead, here across a line end and two blanks, without moving the
    // cursor; 1 consumes the token.
    EXPECT_STREQ(t.token(0), "first");
    EXPECT_STREQ(t.token(0), "first");
    EXPECT_EQ(t.cursor, at);
    const char* peeked = nullptr;
    EXPECT_TRUE(t.peek_token(&peeked));
    EXPECT_STREQ(peeked, "first");
    EXPECT_TRUE(t.has_token());
    EXPECT_TRUE(t.skip_token());
    EXPECT_STREQ(t.token(1), "second");
    EXPECT_FALSE(t.has_token());
    EXPECT_FALSE(t.skip_token());
    EXPECT_FALSE(t.peek_token(&peeked));
    // A failed peek also clears the caller's pointer, so the earlier token does not linger in it.
    EXPECT_EQ(peeked, nullptr);
    t.rewind();
    EXPECT_STREQ(t.token(1), "first");
}

TEST(FiletxtTest, ExpectMatchesAWholeTokenWithoutRegardToCase)
{
    Filetxt t;
    open_text(t, "MODELS MODEL next");
    // MODELS merely begins with the word, so this fails and leaves the cursor; the skip below is
    // what passes it. A match, by contrast, consumes the token.
    EXPECT_FALSE(t.expect("model"));
    EXPECT_TRUE(t.skip_token());
    EXPECT_TRUE(t.expect("model"));
    EXPECT_STREQ(t.token(1), "next");
    EXPECT_FALSE(t.expect("next"));
}

// Of 300 characters 256 are kept, and the other 44 are skipped rather than returned as a token of
// their own, so the next call gives the following word.
TEST(FiletxtTest, LongTokensKeepTheir256FirstCharacters)
{
    std::string huge(300, 'q');
    Filetxt t;
    open_text(t, huge + " after");
    const char* tok = t.token(1);
    ASSERT_NE(tok, nullptr);
    EXPECT_EQ(std::string(tok), std::string(256, 'q'));
    EXPECT_STREQ(t.token(1), "after");
}

TEST(FiletxtTest, LineTokensAndFloats)
{
    Filetxt t;
    open_text(t, "  key = a, b: c\r\n1.5 -2e3\r\n");
    EXPECT_STREQ(t.line_token(0), "key = a, b: c");
    EXPECT_STREQ(t.token(1), "key");
    // Separators ahead of the line token are dropped, here the blanks and the equals sign, but
    // those inside it stay.
    EXPECT_STREQ(t.line_token(1), "a, b: c");
    EXPECT_DOUBLE_EQ(t.token_float(), 1.5);
    EXPECT_DOUBLE_EQ(t.token_float(), -2000.0);
    // At the end of the text the result is 0, which a caller cannot tell from a stored zero.
    EXPECT_DOUBLE_EQ(t.token_float(), 0.0);
    EXPECT_EQ(t.line_token(1), nullptr);
}

TEST(FiletxtTest, CharactersAndLines)
{
    Filetxt t;
    open_text(t, "ab\r\n\t, cd\r\n");
    EXPECT_EQ(t.next_char(0), 'a');
    EXPECT_EQ(t.next_char(1), 'a');
    EXPECT_EQ(t.next_char(1), 'b');
    EXPECT_EQ(t.next_char(0), 'c'); // the line end and the separators behind it are passed
    EXPECT_EQ(*t.cursor, '\r');
    EXPECT_EQ(t.next_char(1), 'c');
    EXPECT_EQ(t.next_char(1), 'd');
    EXPECT_EQ(t.next_char(1), 0);
    EXPECT_EQ(t.next_char(1), 0);

    t.rewind();
    char* second = t.next_line();
    ASSERT_NE(second, nullptr);
    // next_line also passes the tab, comma and blank that open the new line, so it points at the
    // first real character.
    EXPECT_EQ(*second, 'c');
    EXPECT_EQ(t.next_line(), nullptr);
    EXPECT_EQ(t.next_line(), nullptr);
}

TEST(FiletxtTest, ReadLineCopiesTheRestOfTheLine)
{
    Filetxt t;
    open_text(t, "  first, line\r\n\r\nsecond line is long\r\nthird");
    char buf[32];
    char* next = t.read_line(buf, 31);
    EXPECT_STREQ(buf, "first, line");
    EXPECT_EQ(next, t.cursor);
    EXPECT_EQ(*next, '\r');
    // The cursor stands on the carriage return of the empty line, which yields no text of its own.
    t.read_line(buf, 31); // the empty line: goes on to the next first
    EXPECT_STREQ(buf, "second line is long");
    EXPECT_EQ(rest(t), "third");
    t.rewind();
    // Two calls are needed, as the first stops on the empty line.
    t.next_line();
    t.next_line();
    // The limit given to read_line leaves out the closing zero, so 6 characters need 7 bytes.
    char small[7];
    t.read_line(small, 6); // the rest of an overlong line is dropped
    EXPECT_STREQ(small, "second");
    // Null means that no further line follows, not that nothing was read: the buffer still
    // receives the last line.
    EXPECT_EQ(t.read_line(buf, 31), nullptr);
    EXPECT_STREQ(buf, "third");
}

// Here the limit does count the closing zero, unlike in read_line: 5 keeps "abcd", and the cursor
// stays on the e so that the next call can go on. The result counts the zero too, so the 17
// characters of the first case give 18. A line end right after a forced break is swallowed, or a
// blank would follow the line feed.
TEST(FiletxtTest, TextLinesRunOverLineEndsUpToTheTilde)
{
    struct Case
    {
        const char* what;
        std::string text;
        int32_t n;
        std::string stored;
        std::string rest;
    } cases[] = {
        {"line end becomes a blank", "First line\r\nsecond~rest", 100, "First line second", "rest"},
        {"forced line break", "one\x0B\r\ntwo~", 100, "one\ntwo", ""},
        {"forced break without line end",
         "a\x0B"
         "b~x",
         100, "a\nb", "x"},
        {"lone carriage return kept", "a\rb~", 100, "a\rb", ""},
        {"cut at n - 1", "abcdefgh~z", 5, "abcd", "efgh~z"},
        {"leading separators and line end", " ,\r\ntext~", 100, "text", ""},
        {"no tilde", "to the end", 100, "to the end", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Filetxt t;
        open_text(t, c.text);
        char buf[100];
        EXPECT_EQ(t.read_text_line(buf, c.n), static_cast<int32_t>(c.stored.size()) + 1);
        EXPECT_EQ(std::string(buf), c.stored);
        EXPECT_EQ(rest(t), c.rest);
    }
}

TEST(FiletxtTest, SeekTextFindsTheNextOccurrence)
{
    Filetxt t;
    open_text(t, "[A] x\r\naab: found\r\n[B]  y");
    EXPECT_EQ(t.seek_text("[B]"), t.cursor);
    // The cursor ends behind the match and the separators after it, not at the match.
    EXPECT_EQ(rest(t), "y");
    EXPECT_EQ(t.seek_text("[A]"), nullptr); // only forward
    t.rewind();
    // A partial match that breaks off does not hide an overlapping start.
    ASSERT_NE(t.seek_text("ab"), nullptr);
    EXPECT_STREQ(t.token(1), "found");
    t.rewind();
    EXPECT_EQ(t.seek_text("[C]"), nullptr);
    EXPECT_EQ(*t.cursor, Filetxt::end_mark);
}

// The offset is both input and output: each call counts from it and moves it up to the cursor. Two
// lines of one character and two line-end bytes put it at 6, and a repeated call without movement
// counts 0.
TEST(FiletxtTest, CountLinesBetweenOffsetAndCursor)
{
    Filetxt t;
    open_text(t, "a\r\nb\r\nc\r\nd");
    int32_t offset = 0;
    t.next_line();
    t.next_line();
    EXPECT_EQ(t.count_lines(&offset), 2);
    EXPECT_EQ(offset, 4 + 2);
    t.next_line();
    EXPECT_EQ(t.count_lines(&offset), 1);
    EXPECT_EQ(t.count_lines(&offset), 0);
}

TEST(FiletxtTest, OpensFilesAndPiecesOfFiles)
{
    TempDir dir;
    dir.write("TABLE.TXT", "id name\r\n1 Lobby\r\n");
    Filetxt t;
    // The file was written in capitals and is opened in small letters, so the lookup must ignore
    // case.
    ASSERT_EQ(t.open((dir / "table.txt").c_str()), 1);
    EXPECT_EQ(t.length, 18);
    EXPECT_EQ(t.file.handle, -1); // read whole and closed
    EXPECT_EQ(all_tokens(t), (std::vector<std::string>{"id", "name", "1", "Lobby"}));

    // From a file's present position, through its block mode.
    std::string p = dir / "packed.bin";
    {
        File f;
        f.create(p.c_str(), 1, 1);
        f.write_int(7);
        f.write("k v\r\n", 5);
    }
    File f;
    f.open(p.c_str(), 0, 1);
    // Reading the number first puts the file at the second block, which shows that the text is
    // taken from there and not from the start.
    EXPECT_EQ(f.read_int(), 7);
    ASSERT_EQ(t.open_from_file(&f, 5), 1);
    EXPECT_EQ(all_tokens(t), (std::vector<std::string>{"k", "v"}));
    EXPECT_EQ(t.open_from_file(&f, 5), 0); // nothing left
    // The failed open must also drop the earlier text, or its tokens could be read again.
    EXPECT_EQ(t.token(1), nullptr);
}

// The directory exists and just the file is absent, so the expected message comes from the open
// itself.
TEST(FiletxtDeathTest, OpeningAMissingFileIsFatal)
{
    TempDir dir;
    std::string missing = dir / "missing.txt";
    EXPECT_EXIT(
        {
            Filetxt t;
            t.open(missing.c_str());
        },
        testing::ExitedWithCode(254), "Error opening file .*missing\\.txt\\.");
}

} // namespace
