/*
 * Checks wildcard matching, folder searches, file times, copying, folder creation and disk figures
 * through Windows paths on a Linux file system. The file tests build a tree in a TempDir, step
 * into it with ScopedChdir and then ask for it by relative names, often in another case or with
 * backslashes. Searches go through one helper that opens, walks and closes a handle. Several
 * results are compared with std::filesystem, a plain stream or localtime, so they do not rest on
 * the tested functions alone.
 */
#include "win32/Dir.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Collects the names in the order the search gives them, and the full records in hits when asked.
// A null handle means no match: the loop does not start and there is nothing to close.
std::vector<std::string> search(const std::string& pattern,
                                std::vector<plat::FindData>* hits = nullptr)
{
    std::vector<std::string> names;
    plat::FindData data;
    plat::FindHandle h = plat::find_first_file(pattern.c_str(), &data);
    // find_first_file has already filled data with the first hit, so it is stored before
    // find_next_file overwrites it.
    for (bool more = h != nullptr; more; more = plat::find_next_file(h, &data)) {
        names.push_back(data.name);
        if (hits)
            hits->push_back(data);
    }
    if (h) {
        EXPECT_TRUE(plat::find_close(h));
    }
    return names;
}

void set_mtime(const std::string& path, int64_t seconds_after_epoch)
{
    using namespace std::chrono;
    auto when = system_clock::time_point(seconds(seconds_after_epoch));
    // file_clock has an epoch of its own, so the Unix time is converted rather than copied as a
    // count.
    std::filesystem::last_write_time(path, file_clock::from_sys(when));
}

// A file that cannot be opened also reads as an empty string, so a check for emptiness alone would
// not prove that it exists.
std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WildcardMatch, Table)
{
    // Case is ignored, and a pattern has to cover the whole name. A closing ".*" also accepts a
    // name with no dot, so "DATA.*" takes "data" but not "database". A star must be able to reach
    // past an early match: for "*a" on "banana" it has to hold "banan", not stop before the first
    // a.
    struct Case
    {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "abc", true},
        {"*", ".", true},
        {"*.*", "README", true}, // every name, also without a dot
        {"*.*", "a.b.c", true},
        {"*.res", "DATA.RES", true},
        {"*.RES", "data.res.bak", false},
        {"*.res", "res", false},
        {"DATA.*", "data", true},
        {"DATA.*", "database", false},
        {"d?ta.*", "DATA.RES", true},
        {"a?c", "a.c", true}, // "?" takes a dot too
        {"?", "", false},
        {"?", "ab", false},
        {"??", "ab", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXbY", false},
        {"*a", "banana", true},
        {"*an*", "BANANA", true},
        {"*.TTI", "model.tti", true},
        {"*.TTI", "model.ttix", false},
        {"exact.txt", "EXACT.TXT", true},
        {"exact.txt", "exact.tx", false},
        {"", "", true},
        {"", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " ~ " << c.name);
        EXPECT_EQ(plat::wildcard_match(c.pattern, c.name), c.match);
    }
}

TEST(FindFile, FindsMatchesInNameOrderWithDotsFirst)
{
    TempDir dir;
    dir.write("Res/b.RES", "12345");
    dir.write("Res/A.res", "1");
    dir.write("Res/c.txt", "");
    dir.write("Res/NOEXT", "xy");
    dir.write("Res/Sub.res/inner.res", "");
    ScopedChdir cd(dir.path());

    // The order ignores case: by byte value Sub.res would come before b.RES.
    EXPECT_EQ(search("RES\\*.RES"), (std::vector<std::string>{"A.res", "b.RES", "Sub.res"}));
    EXPECT_EQ(search("res/*.*"),
              (std::vector<std::string>{".", "..", "A.res", "b.RES", "c.txt", "NOEXT", "Sub.res"}));
    EXPECT_EQ(search("RES\\noext"), (std::vector<std::string>{"NOEXT"}));
    EXPECT_EQ(search("RES\\SUB.RES\\*"), (std::vector<std::string>{".", "..", "inner.res"}));
    EXPECT_TRUE(search("RES\\*.DAT").empty());
    EXPECT_TRUE(search("MISSING\\*").empty());
    EXPECT_TRUE(search("RES\\").empty()); // no name pattern
    // Without a wildcard or a closing separator the folder itself is the hit, not its contents.
    EXPECT_EQ(search("Res"), (std::vector<std::string>{"Res"}));
    // Host paths work as well.
    EXPECT_EQ(search(dir.path() + "/res\\b.*"), (std::vector<std::string>{"b.RES"}));
}

