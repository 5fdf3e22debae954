// dBase tables as `mkpack db` writes them, read back row by row by the
// engine's table reader; a value wider than its field stops the build.
#include "DbWriter.h"

#include "ilib/Db.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds dBase images in memory from table sources and opens them with Db, which holds writer and
// reader to one layout. Fields lie side by side from byte 0 of a row, and rows are numbered from
// 1. A source lists its fields up to a lone "-", then its rows, either as cells split by "|" or as
// numbered lines of KEY=value. Refused sources end the process with code 1, so they run in death
// tests.
TEST(DbWriterTest, RowsReadBackByPositionWithTheirFields)
{
    const std::string image = mkpack::table_from_text("# a comment line\n"
                                                      "NAME C 8\nX N 4\n-\n"
                                                      "one|  12\n"
                                                      "two\n"
                                                      "|-3\n");
    Db db;
    ASSERT_EQ(db.open_memory(image.data(), int32_t(image.size()), 1), 1);
    // Stops here on a wrong count, since row() gives null past the last row and the reads below
    // use its result unchecked.
    ASSERT_EQ(db.row_count(), 3);
    EXPECT_EQ(db.row_size(), 12);
    EXPECT_EQ(db.field_count(), 2);
    // The lookup ignores case: the field is declared as X, and its offset 8 is the width of NAME
    // before it.
    EXPECT_EQ(db.field_offset("x"), 8);
    EXPECT_EQ(db.field_type("X"), 'N');
    char name[9];
    Misc::field_copy(name, db.row(1), 8);
    EXPECT_STREQ(name, "one");
    EXPECT_EQ(misc.field_to_int(db.row(1) + 8, 4), 12);
    Misc::field_copy(name, db.row(2), 8);
    EXPECT_STREQ(name, "two");
    EXPECT_EQ(misc.field_to_int(db.row(2) + 8, 4), 0); // a missing field is blank
    EXPECT_EQ(misc.field_to_int(db.row(3) + 8, 4), -3);
    EXPECT_EQ(db.row(4), nullptr);
}

// The row size comes from the field lines alone, 64 + 32 = 96, so it is known even when no row
// follows the "-".
TEST(DbWriterTest, AnEmptyTableHasItsFieldsAndNoRows)
{
    const std::string image = mkpack::table_from_text("NAME C 64\nTEXTURE C 32\n-\n");
    Db db;
    ASSERT_EQ(db.open_memory(image.data(), int32_t(image.size()), 1), 1);
    EXPECT_EQ(db.row_count(), 0);
    EXPECT_EQ(db.row_size(), 96);
}

TEST(DbWriterDeathTest, AValueWiderThanItsFieldOrABadFieldStopsTheBuild)
{
    EXPECT_EXIT(mkpack::table_from_text("NAME C 3\n-\nlonger\n"), testing::ExitedWithCode(1),
                "value longer than field NAME");
    EXPECT_EXIT(mkpack::table_from_text("NAME C\n-\n"), testing::ExitedWithCode(1),
                "bad field line");
    // The name has 12 characters, and a dBase field name holds at most 10.
    EXPECT_EXIT(mkpack::table_from_text("NAMETOOLONGX C 3\n-\n"), testing::ExitedWithCode(1),
                "bad field");
}

TEST(DbWriterTest, WideTablesTakeKeyedRowsWithDefaultsAndPlaceholders)
{
    // Row 1 and row 4 are not given, so @count 4 makes them from the placeholder, where {n:03}
    // turns 1 into "001". In a row, CODE starts at byte 0, NAME at 8 and N at 20.
    const std::string image = mkpack::table_from_text("CODE C 8\nNAME C 12\nN N 4\n-\n"
                                                      "@count 4\n"
                                                      "@default N=7\n"
                                                      "@placeholder CODE=K{n:03} NAME=Kind {n}\n"
                                                      "2 CODE=GUEST NAME=Guest room\n"
                                                      "  N=42\n"
                                                      "3 CODE=BAR\n");
    Db db;
    ASSERT_EQ(db.open_memory(image.data(), int32_t(image.size()), 1), 1);
    ASSERT_EQ(db.row_count(), 4);
    char text[13];
    Misc::field_copy(text, db.row(1), 8);
    EXPECT_STREQ(text, "K001");
    Misc::field_copy(text, db.row(1) + 8, 12);
    EXPECT_STREQ(text, "Kind 1") << "a value with a blank";
    EXPECT_EQ(misc.field_to_int(db.row(1) + 20, 4), 7);
    Misc::field_copy(text, db.row(2) + 8, 12);
    EXPECT_STREQ(text, "Guest room");
    EXPECT_EQ(misc.field_to_int(db.row(2) + 20, 4), 42) << "from the continued line";
    // Compares the raw bytes, because the number read above would not show on which side the
    // blanks stand.
    EXPECT_EQ(std::string(db.row(2) + 20, 4), "  42") << "numbers right-aligned";
    Misc::field_copy(text, db.row(3) + 8, 12);
    EXPECT_STREQ(text, "") << "a given row takes no placeholder";
    EXPECT_EQ(misc.field_to_int(db.row(3) + 20, 4), 7) << "but the defaults";
    Misc::field_copy(text, db.row(4), 8);
    EXPECT_STREQ(text, "K004");
}

TEST(DbWriterDeathTest, KeyedRowsNameKnownFieldsOnce)
{
    EXPECT_EXIT(mkpack::table_from_text("CODE C 8\n-\n1 CODE=A WHAT=B\n"),
                testing::ExitedWithCode(1), "names no field WHAT");
    EXPECT_EXIT(mkpack::table_from_text("CODE C 8\n-\n1 CODE=A\n1 CODE=B\n"),
                testing::ExitedWithCode(1), "given twice");
    EXPECT_EXIT(mkpack::table_from_text("CODE C 2\n-\n1 CODE=ABC\n"), testing::ExitedWithCode(1),
                "value longer than field CODE");
}

} // namespace
