/*
 * Checks a word list that is loaded from a text file into a tree and then used to find, count and
 * mask words in texts. find() looks for a listed word at the start of a text, and check() goes
 * through a whole text and can overwrite hits with asterisks. Expected results come from tables or
 * from a plain search over the same words. The message box hook and the code page are
 * process-wide, so the fixture puts both back after each test.
 */
#include "ilib/Wordchk.h"

#include "ilib/CodePage.h"
#include "ilib/Mem.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers message boxes at once, so a test that raises one does not wait for a user.
int quiet_box(const char*, const char*, uint32_t)
{
    return plat::id_ok;
}

class WordchkTest : public ::testing::Test
{
protected:
    void SetUp() override { plat::set_box_answer_hook(quiet_box); }
    void TearDown() override
    {
        // A test may leave code page 932 set, which would change how the next one splits its text
        // into characters.
        code_page.reset();
        plat::set_box_answer_hook(nullptr);
    }

    // Writes the words one a line (CR LF) and loads them.
    void load(Wordchk& w, const std::vector<std::string>& words, int allow_control = 0)
    {
        std::string file;
        for (const std::string& s : words)
            file += s + "\r\n";
        // The same file name serves each load, so a second load in one test replaces the list on
        // disk too.
        dir_.write("words.txt", file);
        w.load((dir_ / "words.txt").c_str(), allow_control);
    }

    TempDir dir_;
};

// The shortest listed word that starts text: its last index, or -1.
int32_t shortest_prefix(const std::vector<std::string>& words, const std::string& text)
{
    int32_t best = -1;
    for (const std::string& w : words)
        if (!w.empty() && text.compare(0, w.size(), w) == 0 &&
            (best < 0 || static_cast<int32_t>(w.size()) - 1 < best))
            best = static_cast<int32_t>(w.size()) - 1;
    return best;
}

int32_t found_end(const Wordchk& w, const std::string& text)
{
    // -7 is neither a valid index nor the -1 for no match, so a find() that succeeds without
    // setting end shows up as a wrong result.
    int32_t end = -7;
    return w.find(text.c_str(), &end) ? end : -1;
}

// Walks the tree from n and requires that the string store owns each node reached. Child slots can
// be null, so they are tested before the descent.
void expect_tree_in_store(const Wordchk& w, const Wordchk::Node* n)
{
    ASSERT_NE(w.strings.owns(n), nullptr);
    for (int i = 0; i < n->child_count; ++i)
        if (n->children()[i])
            expect_tree_in_store(w, n->children()[i]);
}

TEST_F(WordchkTest, FindsTheShortestListedPrefix)
{
    Wordchk w;
    // Loading folds case, drops leading blanks and skips the empty line: "  DOG" is found as
    // "dog". For "cart" the search stops at "car", so the end is 2 and not 3.
    load(w, {"Bad", "badger", "cat", "car", "cart", "", "  DOG", "b"});
    EXPECT_EQ(w.state, 2);
    struct Case
    {
        const char* text;
        int32_t end;
    } cases[] = {
        {"badly", 0}, // "b" is listed too
        {"cart", 2},  {"cat", 2},  {"ca", -1}, {"dogma", 2},
        {"", -1},     {"xyz", -1}, {"c", -1},  {"BAD", -1}, // texts come lower-cased
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(found_end(w, c.text), c.end);
    }
}

TEST_F(WordchkTest, TreeAgreesWithAPlainSearch)
{
    // Words over a spread of byte values, so that children are added below,
    // inside and beyond the range of their siblings, and nodes split often.
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789-!\x7F\x80\xC0\xFF\x01";
    // The fixed seed keeps the words the same from run to run. The alphabet has no capital ASCII
    // letters, as shortest_prefix compares bytes without folding.
    TestRandom rng(1234);
    std::vector<std::string> words;
    for (int i = 0; i < 400; ++i) {
        std::string s;
        size_t n = 1 + rng() % 9;
        for (size_t k = 0; k < n; ++k)
            s += alphabet[rng() % alphabet.size()];
        // Keeps listed words from starting with '-', so this comparison says nothing about such
        // lines.
        if (s[0] == '-')
            s[0] = 'q';
        words.push_back(s);
    }
    Wordchk w;
    load(w, words);
    ASSERT_NE(w.root, nullptr);
    expect_tree_in_store(w, w.root);

    // The first 400 texts start with a listed word and must hit. The others have 0 to 7 random
    // characters, so the empty text and near misses occur as well.
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        if (i < 400) {
            text = words[static_cast<size_t>(i)] + "tail";
        } else {
            size_t n = rng() % 8;
            for (size_t k = 0; k < n; ++k)
                text += alphabet[rng() % alphabet.size()];
        }
        ASSERT_EQ(found_end(w, text), shortest_prefix(words, text)) << text;
    }
}

