/*
 * Loads text resources whose lines read id|group|number|text, looks a text up by group and number,
 * and fills in numbered placeholders. A helper builds such files, with a false count if wanted,
 * and the tests feed it malformed lines, limits and repeated loads. The texts of all resources
 * share one pool of blocks, which is given back when the last resource is freed. BasicTexts sits
 * on top and picks the group and number for dates, words and time spans.
 */
#include "ilib/TxtRes.h"

#include "ilib/Mem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A .TXR file: two header lines with the count, a '#' line, the text lines.
std::string txr(const std::vector<std::string>& lines, int count = -1)
{
    // A count below 0 writes the true number of lines, any other value is written as given. The
    // first line takes 15 bytes with its line break, so the count starts at offset 15, where some
    // cases below replace it.
    std::string s = "Text resource\r\n" +
                    std::to_string(count < 0 ? static_cast<int>(lines.size()) : count) +
                    "\r\nheader line\r\n# id|group|number|text\r\n";
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

class TxtResTest : public testing::Test
{
protected:
    void load(const std::string& bytes, TxtRes& into)
    {
        dir.write("t.txr", bytes);
        into.load((dir / "t.txr").c_str());
    }
    void load(const std::string& bytes) { load(bytes, res); }

    TempDir dir;
    TxtRes res;
};

TEST_F(TxtResTest, TextsByGroupAndNumber)
{
    // Only the first three bars separate fields, so "a|b|c" is a single text. The lines of DATE
    // stand in the order 2, 1, and a text may be empty.
    load(txr({
        "10|DATE|2|%1d.%2d.%3,4d",
        "11|DATE|1|%2d/%1d/%3,4d",
        "20|CUSTOMER|1|%1s has %2d rooms",
        "30|PIPE|1|a|b|c",
        "40|EMPTY|1|",
    }));
    EXPECT_EQ(res.loaded, 1);
    EXPECT_EQ(res.record_count, 5);
    struct Case
    {
        const char* group;
        int32_t number;
        // A missing text and an empty one both give "". The group ignores case but must match as a
        // whole, so neither "DAT" nor "DATES" finds "DATE".
        std::string want;
    } raw[] = {
        {"DATE", 1, "%2d/%1d/%3,4d"},
        {"date", 2, "%1d.%2d.%3,4d"},
        {"Customer", 1, "%1s has %2d rooms"},
        {"PIPE", 1, "a|b|c"},
        {"EMPTY", 1, ""},
        {"DATE", 3, ""},
        {"DATE", 0, ""},
        {"DATE", -1, ""},
        {"NOPE", 1, ""},
        {"DAT", 1, ""},
        {"DATES", 1, ""},
        {nullptr, 1, ""},
    };
    for (const Case& c : raw) {
        SCOPED_TRACE(std::string(c.group ? c.group : "(null)") + " " + std::to_string(c.number));
        EXPECT_EQ(res.get_raw(c.group, c.number), c.want);
    }
    EXPECT_STREQ(res.get("DATE", 2, 24, 12, 2009), "24.12.2009");
    // The digit after '%' names the argument, not its place in the text: "%2d/%1d" turns 24, 12
    // into "12/24".
    EXPECT_STREQ(res.get("date", 1, 24, 12, 2009), "12/24/2009");
    EXPECT_STREQ(res.get("CUSTOMER", 1, "Ann", 3), "Ann has 3 rooms");
    // A missing group is the empty text, also with arguments.
    EXPECT_STREQ(res.get("NOPE", 1, 5), "");
    EXPECT_STREQ(res.get("DATE", 9, 5), "");
}

TEST_F(TxtResTest, ManyGroupsFoundByBinarySearch)
{
    std::vector<std::string> lines;
    // The numbers of each group run from 3 down to 1, so the records are out of order and must be
    // sorted before a binary search can find them. As text "G10" also sorts before "G2".
    for (int g = 0; g < 40; ++g)
        for (int n = 3; n >= 1; --n)
            lines.push_back(std::to_string(g * 10 + n) + "|G" + std::to_string(g) + "|" +
                            std::to_string(n) + "|text " + std::to_string(g) + "." +
                            std::to_string(n));
    load(txr(lines));
    // 120 records make 40 groups, as the lines of one group are counted together.
    EXPECT_EQ(res.group_count, 40);
    for (int g = 0; g < 40; ++g)
        for (int n = 1; n <= 3; ++n) {
            std::string want = "text " + std::to_string(g) + "." + std::to_string(n);
            std::string lower = "g" + std::to_string(g);
            EXPECT_EQ(res.get_raw(lower.c_str(), n), want);
        }
}

TEST_F(TxtResTest, BadLinesLoadWhatIsSound)
{
    struct Case
    {
        const char* what;
        // The count in the header does not bind the loader: 50 with one line loads one record, and
        // 1 with three lines loads three. Texts start only after the '#' line and stop at an empty
        // line or at the byte 0x1A. A nine-letter group is refused, while the eight letters of
        // CUSTOMER are accepted above.
        std::string file;
        int32_t records;
        // A number listed with "" is one that must not have been stored.
        std::vector<std::pair<int32_t, std::string>> want; // group "G"
    } cases[] = {
        {"too few separators",
         txr({"1|G|1|one", "2|G|2", "3|G", "4", "5|G|2|two"}),
         2,
         {{1, "one"}, {2, "two"}, {3, ""}}},
        {"over-long group name",
         txr({"1|G|1|one", "2|GROUPNAME|1|long", "3||1|empty"}),
         1,
         {{1, "one"}, {2, ""}}},
        {"count above the lines", txr({"1|G|1|one"}, 50), 1, {{1, "one"}, {2, ""}}},
        {"count below the lines",
         txr({"1|G|1|one", "2|G|2|two", "3|G|3|three"}, 1),
         3,
         {{1, "one"}, {2, "two"}, {3, "three"}, {4, ""}}},
        {"count not a number", txr({"1|G|1|one"}, 0).replace(15, 1, "x"), 1, {{1, "one"}}},
        {"negative count", txr({"1|G|1|one"}, 0).replace(15, 1, "-999999"), 1, {{1, "one"}}},
        {"an empty line ends the texts",
         txr({"1|G|1|one", "", "2|G|2|two"}),
         1,
         {{1, "one"}, {2, ""}}},
        {"no '#' line", "T\r\n2\r\n1|G|1|one\r\n2|G|2|two\r\n", 0, {{1, ""}}},
        {"end mark ends the texts",
         txr({"1|G|1|one"}) + "\x1A" + "2|G|2|two\r\n",
         1,
         {{1, "one"}, {2, ""}}},
        {"a file of one line", "T", 0, {{1, ""}}},
        {"a long number field",
         txr({"123456789012345678|G|000000000000000001|one"}),
         1,
         {{1, "one"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TxtRes r;
        load(c.file, r);
        // Bad content is not a failure: even a file that yields no record counts as loaded.
        EXPECT_EQ(r.loaded, 1);
        EXPECT_EQ(r.record_count, c.records);
        for (const auto& [n, text] : c.want)
            EXPECT_EQ(r.get_raw("G", n), text) << "text " << n;
    }
}

TEST_F(TxtResTest, TheRecordArrayHoldsNoMoreThanTheTextLines)
{
    // A count of a billion and a long header line: the array is sized by
    // the two text lines, not by the count nor by the file's length.
    std::string file = txr({"1|G|1|one", "2|G|2|two"}, 999999999);
    // The long line goes in before the '#' line, so it makes the file large without adding a text.
    file.insert(file.find("header line"), std::string(100000, 'h') + "\r\n");
    load(file);
    ASSERT_EQ(res.record_count, 2);
    // The size of the block is checked, since record_count would be 2 however many slots were
    // reserved.
    EXPECT_LE(mem.get_mem_size(res.records), 2 * sizeof(TxtRes::Record));
    EXPECT_STREQ(res.get_raw("G", 2), "two");
}

TEST_F(TxtResTest, LineOf511LoadsAnd512IsFatal)
{
    // "1|G|1|" is 6 characters.
    load(txr({"1|G|1|" + std::string(505, 'x')}));
    EXPECT_EQ(res.get_raw("G", 1), std::string(505, 'x'));
    res.free();
    // 6 and 506 characters make 512, one more than the longest line accepted.
    dir.write("long.txr", txr({"1|G|1|" + std::string(506, 'y')}));
    std::string name = dir / "long.txr";
    // The message must name the file and show the start of the line. It is matched as a regular
    // expression, so the bars are escaped; a plain '|' would mean "or".
    EXPECT_EXIT(res.load(name.c_str()), testing::ExitedWithCode(254),
                "Text too long!\nText Resource File name : .*long.txr\nText : 1\\|G\\|1\\|yyy");
}

TEST_F(TxtResTest, MissingFileIsFatal)
{
    EXPECT_EXIT(res.load((dir / "none.txr").c_str()), testing::ExitedWithCode(254), "");
}

TEST_F(TxtResTest, PoolIsSharedAndFreedWithTheLastResource)
{
    TxtRes other;
    load(txr({"1|A|1|first"}), other);
    std::vector<std::string> many;
    for (int i = 1; i <= 100; ++i)
        many.push_back(std::to_string(i) + "|B|" + std::to_string(i) + "|" + std::string(100, 'b'));
    load(txr(many));
    // 100 texts of 100 characters are 10,000 bytes, more than two blocks hold.
    EXPECT_GE(TxtRes::pool_blocks(), 3);
    EXPECT_EQ(res.get_raw("B", 100), std::string(100, 'b'));
    // Freeing one resource leaves the other's texts readable.
    res.free();
    EXPECT_EQ(res.loaded, 0);
    EXPECT_STREQ(res.get_raw("B", 1), "");
    EXPECT_STREQ(other.get_raw("A", 1), "first");
    other.free();
    // The count covers the blocks of all resources together, so it falls to 0 only when no
    // resource holds texts any more.
    EXPECT_EQ(TxtRes::pool_blocks(), 0);
}

TEST_F(TxtResTest, SecondLoadReplacesTheRecords)
{
    load(txr({"1|A|1|old"}));
    // Loading into the same object again replaces the old records instead of adding to them: A is
    // gone and the count is 1, not 2.
    load(txr({"1|B|1|new"}));
    EXPECT_STREQ(res.get_raw("A", 1), "");
    EXPECT_STREQ(res.get_raw("B", 1), "new");
    EXPECT_EQ(res.record_count, 1);
}

class BasicTextsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The span texts begin with their group, followed by the number where a group has several,
        // so a result shows which text was picked as well as the three values put into it. NAME
        // and DS are listed out of order on purpose of the look-up by number.
        dir.write("RESOURCE/T_BASIC.TXR", txr({
                                              "1|DATE|1|A %1d-%2d-%3,4d",
                                              "2|DATE|2|B %1d/%2d/%3,4d",
                                              "3|DATE|3|dw+%1d",
                                              "4|DATE|4|dw-%1d",
                                              "5|DATE|5|day+%1d",
                                              "6|DATE|6|day-%1d",
                                              "7|AMPM|1|AM",
                                              "8|AMPM|2|PM",
                                              "9|YEAR|1|year",
                                              "10|NAME|2|name2",
                                              "10|NAME|1|name1",
                                              "11|POPUP|1|pop1",
                                              "12|TSA|1|TSA1 %1d %2d %3d",
                                              "13|TSA|2|TSA2 %1d %2d %3d",
                                              "14|TSA|3|TSA3 %1d %2d %3d",
                                              "15|T-A|1|T-A %1d %2d %3d",
                                              "16|TS|1|TS1 %1d %2d %3d",
                                              "17|TS|2|TS2 %1d %2d %3d",
                                              "18|TS|3|TS3 %1d %2d %3d",
                                              "19|T|1|T %1d %2d %3d",
                                              "20|DSA|1|DSA1 %1d %2d %3d",
                                              "21|DSA|2|DSA2 %1d %2d %3d",
                                              "22|DSA|3|DSA3 %1d %2d %3d",
                                              "23|D-A|1|D-A %1d %2d %3d",
                                              "24|DS|3|DS3 %1d %2d %3d",
                                              "24|DS|1|DS1 %1d %2d %3d",
                                              "24|DS|2|DS2 %1d %2d %3d",
                                              "25|D|1|D %1d %2d %3d",
                                          }));
        // load takes no path and reads below the current directory, so the directory is changed
        // first.
        ScopedChdir in(dir.path());
        texts.load();
    }
    void TearDown() override { texts.free(); }

    TempDir dir;
    BasicTexts texts;
};

TEST_F(BasicTextsTest, Words)
{
    // The two date functions differ only in the text they use: DATE 1 here and DATE 2 in the next
    // line.
    EXPECT_STREQ(texts.date_text_alt(24, 12, 2009), "A 24-12-2009");
    EXPECT_STREQ(texts.date_text(24, 12, 2009), "B 24/12/2009");
    // The second argument chooses the direction: 1 takes DATE 3, the plus form, and 0 takes DATE
    // 4. day_word does the same with DATE 5 and 6.
    EXPECT_STREQ(texts.date_word(7, 1), "dw+7");
    EXPECT_STREQ(texts.date_word(7, 0), "dw-7");
    EXPECT_STREQ(texts.day_word(3, 1), "day+3");
    EXPECT_STREQ(texts.day_word(3, 0), "day-3");
    EXPECT_STREQ(texts.am(), "AM");
    EXPECT_STREQ(texts.pm(), "PM");
    EXPECT_STREQ(texts.year_word(), "year");
    EXPECT_STREQ(texts.name_word(1), "name1");
    EXPECT_STREQ(texts.name_word(2), "name2");
    // A number without a text gives "" here as well.
    EXPECT_STREQ(texts.name_word(3), "");
    EXPECT_STREQ(texts.popup_word(1), "pop1");
}

TEST_F(BasicTextsTest, Spans)
{
    // Times are in minutes: 90.5 is 1 hour, 30 minutes and 30 seconds, and the order of the two
    // times does not matter. With a fourth argument of 1 the largest part that is not zero picks
    // the text number, 3 for hours, 2 for minutes and 1 for seconds; with 0 a single text shows
    // all parts. A last argument of 1 takes the short groups TS and T. span_text takes days,
    // months and years in that order but prints the years first, so 4, 2, 1 gives "1 2 4".
    struct Case
    {
        const char* what;
        // Each result is copied into a string while the table is built, so a later call cannot
        // change it.
        std::string got;
        const char* want;
    } cases[] = {
        {"time 0 to 90.5 minutes", texts.time_span_text(0, 90.5, 1, 0), "TSA3 1 30 30"},
        {"time reversed", texts.time_span_text(90.5, 0, 1, 0), "TSA3 1 30 30"},
        {"minutes only", texts.time_span_text(10, 15.25, 1, 0), "TSA2 0 5 15"},
        {"seconds only", texts.time_span_text(0, 0.5, 1, 0), "TSA1 0 0 30"},
        {"short form", texts.time_span_text(0, 61, 1, 1), "TS3 1 1 0"},
        {"all parts in one", texts.time_span_text(0, 61, 0, 0), "T-A 1 1 0"},
        {"short, one text", texts.time_span_text(0, 61, 0, 1), "T 1 1 0"},
        {"span days only", texts.span_text(4, 0, 0, 1, 0), "DSA1 0 0 4"},
        {"span months", texts.span_text(4, 2, 0, 1, 0), "DSA2 0 2 4"},
        {"span years", texts.span_text(4, 2, 1, 1, 1), "DS3 1 2 4"},
        {"span in one", texts.span_text(4, 2, 1, 0, 0), "D-A 1 2 4"},
        {"span short in one", texts.span_text(4, 2, 1, 0, 1), "D 1 2 4"},
        // 2000 is a leap year: 1 year, 1 month and 2 days after 1 January.
        {"duration", texts.duration_text(1000, 1000 + 366 + 31 + 2, 1, 0), "DSA3 1 1 2"},
        {"duration reversed", texts.duration_text(1000 + 33, 1000, 1, 0), "DSA2 0 1 2"},
        {"short span, months", texts.span_text(4, 2, 0, 1, 1), "DS2 0 2 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

} // namespace
