/*
 * Loads dialog texts from files of [section][key] records, each closed by a line that starts with
 * '~', and looks them up without regard to case. The fixture hands the collection a string pool,
 * writes each test file to a temporary directory and reads texts back through find. Further tests
 * add texts directly, with a name or without one, and check that the first text of a name wins and
 * that freeing the collection leaves the pool as it is.
 */
#include "ilib/TextCollection.h"

#include "ilib/StringPool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class TextCollectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The collection is given the address of the pool, so the pool is set up first.
        pool.init();
        texts.init(&pool);
    }

    void load(const std::string& bytes)
    {
        dir.write("texts.txt", bytes);
        // A failed ASSERT leaves only this helper. The calling test runs on, and its own checks
        // then fail too.
        ASSERT_TRUE(texts.load((dir / "texts.txt").c_str()));
    }

    // The text of section and key, or "<none>".
    std::string text(const char* section, const char* key)
    {
        // A separate word for a missing entry keeps it apart from an entry whose text is empty.
        TextCollection::Entry* e = nullptr;
        if (!texts.find(section, key, &e))
            return "<none>";
        return e->text;
    }

    // Members are destroyed in reverse order, so texts goes before the pool it was given.
    TempDir dir;
    StringPool pool;
    TextCollection texts;
};

TEST_F(TextCollectionTest, LoadsRecordsAndFindsThemIgnoringCase)
{
    // Five records, three of them kept. The key may stand on the line after its section, a text
    // may start right behind the key, and whatever follows the '~' on its line is ignored. The
    // last two repeat MENU/TITLE, once in lower case, and are dropped.
    load("; dialog texts\r\n"
         "[MENU][TITLE]\r\nSettings\r\n~\r\n"
         "\r\n"
         "[MENU]\r\n[HELP]\r\nFirst line\r\nSecond line\r\nThird line\r\n~ end of help\r\n"
         "[BOX][OK]Yes please\r\n~\r\n"
         "[MENU][TITLE]\r\nIgnored second title\r\n~\r\n"
         "[menu][title]\r\nIgnored in lower case\r\n~\r\n");
    EXPECT_EQ(texts.count(), 3u);
    struct Case
    {
        const char* section;
        const char* key;
        std::string want;
    } cases[] = {
        {"MENU", "TITLE", "Settings"},
        {"menu", "Title", "Settings"},
        {"MENU", "HELP", "First line\r\nSecond line\r\nThird line"},
        {"Box", "ok", "Yes please"},
        {"MENU", "OK", "<none>"},
        {"NOWHERE", "TITLE", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(text(c.section, c.key), c.want);
    }
    // A look-up pools no name.
    EXPECT_EQ(pool.find("NOWHERE"), nullptr);
    TextCollection::Entry* e = nullptr;
    EXPECT_FALSE(texts.find("NOWHERE", "TITLE", &e));
    EXPECT_EQ(e, nullptr);
    // get_at walks every entry.
    std::vector<std::string> keys;
    // get_at returns false for the first index past the end, which ends the loop; with three
    // entries that is index 3.
    for (uint32_t i = 0; texts.get_at(i, &e); ++i)
        keys.push_back(e->key);
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_FALSE(texts.get_at(3, &e));
}

TEST_F(TextCollectionTest, TextEnds)
{
    // The line break before the '~' is not part of the text. The first text line is not tested for
    // '~', which is why a '~' right after the key becomes text and the next record is swallowed up
    // to its own '~'.
    struct Case
    {
        const char* what;
        std::string file;
        std::string want; // the text of [S][K]
        uint32_t count;
    } cases[] = {
        {"LF-only line ends lose only the LF", "[S][K]\nOne\nTwo\n~\n[S][L]\nx\n~\n", "One\nTwo",
         2},
        {"last record without a '~' line keeps its CR", "[S][K]\r\nLast\r\n", "Last\r", 1},
        {"last record without a line break is not stored", "[S][A]\r\na\r\n~\r\n[S][K]\r\nLast",
         "<none>", 1},
        {"a '~' line right after the key takes the next record",
         "[S][K]\r\n~\r\n[S][N]\r\nnext\r\n~\r\n", "~\r\n[S][N]\r\nnext", 1},
        {"a text of 600 characters keeps 511", "[S][K]\r\n" + std::string(600, 'x') + "\r\n~\r\n",
         std::string(511, 'x'), 1},
        {"an empty text line", "[S][K]\r\n\r\n~\r\n", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty collection, so the count is that of its own file, while
        // the pool is kept for all cases.
        texts.init(&pool);
        load(c.file);
        EXPECT_EQ(text("S", "K"), c.want);
        EXPECT_EQ(texts.count(), c.count);
    }
}

TEST_F(TextCollectionTest, MalformedRecordEndsTheLoadWithoutOverrun)
{
    // Names of up to 31 characters are accepted; one more is malformed.
    const std::string name31(31, 'N');
    const std::string name32(32, 'N');
    struct Case
    {
        const char* what;
        // The case with a NUL is joined from parts, because a plain literal converted to a string
        // would end at that NUL.
        std::string bad; // follows one good record [G][K]
        std::vector<std::pair<std::string, std::string>> also_found;
    } cases[] = {
        {"a 31-character section is accepted",
         "[" + name31 + "][K]\r\nok\r\n~\r\n",
         {{name31, "K"}}},
        {"a 32-character section stops",
         "[" + name32 + "][K]\r\nbad\r\n~\r\n[A][B]\r\nb\r\n~\r\n",
         {}},
        {"a 32-character key stops", "[A][" + name32 + "]\r\nbad\r\n~\r\n", {}},
        {"an empty name stops", "[][K]\r\nbad\r\n~\r\n[A][B]\r\nb\r\n~\r\n", {}},
        {"brackets the wrong way round stop", "]A[[K]\r\nbad\r\n~\r\n", {}},
        {"a missing ']' at the end stops", "[A][K", {}},
        {"a '[' as the last byte stops", "[", {}},
        {"a NUL ends the data", std::string("[A][K]\r\nx", 9) + '\0' + "\r\n~\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        texts.init(&pool);
        load("[G][K]\r\ngood\r\n~\r\n" + c.bad);
        EXPECT_EQ(text("G", "K"), "good");
        // The count shows that loading stops rather than skips: the sound record [A][B] behind a
        // bad one must not be counted.
        EXPECT_EQ(texts.count(), 1 + c.also_found.size());
        for (const auto& [s, k] : c.also_found)
            EXPECT_EQ(text(s.c_str(), k.c_str()), "ok");
    }
}

TEST_F(TextCollectionTest, EmptyFileAddsNothing)
{
    load("");
    EXPECT_EQ(texts.count(), 0u);
}

TEST_F(TextCollectionTest, MissingFileIsFatal)
{
    // EXPECT_EXIT runs the call in a child process, so the exit with code 254 does not end the
    // test run. The empty pattern accepts whatever was printed.
    EXPECT_EXIT(texts.load((dir / "none.txt").c_str()), testing::ExitedWithCode(254), "");
}

TEST_F(TextCollectionTest, AddKeepsTheFirstText)
{
    EXPECT_TRUE(texts.add("WIN", "CAPTION", "Hotel", 5));
    // False means nothing was stored, either because the name exists in some spelling of its case
    // or, in the next call, because the section is empty.
    EXPECT_FALSE(texts.add("win", "caption", "Other", 5));
    EXPECT_FALSE(texts.add("", "caption", "Other", 5));
    EXPECT_EQ(text("WIN", "CAPTION"), "Hotel");
    // The length counts: only its bytes are kept.
    EXPECT_TRUE(texts.add("WIN", "SHORT", "Hotelier", 3));
    EXPECT_EQ(text("WIN", "SHORT"), "Hot");
}

TEST_F(TextCollectionTest, UnnamedTextsAreKeptOnce)
{
    const char* a = texts.add_unnamed("Pay now", -1);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a, "Pay now");
    EXPECT_EQ(texts.unnamed_count(), 1);
    std::string same = "Pay now";
    // The same words at another address return the first pointer, so texts are matched by content
    // and not by address.
    EXPECT_EQ(texts.add_unnamed(same.c_str(), 7), a);
    EXPECT_EQ(texts.unnamed_count(), 1);
    const char* b = texts.add_unnamed("Pay now or later", 7); // the first 7 bytes
    EXPECT_EQ(b, a);
    const char* c = texts.add_unnamed("Pay later", -1);
    EXPECT_NE(c, a);
    EXPECT_EQ(texts.unnamed_count(), 2);
    // Unnamed texts are ordinary entries in the section "Unnammed", with a running number from 1
    // as the key. The second distinct text is therefore found under "2".
    EXPECT_EQ(text("Unnammed", "2"), "Pay later");
    // A null or empty text gives null and uses up no number.
    EXPECT_EQ(texts.add_unnamed(nullptr, 3), nullptr);
    EXPECT_EQ(texts.add_unnamed("", -1), nullptr);
    EXPECT_EQ(texts.unnamed_count(), 2);
}

TEST_F(TextCollectionTest, FreeEmptiesButLeavesThePool)
{
    load("[MENU][TITLE]\r\nSettings\r\n~\r\n");
    texts.add_unnamed("x", -1);
    texts.free();
    EXPECT_EQ(texts.count(), 0u);
    EXPECT_EQ(texts.unnamed_count(), 0);
    EXPECT_EQ(text("MENU", "TITLE"), "<none>");
    // The names stay in the pool, since the collection only borrows it.
    EXPECT_NE(pool.find("MENU"), nullptr);
}

} // namespace
