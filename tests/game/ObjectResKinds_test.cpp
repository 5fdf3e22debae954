/*
 * Checks how resource tables are built from SQL dumps, text members and set files, down to the
 * exact message when the input is malformed. A typical test writes an archive into a temporary
 * install folder, calls build_from_source on a fresh table and compares its records. The archive
 * has to be written before the build, because the table reads it from that folder. Malformed input
 * ends the process with code 254, so those cases run inside EXPECT_EXIT, which leaves the test
 * process alive. The last test builds nothing and only compares file times between a cache and its
 * sources.
 */
#include "TestTables.h"

#include "ilib/ArchiveBytes.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using test_tables::Row;

class TableKindTest : public test_tables::InstallFolderTest
{
protected:
    void put_dump(const std::string& dump)
    {
        // The archive holds one member, TESTSQL, and is written to the same path on every call, so
        // a later dump replaces the earlier one and a loop can build a new table per case.
        dir.write("RESOURCE/sql.res", archive_bytes::reslx({{"TESTSQL", dump}}));
    }
};

TEST(SqlValueTest, QuotedValuesKeepTheirDelimitersAndEscapes)
{
    // Rows start just after their opening parenthesis, because scan_value takes one value with the
    // delimiter behind it. In 'a,b)c',x) the comma and parenthesis inside the quotes belong to the
    // value, so the first result is a,b)c and the second is x.
    const struct
    {
        const char* row;
        std::vector<std::string> values;
    } cases[] = {
        {"'abc','d')", {"abc", "d"}},
        {"'a,b)c',x)", {"a,b)c", "x"}},
        {"'(open',')close')", {"(open", ")close"}},
        {"'it''s','x')", {"it's", "x"}},
        {"'it\\'s','back\\\\slash')", {"it's", "back\\slash"}},
        {"12,-3.5,'')", {"12", "-3.5", ""}},
        {"'a' b,c)", {"a b", "c"}}, // outside quotes, characters are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const char* cursor = c.row;
        std::string value;
        for (const std::string& expected : c.values) {
            ASSERT_TRUE(ObjectResSql::scan_value(cursor, value));
            EXPECT_EQ(value, expected);
        }
        // The last value also consumes the closing parenthesis, so the cursor stands on the
        // terminating zero. A leftover parenthesis would show up here.
        EXPECT_EQ(*cursor, 0);
    }
}

TEST(SqlValueTest, AValueThatNoDelimiterEndsIsUnterminated)
{
    const std::string long_value(5000, 'v');
    // A row counts as terminated once a closing parenthesis stands outside quotes; a semicolon may
    // follow it. In ('it\') the backslash escapes the second quote, so the string stays open and
    // swallows the parenthesis. The doubled quote in ('it''s) has the same effect.
    const struct
    {
        std::string row;
        bool terminated;
    } cases[] = {
        {"('a',1)", true},          {"('a',1);", true},        {"('a',1", false},
        {"('a)'", false},           {"('a,", false},           {"('it''s)", false},
        {"('it\\')", false},        {"no parenthesis", false}, {"('" + long_value + "')", true},
        {"('" + long_value, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.substr(0, 40));
        EXPECT_EQ(ObjectResSql::row_terminated(c.row.c_str()), c.terminated);
    }
    const std::string row = "'" + long_value + "',1)";
    const char* cursor = row.c_str();
    std::string value;
    ASSERT_TRUE(ObjectResSql::scan_value(cursor, value));
    EXPECT_EQ(value, long_value); // read whole, however long
}

TEST_F(TableKindTest, ADumpYieldsOneRecordPerValueRowOverSeveralInsertLines)
{
    const std::string long_name(1500, 'a');
    // Five value rows go in and three records come out: the row ahead of the first INSERT INTO and
    // the one behind UNLOCK TABLES are passed over. The second insert line neither ends the table
    // nor restarts the numbering.
    put_dump("LOCK TABLES `t` WRITE;\r\n"
             "('before',1,'x'),\r\n" // before the first INSERT INTO: no row
             "INSERT INTO `t` VALUES\r\n"
             "('one',1,'o,(k')\r\n"
             "insert into `t` values\n" // any case, LF alone
             "('it''s',2,'x')\r\n"
             "('" +
             long_name +
             "',42,'cd')\r\n"
             "UNLOCK TABLES;\r\n"
             "('after',3,'x')\r\n");
    TestSqlRes table;
    table.build_from_source();
    ASSERT_EQ(table.count, 3);
    EXPECT_STREQ(table.record_name(1), "ONE");
    EXPECT_STREQ(table.row(1)->code, "O,(K");
    EXPECT_STREQ(table.record_name(2), "IT'S");
    // The 1500 letters of the name are upper-cased and cut to 32, while the values behind it are
    // still read from their true positions in the row.
    EXPECT_EQ(std::string(table.record_name(3)), std::string(32, 'A'));
    // The unary plus yields a plain value, so the macro binds its reference to a temporary rather
    // than to the record's field.
    EXPECT_EQ(+table.row(3)->value, 42); // past column 1024 of its line
    EXPECT_STREQ(table.row(3)->code, "CD");
}

