/*
 * Checks the handle-based file calls: each open mode, seeking, moving, deleting and the error kept
 * after a failure. The tests work in a TempDir and confirm through contents or std::filesystem
 * what ended up on disk. Reads, writes and seeks on a handle share one position, so the order of
 * calls in a test matters, and a handle is closed before its file is read back another way.
 */
#include "win32/FileIo.h"

#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(FileIoTest, FailedOpensSayWhy)
{
    TempDir dir;
    dir.write("sub/x.dat", "x");
    EXPECT_EQ(plat::file_open((dir / "missing.dat").c_str()), plat::invalid_file);
    // file_last_error takes no handle, so it is asked right after the call whose failure it should
    // explain.
    EXPECT_EQ(plat::file_last_error(), plat::FileError::not_found);
    // Creating a file does not make its parent folder; a missing one counts as not_found too.
    EXPECT_EQ(plat::file_create((dir / "nofolder\\x.dat").c_str()), plat::invalid_file);
    EXPECT_EQ(plat::file_last_error(), plat::FileError::not_found);
    EXPECT_EQ(plat::file_open_rw((dir / "missing.dat").c_str()), plat::invalid_file);
    // A folder opens as no file, as on Windows.
    EXPECT_EQ(plat::file_open((dir / "sub").c_str()), plat::invalid_file);
    EXPECT_EQ(plat::file_last_error(), plat::FileError::other);
    EXPECT_EQ(plat::file_open(""), plat::invalid_file);
}

TEST(FileIoTest, ReadsWritesAndSeeksWithEveryOrigin)
{
    TempDir dir;
    std::string p = dir / "a.bin";
    plat::FileHandle h = plat::file_create(p.c_str());
    ASSERT_NE(h, plat::invalid_file);
    uint32_t done = 0;
    ASSERT_TRUE(plat::file_write(h, "0123456789", 10, &done));
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(plat::file_size(h), 10u);
    // A handle made by create does not read.
    char buf[16] = {};
    EXPECT_FALSE(plat::file_read(h, buf, 1, &done));
    ASSERT_TRUE(plat::file_close(h));

    h = plat::file_open(p.c_str());
    ASSERT_NE(h, plat::invalid_file);
    // The cases run in turn on one handle, so each origin 1 starts from the result before it: 4,
    // then 4 + 2 = 6, then 6 - 1 = 5. Origin 2 counts from the size 10, so -2 gives 8. Going past
    // the end to 20 is allowed.
    struct Case
    {
        int32_t distance;
        int origin;
        int32_t expected;
    } cases[] = {
        {3, -1, 3}, {4, 0, 4}, {2, 1, 6}, {-1, 1, 5}, {-2, 2, 8}, {0, 2, 10}, {20, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " from " << c.origin);
        EXPECT_EQ(plat::file_seek(h, c.distance, c.origin), c.expected);
    }
    // Before the start, or an unknown origin: refused, position kept.
    plat::file_seek(h, 7, 0);
    // 7 - 8 would be -1, before the start.
    EXPECT_EQ(plat::file_seek(h, -8, 1), -1);
    EXPECT_EQ(plat::file_seek(h, 0, 3), -1);
    // Moving by 0 from the current place asks for the position without changing it.
    EXPECT_EQ(plat::file_seek(h, 0, 1), 7);

    // A read at the end of the file succeeds with fewer bytes.
    ASSERT_TRUE(plat::file_read(h, buf, 8, &done));
    // From position 7 of 10 only 3 of the 8 bytes asked for are left.
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    ASSERT_TRUE(plat::file_read(h, buf, 8, &done));
    EXPECT_EQ(done, 0u);
    // A handle made by open does not write.
    EXPECT_FALSE(plat::file_write(h, "x", 1, &done));
    EXPECT_TRUE(plat::file_close(h));
}