TEST_F(WordchkTest, CountsAndMasksWords)
{
    Wordchk w;
    load(w, {"cat", "dog", "aa", "Bad"});
    // Without masking, counting stops at the first word, and control characters add one in total
    // however many there are. With masking each hit counts: in "aaa" the word "aa" starts at 0 and
    // at 1, so masking the first hit must not hide the second.
    struct Case
    {
        const char* text;
        int mask;
        int32_t hits;
        const char* after;
    } cases[] = {
        {"the Cat and the dog", 0, 1, "the Cat and the dog"},
        {"the Cat and the dog", 1, 2, "the *** and the ***"},
        {"nothing here", 1, 0, "nothing here"},
        {"aaa", 1, 2, "***"}, // every position counts
        {"badger", 1, 1, "***ger"},
        {"a\tb\x01 dog", 0, 2, "a\tb\x01 dog"}, // one control character, one word
        {"a\tb\x01 dog", 1, 3, "a*b* ***"},
        {"", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // check() writes into the text it is given, so each case works on its own copy.
        std::string text = c.text;
        EXPECT_EQ(w.check(text.data(), c.mask), c.hits);
        EXPECT_EQ(text, c.after);
    }
    EXPECT_EQ(w.check(nullptr, 1), 0);

    Wordchk allow;
    // With allow_control set, the tab and \x01 are neither counted nor masked, leaving "dog" as
    // the single hit.
    load(allow, {"dog"}, 1);
    std::string text = "a\tb\x01 dog";
    EXPECT_EQ(allow.check(text.data(), 1), 1);
    EXPECT_EQ(text, "a\tb\x01 ***");
}

TEST_F(WordchkTest, WalksTextsByCharacter)
{
    // In code page 932 "\x81\x41" is one character whose trail byte is an
    // 'A'; the check neither folds it nor starts a word inside it.
    struct Case
    {
        uint32_t mode;
        int32_t hits;
        // Read as single bytes, the 'A' folds to 'a' and counts, giving 2 hits. Read as code page
        // 932 it belongs to the character begun by \x81, so only the last 'a' counts.
        const char* after;
    } cases[] = {{0, 2, "\x81*x*"}, {1, 1, "\x81\x41x*"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        code_page.reset();
        if (c.mode == 1)
            set_code_page(nullptr, 932, 1, "");
        Wordchk w;
        load(w, {"a"});
        std::string text = "\x81\x41xa";
        EXPECT_EQ(w.check(text.data(), 1), c.hits);
        EXPECT_EQ(text, c.after);
    }
}

TEST_F(WordchkTest, LongLinesReloadAndMemory)
{
    int32_t blocks = mem.block_count();
    {
        Wordchk w;
        load(w, {std::string(600, 'q'), "x"});
        // Only the first 500 characters of a line are kept, so the word ends at index 499 and a
        // text of 499 characters is too short to match.
        EXPECT_EQ(found_end(w, std::string(600, 'q')), 499);
        EXPECT_EQ(found_end(w, std::string(499, 'q')), -1);
        load(w, {"y"});
        EXPECT_EQ(found_end(w, "x"), -1);
        EXPECT_EQ(found_end(w, "y"), 0);
        w.unload();
        EXPECT_EQ(w.root, nullptr);
        EXPECT_EQ(found_end(w, "y"), -1);
        // An empty list builds no tree, yet check() still counts control characters.
        load(w, {});
        EXPECT_EQ(w.root, nullptr);
        std::string text = "ok\x02";
        EXPECT_EQ(w.check(text.data(), 1), 1);
    }
    // The inner scope has destroyed w, so its tree and strings must be back with mem.
    EXPECT_EQ(mem.block_count(), blocks);
}

TEST_F(WordchkTest, MissingListIsFatal)
{
    // The load ends the process, so it runs in a child process; the text is matched against what
    // that child writes to stderr.
    EXPECT_EXIT(
        {
            Wordchk w;
            w.load((dir_ / "missing.txt").c_str(), 0);
        },
        ::testing::ExitedWithCode(254), "Error opening file");
}

} // namespace