TEST_F(TableKindTest, ADumpWithoutItsLinesStopsAtTheEndOfTheMember)
{
    // Without UNLOCK TABLES the end of the member ends the table, and a last row with no line
    // break still counts, giving 2. Byte 0x1A ends it as well: the row behind it is not read,
    // which leaves 1. The hex escape stops at the parenthesis because that is not a hex digit.
    const struct
    {
        const char* what;
        std::string dump;
        int32_t rows;
    } cases[] = {
        {"empty member", "", 0},
        {"no INSERT INTO", "('a',1,'x')\r\n('b',2,'y')\r\n", 0},
        {"no UNLOCK TABLES", "INSERT INTO t VALUES\r\n('a',1,'x')\r\n('b',2,'y')", 2},
        {"end mark", "INSERT INTO t VALUES\r\n('a',1,'x')\r\n\x1a('b',2,'y')\r\n", 1},
        {"nothing but the two lines", "INSERT INTO t VALUES\r\nUNLOCK TABLES;\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put_dump(c.dump);
        TestSqlRes table;
        table.build_from_source();
        EXPECT_EQ(table.count, c.rows);
    }
}

using TableKindDeathTest = TableKindTest;

// The suite name is an alias of the same fixture. GoogleTest runs suites whose names end in
// DeathTest ahead of the others.
TEST_F(TableKindDeathTest, AnUnterminatedValueRowIsReportedWithItsLine)
{
    const struct
    {
        const char* what;
        std::string dump;
    } cases[] = {
        {"no closing parenthesis", "INSERT INTO t VALUES\r\n('a',1,'x'\r\n"},
        {"open quote", "INSERT INTO t VALUES\r\n('a,1,x)\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put_dump(c.dump);
        EXPECT_EXIT(
            {
                TestSqlRes table;
                table.build_from_source();
            },
            testing::ExitedWithCode(254),
            "Resource File : RESOURCE.sql\\.res\nInfo File : line 2\nError : Unterminated value "
            "row");
    }
    // A row whose parser asks for more values than it has.
    put_dump("INSERT INTO t VALUES\r\n('a',1)\r\n");
    // This row is closed properly, so the failure comes from asking for the third value after a
    // and 1 have been read.
    EXPECT_EXIT(
        {
            TestSqlRes table;
            table.build_from_source();
        },
        testing::ExitedWithCode(254), "Unterminated value row");
}

TEST_F(TableKindDeathTest, MalformedTextFieldsAreReportedWithTheMemberName)
{
    // Each member breaks at a different field: the text ends behind Tag, Worth stands where Value
    // is expected, and a name of 33 characters is one over the limit.
    const struct
    {
        const char* what;
        std::string member;
        const char* message;
    } cases[] = {
        {"last field missing", "Code a\r\nValue 1\r\nTag", "Invalid end of file\\."},
        {"keyword missing", "Code a\r\nWorth 1\r\nTag x", "Cannot find string \"Value\"\\."},
        {"name too long", "Code " + std::string(33, 'n') + "\r\nValue 1\r\nTag x",
         "n+ exceeds 32 characters\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("DATA/testtext.res", archive_bytes::reslx({{"FIRST.TXT", c.member}}));
        EXPECT_EXIT(
            {
                TestTextRes table;
                table.build_from_source();
            },
            testing::ExitedWithCode(254),
            std::string("Resource File : DATA.testtext\\.res\nInfo File : FIRST\\.TXT\nError : ") +
                c.message);
    }
}

// Range-checked readers, one token each.
class RangeRes : public TestTextRes
{
public:
    // Selects the reader: 0 for u8, 1 for s8, 2 for u16, anything else for s16. Set it before
    // building, since parse_row consults it then.
    int which = 0;
    // Wide enough for the limits of all four readers, so 65535 and -32768 both arrive unchanged.
    int32_t stored = 0;
    void parse_row(Filetxt& text, TestRow&) override
    {
        if (which == 0) {
            uint8_t v;
            read_u8(text, &v);
            stored = v;
        } else if (which == 1) {
            int8_t v;
            read_s8(text, &v);
            stored = v;
        } else if (which == 2) {
            uint16_t v;
            read_u16(text, &v);
            stored = v;
        } else {
            int16_t v;
            read_s16(text, &v);
            stored = v;
        }
    }
};

TEST_F(TableKindDeathTest, RangeReadersStoreTheirLimitsAndReportWhatLiesBeyond)
{
    // The inside value must be stored exactly and the beyond value, one step outside the range,
    // must be reported. For the unsigned 8-bit reader, 255 and 0 pass while 256 and -1 fail.
    const struct
    {
        int which;
        const char* inside;
        int32_t value;
        const char* beyond;
        const char* message;
    } cases[] = {
        {0, "255", 255, "256", "256 is not in range between 0 and 255\\."},
        {0, "0", 0, "-1", "-1 is not in range between 0 and 255\\."},
        {1, "-128", -128, "128", "128 is not in range between -128 and 127\\."},
        {2, "65535", 65535, "65536", "65536 is not in range between 0 and 65535\\."},
        {3, "-32768", -32768, "32768", "32768 is not in range between -32768 and 32767\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inside);
        dir.write("DATA/testtext.res", archive_bytes::reslx({{"A", c.inside}}));
        RangeRes table;
        table.which = c.which;
        table.build_from_source();
        EXPECT_EQ(table.stored, c.value);

        dir.write("DATA/testtext.res", archive_bytes::reslx({{"A", c.beyond}}));
        EXPECT_EXIT(
            {
                RangeRes bad;
                bad.which = c.which;
                bad.build_from_source();
            },
            testing::ExitedWithCode(254), c.message);
    }
}

TEST_F(TableKindTest, KeywordsMatchInAnyCase)
{
    // The fields are separated by blanks here instead of line breaks, and the names keep their
    // case, unlike those of the SQL table.
    dir.write("DATA/testtext.res", archive_bytes::reslx({{"A", "CODE first VALUE 7 tag x"},
                                                         {"B", "code second value -2 TAG y"}}));
    TestTextRes table;
    table.build_from_source();
    ASSERT_EQ(table.count, 2);
    EXPECT_STREQ(table.record_name(2), "second");
    EXPECT_EQ(+table.row(2)->value, -2);
}

TEST_F(TableKindTest, LooseArchivesAreNumberedAfterTheArchiveInFolderScanOrder)
{
    auto archive = [](const std::vector<std::string>& names) {
        archive_bytes::Entries e;
        for (const std::string& n : names)
            e.push_back({n, "Code " + n + " Value 1 Tag t"});
        return archive_bytes::reslx(e);
    };
    dir.write("DATA/testtext.res", archive({"MAIN"}));
    // b_pro.res is written before a_pro.res, yet A1 must come before B1, so the order of creation
    // does not decide. Files in a subfolder follow those of the folder itself, and other.res is
    // left out because its name does not end in _pro.res.
    dir.write("DATA/OBJECT/b_pro.res", archive({"B1", "B2"}));
    dir.write("DATA/OBJECT/a_pro.res", archive({"A1"}));
    dir.write("DATA/OBJECT/other.res", archive({"NOT"}));
    dir.write("DATA/OBJECT/SUB/c_pro.res", archive({"C1"}));
    TestTextRes table;
    table.loose = "DATA\\OBJECT\\";
    table.build_from_source();
    std::vector<std::string> names;
    for (int32_t n = 1; n <= table.count; n++) {
        EXPECT_EQ(+table.row(n)->head.number, n);
        names.push_back(table.record_name(n));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MAIN", "A1", "B1", "B2", "C1"}));
}

TEST_F(TableKindTest, SetRowsNarrowerThanTheParserReadAsBlanks)
{
    // The table has a single column of 4 characters, while the parser goes on to read a value and
    // a code. Those missing columns must give 0 and an empty string instead of bytes from
    // elsewhere.
    const std::string table_image = archive_bytes::db({{"NAME", 'C', 4, 0}}, {"abcd"});
    const std::string header = archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}},
                                                 {test_tables::pad("STD", 68)});
    dir.write("RESOURCE/STD.SET",
              archive_bytes::resx({{"HEADER", header}, {"TESTSET", table_image}}));
    test_tables::open_standard_set();
    TestSetRes table;
    table.build_from_source();
    ASSERT_EQ(table.count, 1);
    EXPECT_STREQ(table.record_name(1), "abcd");
    EXPECT_EQ(+table.row(1)->value, 0);
    EXPECT_STREQ(table.row(1)->code, "");
}

TEST_F(TableKindTest, ACacheIsFreshWhenNotOlderThanItsSourcesAndLooseFiles)
{
    namespace fs = std::filesystem;
    const auto now = fs::file_time_type::clock::now();
    // Writing the file sets its time to the present, so the wanted time has to be applied
    // afterwards. Offsets are relative to one fixed moment, which makes equal stamps really equal.
    auto stamp = [&](const std::string& rel, int seconds) {
        dir.write(rel, "x");
        fs::last_write_time(dir / rel, now + std::chrono::seconds(seconds));
    };
    TestTextRes table;
    EXPECT_FALSE(table.is_bin_fresh()); // neither there

    stamp("DATA/testtext.res", 0);
    EXPECT_FALSE(table.is_bin_fresh()); // no cache
    stamp("DATA/testtext.bin", 0);
    EXPECT_TRUE(table.is_bin_fresh());
    stamp("DATA/testtext.res", 5);
    EXPECT_FALSE(table.is_bin_fresh());
    EXPECT_FALSE(table.cache_usable());
    stamp("DATA/testtext.bin", 10);
    EXPECT_TRUE(table.is_bin_fresh());

    // From here the loose files count too, including those in subfolders. With the cache at 10
    // seconds, a loose file at 5 leaves it fresh and one at 20 makes it stale.
    table.loose = "DATA\\OBJECT\\";
    stamp("DATA/OBJECT/SUB/a_pro.res", 5);
    EXPECT_TRUE(table.is_bin_fresh());
    stamp("DATA/OBJECT/SUB/a_pro.res", 20);
    EXPECT_FALSE(table.is_bin_fresh());
}

} // namespace