TEST(FileIoTest, CreateTruncatesAppendKeepsOpenRwDoesBoth)
{
    TempDir dir;
    dir.write("a.bin", "old contents");
    std::string p = dir / "a.bin";
    uint32_t done = 0;

    plat::FileHandle h = plat::file_append(p.c_str());
    ASSERT_NE(h, plat::invalid_file);
    // Append starts at the end: "old contents" is 12 bytes long.
    EXPECT_EQ(plat::file_seek(h, 0, 1), 12);
    plat::file_write(h, "+", 1, &done);
    plat::file_close(h);
    EXPECT_EQ(contents(p), "old contents+");

    h = plat::file_append((dir / "new.bin").c_str());
    ASSERT_NE(h, plat::invalid_file);
    EXPECT_EQ(plat::file_seek(h, 0, 1), 0);
    plat::file_close(h);

    h = plat::file_open_rw(p.c_str());
    ASSERT_NE(h, plat::invalid_file);
    char buf[4] = {};
    ASSERT_TRUE(plat::file_read(h, buf, 3, &done));
    EXPECT_EQ(std::string(buf, 3), "old");
    // The read left the position at 3; without this seek OLD would land on " co" rather than on
    // "old".
    plat::file_seek(h, 0, 0);
    plat::file_write(h, "OLD", 3, &done);
    EXPECT_TRUE(plat::file_flush(h));
    plat::file_close(h);
    EXPECT_EQ(contents(p), "OLD contents+");

    h = plat::file_create(p.c_str());
    ASSERT_NE(h, plat::invalid_file);
    // The size is 0 before anything is written, so creating has already cut the old contents.
    EXPECT_EQ(plat::file_size(h), 0u);
    plat::file_close(h);
    EXPECT_EQ(contents(p), "");
}

TEST(FileIoTest, WindowsPathsMatchWithoutRegardToCase)
{
    TempDir dir;
    dir.write("Save/Slot1.DAT", "abc");
    plat::FileHandle h = plat::file_open((dir / "SAVE\\slot1.dat").c_str());
    ASSERT_NE(h, plat::invalid_file);
    EXPECT_EQ(plat::file_size(h), 3u);
    plat::file_close(h);

    // A new file takes the case asked for, inside the folder that matched.
    h = plat::file_create((dir / "save\\New.Dat").c_str());
    ASSERT_NE(h, plat::invalid_file);
    plat::file_close(h);
    EXPECT_TRUE(std::filesystem::exists(dir / "Save/New.Dat"));

    // Where names differ only in case, the one spelled as asked is opened,
    // whether its path is written with Windows or Linux separators.
    dir.write("Save/slot1.dat", "other");
    for (const char* asked : {"Save\\slot1.dat", "Save/slot1.dat"}) {
        SCOPED_TRACE(asked);
        h = plat::file_open((dir / asked).c_str());
        ASSERT_NE(h, plat::invalid_file);
        // The size tells the two apart: 5 bytes is "other" in slot1.dat, 3 would be "abc" in
        // Slot1.DAT.
        EXPECT_EQ(plat::file_size(h), 5u);
        plat::file_close(h);
    }
}

TEST(FileIoTest, MoveReplacesAndDeleteRemoves)
{
    TempDir dir;
    dir.write("a.tmp", "new");
    dir.write("a.dat", "old");
    // A.DAT has to resolve to the existing a.dat; otherwise the move would leave the old file
    // beside a new one.
    EXPECT_TRUE(plat::file_move((dir / "A.TMP").c_str(), (dir / "A.DAT").c_str()));
    EXPECT_EQ(contents(dir / "a.dat"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.tmp"));

    EXPECT_FALSE(plat::file_move((dir / "gone.tmp").c_str(), (dir / "a.dat").c_str()));
    EXPECT_EQ(plat::file_last_error(), plat::FileError::not_found);
    // A missing source must not cost the target its contents.
    EXPECT_EQ(contents(dir / "a.dat"), "new");

    EXPECT_TRUE(plat::file_delete((dir / "a.dat").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.dat"));
    EXPECT_FALSE(plat::file_delete((dir / "a.dat").c_str()));
    EXPECT_EQ(plat::file_last_error(), plat::FileError::not_found);

    // Folders are not files: neither deleted nor replaced.
    std::filesystem::create_directory(dir / "folder");
    dir.write("b.dat", "b");
    EXPECT_FALSE(plat::file_delete((dir / "folder").c_str()));
    EXPECT_FALSE(plat::file_move((dir / "b.dat").c_str(), (dir / "folder").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

} // namespace