TEST(FindFile, ReportsAttributesSizesAndTimes)
{
    TempDir dir;
    dir.write("f.dat", "12345");
    dir.write("sub/x", "");
    set_mtime(dir / "f.dat", 0);
    ScopedChdir cd(dir.path());

    std::vector<plat::FindData> hits;
    ASSERT_EQ(search("*", &hits), (std::vector<std::string>{".", "..", "f.dat", "sub"}));
    EXPECT_NE(hits[0].attributes & plat::file_attribute_directory, 0u);
    EXPECT_NE(hits[1].attributes & plat::file_attribute_directory, 0u);
    EXPECT_EQ(hits[2].attributes & plat::file_attribute_directory, 0u);
    EXPECT_EQ(hits[2].size, 5u);
    // 1 January 1970 in 100 ns units since 1601, low half first.
    EXPECT_EQ(hits[2].last_write_time.low, 0xD53E8000u);
    // Joined, the halves are 0x019DB1DED53E8000 = 116444736000000000, which is 11644473600 seconds
    // times 10000000.
    EXPECT_EQ(hits[2].last_write_time.high, 0x019DB1DEu);
    EXPECT_NE(hits[3].attributes & plat::file_attribute_directory, 0u);
    EXPECT_EQ(hits[3].size, 0u);

    // Null is what a search without hits returns, so the follow-up calls have to refuse it.
    EXPECT_FALSE(plat::find_next_file(nullptr, &hits[0]));
    EXPECT_FALSE(plat::find_close(nullptr));
    plat::FindData data;
    EXPECT_EQ(plat::find_first_file(nullptr, &data), nullptr);
}

TEST(FindFile, MarksLinksToFoldersAndFiles)
{
    TempDir dir;
    dir.write("sub/x", "1");
    // The link points back at the folder that holds it, so a walk that followed it would keep
    // finding sub again under itself.
    std::filesystem::create_directory_symlink(dir / "sub", dir / "sub/up");
    std::filesystem::create_symlink(dir / "sub/x", dir / "sub/y");
    ScopedChdir cd(dir.path());

    std::vector<plat::FindData> hits;
    ASSERT_EQ(search("sub\\*", &hits), (std::vector<std::string>{".", "..", "up", "x", "y"}));
    const uint32_t link = plat::file_attribute_reparse_point;
    const uint32_t folder = plat::file_attribute_directory;
    EXPECT_EQ(hits[2].attributes & (link | folder), link | folder);
    EXPECT_EQ(hits[3].attributes & link, 0u);
    EXPECT_EQ(hits[4].attributes & (link | folder), link);
    // The size is that of the target, 1 byte; the link's own length would be that of the path it
    // stores.
    EXPECT_EQ(hits[4].size, 1u);
    // A walk enters none of the dots and not the linked folder.
    for (const plat::FindData& h : hits)
        EXPECT_FALSE(plat::enters_folder(h)) << h.name;
    // Seen from the parent, sub is a real folder without the link bit, so a walk does enter it.
    std::vector<plat::FindData> top;
    ASSERT_EQ(search("*", &top), (std::vector<std::string>{".", "..", "sub"}));
    EXPECT_EQ(top[2].attributes & link, 0u);
    EXPECT_TRUE(plat::enters_folder(top[2]));
}

TEST(FileTests, ExistsAndTimes)
{
    TempDir dir;
    dir.write("Data/File.Txt", "x");
    dir.write("Data/later.txt", "y");
    set_mtime(dir / "Data/File.Txt", 1000000000);
    set_mtime(dir / "Data/later.txt", 1000000001);
    ScopedChdir cd(dir.path());

    EXPECT_TRUE(plat::file_exists("DATA\\FILE.TXT"));
    EXPECT_FALSE(plat::file_exists("DATA"));
    EXPECT_FALSE(plat::file_exists("DATA\\NONE"));
    EXPECT_FALSE(plat::file_exists(""));
    EXPECT_FALSE(plat::file_exists(nullptr));
    EXPECT_TRUE(plat::dir_exists("data"));
    EXPECT_TRUE(plat::dir_exists("DATA\\"));
    EXPECT_FALSE(plat::dir_exists("DATA\\FILE.TXT"));
    EXPECT_FALSE(plat::dir_exists(nullptr));

    plat::FileTime a, b;
    ASSERT_TRUE(plat::file_last_write_time("data\\file.txt", &a));
    ASSERT_TRUE(plat::file_last_write_time("DATA\\LATER.TXT", &b));
    // This failing call gets a as well, and the comparisons below still need the time read before,
    // so a refusal must not overwrite it.
    EXPECT_FALSE(plat::file_last_write_time("DATA\\NONE", &a));
    EXPECT_EQ(plat::compare_file_time(a, b), -1);
    EXPECT_EQ(plat::compare_file_time(b, a), 1);
    EXPECT_EQ(plat::compare_file_time(a, a), 0);
    // The halves compare as one 64-bit number.
    EXPECT_EQ(plat::compare_file_time(plat::FileTime{0xFFFFFFFFu, 1}, plat::FileTime{0, 2}), -1);

    plat::LocalTime local{};
    ASSERT_TRUE(plat::file_time_to_local(a, &local));
    std::time_t t = 1000000000;
    // localtime returns a shared buffer, hence the copy. Both sides use the machine's time zone,
    // so the test holds in any zone.
    std::tm expected = *std::localtime(&t);
    EXPECT_EQ(local.year, expected.tm_year + 1900);
    EXPECT_EQ(local.month, expected.tm_mon + 1);
    EXPECT_EQ(local.day, expected.tm_mday);
    EXPECT_EQ(local.day_of_week, expected.tm_wday);
    EXPECT_EQ(local.hour, expected.tm_hour);
    EXPECT_EQ(local.minute, expected.tm_min);
    EXPECT_EQ(local.second, expected.tm_sec);
    EXPECT_EQ(local.millisecond, 0);
}

