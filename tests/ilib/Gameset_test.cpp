/*
 * Checks how set files in the RESOURCE folder are listed, opened by number and read table by
 * table. The fixture writes two valid sets and one unrelated file into a temporary folder; the
 * tests then enter it, since Gameset is given no path. The order of calls is init, find_set,
 * open_set, get_table, close_set, free. Tables come through one shared Db, so a new get_table
 * replaces the rows of the one before.
 */
#include "ilib/Gameset.h"

#include "ArchiveBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using archive_bytes::Field;

std::string header_table(const std::string& name, const std::string& description)
{
    std::string row = name;
    // The name is padded to its 8-character column, so that the description starts where the DESC
    // column does.
    row.resize(8, ' ');
    row += description;
    return archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}}, {row});
}

class GamesetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir.write("RESOURCE/STD.SET",
                  archive_bytes::resx(
                      {{"HEADER", header_table("STD", "Standard set")},
                       {"SDATE", archive_bytes::db({{"DAY", 'N', 3, 0}}, {"  1", " 24", "365"})}}));
        dir.write("RESOURCE/INTERFAC.SET",
                  archive_bytes::resx(
                      {{"HEADER", header_table("INTERFAC", "Interface")},
                       {"SOUND", archive_bytes::db({{"FILE", 'C', 12, 0}}, {"CLICK.WAV"})}}));
        dir.write("RESOURCE/readme.txt", "not a set");
    }

    TempDir dir;
};

using GamesetDeathTest = GamesetTest;

TEST_F(GamesetTest, SetsAreListedByFileNameAndTheirTablesRead)
{
    ScopedChdir here(dir.path());
    Gameset sets;
    sets.init();
    ASSERT_EQ(sets.ready, 1);
    ASSERT_EQ(sets.set_count, 2);
    EXPECT_STREQ(sets.set_list[0].name, "INTERFAC");
    EXPECT_STREQ(sets.set_list[0].description, "Interface");
    EXPECT_STREQ(sets.set_list[1].name, "STD");
    EXPECT_STREQ(sets.set_list[1].description, "Standard set");
    EXPECT_EQ(sets.set_open, 0);

    // Set numbers count from 1 and 0 means none, while set_list counts from 0: STD is set_list[1]
    // but set 2.
    EXPECT_EQ(sets.find_set("STD"), 2);
    EXPECT_EQ(sets.find_set("std"), 0); // names compare with case
    EXPECT_EQ(sets.open_set(0), 0);
    EXPECT_EQ(sets.open_set(3), 0);
    ASSERT_EQ(sets.open_set(sets.find_set("STD")), 1);
    EXPECT_EQ(sets.current_set, 2);
    EXPECT_EQ(sets.set_open, 1);

    Db* t = sets.get_table("SDATE");
    ASSERT_EQ(t, sets.table_db());
    ASSERT_EQ(t->row_count(), 3);
    EXPECT_EQ(std::string(t->row(2), 3), " 24");
    EXPECT_EQ(std::string(t->row(3), 3), "365");
    EXPECT_EQ(t->row(4), nullptr);

    // "RELEASE" may be missing: no report, and no rows.
    t = sets.get_table("RELEASE");
    EXPECT_EQ(t->row_count(), 0);
    EXPECT_EQ(t->row(1), nullptr);

    // RELEASE left the Db empty, so rows are loaded again to show that close_set drops them.
    sets.get_table("SDATE");
    sets.close_set();
    EXPECT_EQ(sets.set_open, 0);
    EXPECT_EQ(sets.table_db()->row(1), nullptr); // rows of a closed set are gone
    sets.free();
    EXPECT_EQ(sets.ready, 0);
    EXPECT_EQ(sets.set_list, nullptr);
}

TEST_F(GamesetTest, AStoredNameThatLeavesTheSetFolderIsRefused)
{
    // Each would reopen a file other than RESOURCE\<name>.SET.
    const char* names[] = {"..\\EVIL", "../EVIL", "C:EVIL", "SUB\\X", "SUB/X", "..", "A..B"};
    // This file really exists outside the folder, so following the name ..\EVIL would find
    // something to open instead of merely failing.
    dir.write("EVIL.SET", archive_bytes::resx({{"HEADER", header_table("EVIL", "outside")}}));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        dir.write("RESOURCE/ZZ.SET", archive_bytes::resx({{"HEADER", header_table(name, "bad")}}));
        ScopedChdir here(dir.path());
        Gameset sets;
        sets.init();
        ASSERT_EQ(sets.set_count, 3);
        // ZZ.SET sorts last and still counts as set 3, but its name and description are blanked,
        // and neither the stored name nor the number opens it.
        EXPECT_STREQ(sets.set_list[2].name, "");
        EXPECT_STREQ(sets.set_list[2].description, "");
        EXPECT_EQ(sets.find_set(name), 0);
        EXPECT_EQ(sets.open_set(3), 0);
        EXPECT_EQ(sets.set_open, 0);
        // The other sets still open.
        ASSERT_EQ(sets.open_set(sets.find_set("STD")), 1);
        EXPECT_EQ(sets.get_table("SDATE")->row_count(), 3);
        sets.free();
    }
}

TEST_F(GamesetDeathTest, AnAbsentTableIsFatal)
{
    ScopedChdir here(dir.path());
    // The exit happens in a child process. INTERFAC holds only HEADER and SOUND, and unlike a
    // missing RELEASE, a missing SDATE ends the program.
    EXPECT_EXIT(
        {
            Gameset sets;
            sets.init();
            sets.open_set(sets.find_set("INTERFAC"));
            sets.get_table("SDATE");
        },
        testing::ExitedWithCode(254), "Error Loading SDATE");
}

} // namespace
