/*
 * Checks a log writer that takes its file name from the clock: one file a day, one for each ten
 * minutes in a day folder, or a plain name that stays. The fixture replaces the clock and the tick
 * counter by two globals, so a test decides when a switch of file is due. Lines are written
 * between an open call and close, and the files are then compared byte by byte.
 */
#include "ilib/LogFile.h"

#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The fake time that the two hooks below hand to the log; a test lets time pass by changing these
// values.
plat::LocalTime g_now;
uint32_t g_ticks = 0;

plat::LocalTime fixed_now()
{
    return g_now;
}

uint32_t fixed_ticks()
{
    return g_ticks;
}

class LogFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_now = plat::LocalTime{2009, 3, 5, 4, 14, 37, 8, 250};
        g_ticks = 1000;
        log.now = fixed_now;
        log.ticks = fixed_ticks;
    }

    TempDir dir;
    // Declared after dir, whose path it needs, and before log, which is therefore destroyed first,
    // while the folder is still there.
    ScopedChdir here{dir.path()};
    LogFile log;
};

TEST(LogFileNames, NamesAndStamps)
{
    plat::LocalTime t{2009, 3, 5, 4, 14, 37, 8, 250};
    char out[64];
    LogFile::daily_name(out, sizeof out, "log\\net", t);
    EXPECT_STREQ(out, "log\\net20090305.log");
    LogFile::day_folder_name(out, sizeof out, "log\\", t);
    EXPECT_STREQ(out, "log\\20090305\\");
    // The minute is cut down to its ten, so 14:37 gives 1430.
    LogFile::ten_minute_name(out, sizeof out, "log\\20090305\\", t);
    EXPECT_STREQ(out, "log\\20090305\\1430.log");
    plat::LocalTime late{2010, 12, 31, 5, 23, 59, 59, 999};
    LogFile::ten_minute_name(out, sizeof out, "", late);
    EXPECT_STREQ(out, "2350.log");

    struct Case
    {
        uint32_t flags;
        const char* stamp;
    };
    // The low bits count the leading blanks, 0x100 adds the date and 0x200 the time, so 0x302
    // gives two blanks and both. 0x1000 alone gives no stamp.
    const Case cases[] = {
        {0x302, "  09-03-05 14:37:08 "},
        {0x100, "09-03-05 "},
        {0x200, "14:37:08 "},
        {0x003, "   "},
        {0x1000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(LogFile::stamp(out, sizeof out, c.flags, t), static_cast<int>(strlen(c.stamp)));
        EXPECT_STREQ(out, c.stamp);
    }
}

TEST_F(LogFileTest, DailyLogMakesFoldersAndWritesLines)
{
    ASSERT_EQ(log.open_daily("log\\net", 0, 0), 1);
    EXPECT_TRUE(log.active);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "log"));
    EXPECT_EQ(log.write_line("hello", 0x302), 1);
    // 0x1000 also leaves out the line end, so the file ends in 5-x and the empty line after it
    // adds nothing.
    EXPECT_EQ(log.printf(0x1000, "%d-%s", 5, "x"), 1);
    EXPECT_EQ(log.write_line("", 0x1000), 1) << "an empty line";
    log.close();
    EXPECT_EQ(contents(dir / "log/net20090305.log"), "  09-03-05 14:37:08 hello\r\n5-x");
    EXPECT_EQ(log.write_line("late", 0), 0) << "closed";
}

TEST_F(LogFileTest, TenMinuteLogInDayFolder)
{
    ASSERT_EQ(log.open_ten_minute("log\\", 0, 0), 1);
    EXPECT_STREQ(log.day_folder, "log\\20090305\\");
    log.write_line("a", 0);
    // Within a minute the file stays, even across a period.
    g_now.minute = 41;
    g_ticks += 60000;
    log.write_line("b", 0);
    g_ticks += 1;
    log.write_line("c", 0);
    // A new day makes a new folder.
    g_now.day = 6;
    g_now.hour = 0;
    g_now.minute = 5;
    g_ticks += 60001;
    log.write_line("d", 0);
    log.close();
    EXPECT_EQ(contents(dir / "log/20090305/1430.log"), "a\r\nb\r\n");
    EXPECT_EQ(contents(dir / "log/20090305/1440.log"), "c\r\n");
    EXPECT_EQ(contents(dir / "log/20090306/0000.log"), "d\r\n");
}

TEST_F(LogFileTest, DailyRotationAndPlainLog)
{
    ASSERT_EQ(log.open_daily("d", 0, 0), 1);
    log.write_line("one", 0);
    g_now.day = 6;
    // Changing the day is not enough; the ticks must pass the minute as well before the log
    // switches.
    g_ticks += 70000;
    log.write_line("two", 0);
    log.close();
    EXPECT_EQ(contents(dir / "d20090305.log"), "one\r\n");
    EXPECT_EQ(contents(dir / "d20090306.log"), "two\r\n");

    // A plain log never switches and appends to what is there.
    ASSERT_EQ(log.open("plain.log", 0, 0), 1);
    EXPECT_FALSE(log.daily);
    log.write_line("x", 0);
    g_ticks += 70000;
    log.write_line("y", 0);
    log.close();
    ASSERT_EQ(log.open("plain.log", 0, 0), 1);
    log.write_line("z", 0);
    log.close();
    EXPECT_EQ(contents(dir / "plain.log"), "x\r\ny\r\nz\r\n");
}

TEST_F(LogFileTest, LongLinesAreCut)
{
    ASSERT_EQ(log.open("cut.log", 0, 0), 1);
    std::string text(600, 'k');
    log.write_line(text.c_str(), 0x302);
    log.printf(0x302, "%s", text.c_str());
    // Without a stamp, 506 characters are below the limit and go through uncut.
    log.printf(0x1000, "%s", std::string(506, 'p').c_str());
    log.close();
    std::string stamp = "  09-03-05 14:37:08 ";
    // Stamp and text together are held to 508 characters: the 20 of the stamp leave room for 488
    // of the 600, and the line end follows.
    std::string line = stamp + std::string(508 - stamp.size(), 'k') + "\r\n";
    EXPECT_EQ(contents(dir / "cut.log"), line + line + std::string(506, 'p'));
}

TEST_F(LogFileTest, CopyToNeverOverwrites)
{
    ASSERT_EQ(log.open_daily("c", 0, 0), 1);
    log.write_line("first", 0);
    // The copy is made while the log is open, so the first line must already be readable in the
    // file. Writing then goes on in the log, not in the copy.
    EXPECT_EQ(log.copy_to("copy.log"), 1);
    EXPECT_EQ(log.copy_to("copy.log"), 0);
    log.write_line("second", 0);
    log.close();
    EXPECT_EQ(contents(dir / "copy.log"), "first\r\n");
    EXPECT_EQ(contents(dir / "c20090305.log"), "first\r\nsecond\r\n");
    EXPECT_EQ(log.copy_to("other.log"), 0) << "not active";
}

TEST_F(LogFileTest, PrefixTooLongIsFatal)
{
    // The fatal calls run in child processes, so this log is still unopened when the last check
    // uses it.
    EXPECT_EXIT(log.open_daily(std::string(32, 'a').c_str(), 0, 0), testing::ExitedWithCode(254),
                "log file prefix too long");
    EXPECT_EXIT(log.open_ten_minute(std::string(40, 'a').c_str(), 0, 0),
                testing::ExitedWithCode(254), "log file prefix too long");
    // 31 characters are fine.
    EXPECT_EQ(log.open_daily(std::string(31, 'a').c_str(), 0, 0), 1);
}

} // namespace