TEST(FileCopy, FailIfExistsOrOverwrite)
{
    TempDir dir;
    dir.write("src.dat", "source bytes");
    dir.write("old.dat", "old");
    // A write time in the past: a copy stamped with the current time could not equal it by chance.
    set_mtime(dir / "src.dat", 1200000000);
    ScopedChdir cd(dir.path());

    // True as the last argument refuses an existing target, matched without regard to case, and
    // leaves its bytes alone.
    EXPECT_FALSE(plat::file_copy("SRC.DAT", "OLD.DAT", true));
    EXPECT_EQ(read_bytes(dir / "old.dat"), "old");
    EXPECT_TRUE(plat::file_copy("SRC.DAT", "OLD.DAT", false));
    EXPECT_EQ(read_bytes(dir / "old.dat"), "source bytes");

    EXPECT_TRUE(plat::file_copy("src.dat", "New.dat", true));
    EXPECT_EQ(read_bytes(dir / "New.dat"), "source bytes");
    plat::FileTime s, n;
    ASSERT_TRUE(plat::file_last_write_time("SRC.DAT", &s));
    ASSERT_TRUE(plat::file_last_write_time("NEW.DAT", &n));
    EXPECT_EQ(plat::compare_file_time(s, n), 0); // the copy keeps the write time

    EXPECT_FALSE(plat::file_copy("MISSING.DAT", "X.DAT", false));
    EXPECT_FALSE(plat::file_exists("X.DAT"));
    // A file copied onto itself is not truncated.
    EXPECT_FALSE(plat::file_copy("SRC.DAT", "src.dat", false));
    EXPECT_EQ(read_bytes(dir / "src.dat"), "source bytes");
}

TEST(CreateFolder, MakesOneLevelAndIgnoresFailures)
{
    TempDir dir;
    ScopedChdir cd(dir.path());
    plat::create_folder("SAVE\\");
    EXPECT_TRUE(plat::dir_exists("SAVE"));
    // The parent is found in any case, while the new folder takes the spelling given: SAVE/GAME.
    plat::create_folder("save\\GAME");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "SAVE/GAME"));
    plat::create_folder("SAVE");         // exists already
    plat::create_folder("NONE\\DEEPER"); // parent missing
    EXPECT_FALSE(plat::dir_exists("NONE"));
    plat::create_folder("");
}

// The size of a file by a path of any case, none for a folder or a
// missing file; the free space of the disk under a folder, with what a
// write takes off it.
TEST(FileSizeAndDiskSpace, ByWindowsPath)
{
    TempDir dir;
    dir.write("save/game.sav", std::string(3000, 'x'));
    dir.write("empty.dat", "");
    ScopedChdir cd(dir.path());
    uint64_t n = 7;
    ASSERT_TRUE(plat::file_size_of("SAVE\\GAME.SAV", &n));
    EXPECT_EQ(n, 3000u);
    ASSERT_TRUE(plat::file_size_of("empty.dat", &n));
    EXPECT_EQ(n, 0u);
    // The empty file left 0 in n, so it is set to 7 again to show whether a refusal writes to it.
    n = 7;
    EXPECT_FALSE(plat::file_size_of("SAVE", &n));
    EXPECT_FALSE(plat::file_size_of("SAVE\\NONE.SAV", &n));
    EXPECT_EQ(n, 7u); // untouched by a refusal

    uint64_t free_bytes = 0;
    ASSERT_TRUE(plat::disk_free_bytes("save", &free_bytes));
    EXPECT_GT(free_bytes, 0u);
    EXPECT_TRUE(plat::disk_free_bytes(dir.path().c_str(), &free_bytes));
    EXPECT_FALSE(plat::disk_free_bytes("NONE\\DEEPER", &free_bytes));
}

// Only a lower bound can be checked, as the figure depends on the machine.
TEST(FreePhysMemory, IsReported)
{
    EXPECT_GT(plat::free_phys_memory(), 0u);
}

} // namespace
