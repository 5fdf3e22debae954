/*
 * Runs the game clock through minutes, noons, day ends and whole years, and checks the date it
 * keeps and the events it sends out. Time enters through game_sys: a test sets the frame's game
 * time and ticks the clock, and the recording services log the calls that follow, by name and in
 * order. The later tests write the clock's record to a file and read it back, sound or spoiled,
 * and look up special dates in a table loaded from the open set. The clock, the date tables and
 * the sets are globals, so tests have to put them back.
 */
#include "en/GameClock.h"

#include "en/GameSys.h"

#include "ilib/Date.h"
#include "ilib/File.h"
#include "ilib/Gameset.h"

#include "ilib/ArchiveBytes.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>

#include <cstring>
#include <string>

namespace {

// Game time per clock minute; a day of 1440 minutes thus takes 3600000 ms.
constexpr uint32_t ms_per_minute = 2500;

class GameClockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock stands still at speed 0, so without this no test could move it.
        game_sys.speed = 1.0f;
        game_sys.frame_game_time = 0;
        // A new game: 1 January 2009, 08:00.
        int32_t first = date.to_day(2009, 1, 1);
        // The last two arguments are the minute a day starts at and the day's length in minutes.
        // Tests that call init again pass the same pair.
        game_clock.init(2009, 1, 1, 0.0f, first, 0.0f, 1440.0f);
        // 8 * 60 minutes. It also serves as a mark: a refused load has to leave 480 in place.
        game_clock.minute = 480.0f;
    }
    void TearDown() override
    {
        game_sys.speed = 0.0f;
        game_sys.frame_game_time = 0;
        // The clock is global, so a fresh one keeps this test's date out of the next.
        game_clock = GameClock();
    }

    long calls(const char* call) const { return services.log.count(call); }
    long noons() const { return calls("game_flow.on_noon"); }
    long days() const { return calls("game_flow.on_new_day"); }
    long months() const { return calls("game_flow.on_new_month"); }
    long years() const { return calls("game_flow.on_new_year"); }

    // Records the calls the clock makes. It is a member, so each test starts with an empty log and
    // the counts need no baseline.
    RecordingServices services;

    // One frame as the clock sees it. The length goes in first, because tick takes it from
    // game_sys and not as an argument.
    static void frame(uint32_t game_ms)
    {
        game_sys.frame_game_time = game_ms;
        game_clock.tick();
    }
};

TEST_F(GameClockTest, InitStoresTheDateAndTheDayNumber)
{
    EXPECT_EQ(game_clock.day, date.to_day(2009, 1, 1));
    EXPECT_EQ(game_clock.first_day, game_clock.day);
    EXPECT_EQ(game_clock.first_year, 2009);
    EXPECT_EQ(game_clock.month_day, 1);
    EXPECT_EQ(game_clock.month, 1);
    EXPECT_EQ(game_clock.year_day, 1);
    EXPECT_EQ(game_clock.play_time, 0);
    // init also stamps the real time, from which save later works out how long the game was
    // played.
    EXPECT_NE(game_clock.real_stamp, 0);
}

TEST_F(GameClockTest, OneGameMinuteEvery2500Milliseconds)
{
    frame(ms_per_minute);
    EXPECT_FLOAT_EQ(game_clock.minute, 481.0f);
    frame(ms_per_minute * 60);
    EXPECT_FLOAT_EQ(game_clock.minute, 541.0f);
}

// The frame would be worth 2000 minutes, enough to pass both noon and the day's end, so a tick
// that ignored the speed would show up in either count. The game time is not zero here: tick has
// to look at the speed itself.
TEST_F(GameClockTest, NothingMovesAtSpeedZero)
{
    game_clock.minute = 719.5f;
    game_sys.speed = 0.0f;
    frame(ms_per_minute * 2000);
    EXPECT_FLOAT_EQ(game_clock.minute, 719.5f);
    EXPECT_EQ(noons() + days(), 0);
}

TEST_F(GameClockTest, NoonFiresOnceWhenPassed)
{
    // The event belongs to the tick that starts below 720 and reaches it. From 719 the first half
    // minute gives 719.5 and nothing happens; the second gives exactly 720 and fires. The flag
    // stays up for that one tick, and the next one clears it.
    game_clock.minute = 719.0f;
    frame(ms_per_minute / 2);
    EXPECT_EQ(noons(), 0);
    frame(ms_per_minute / 2);
    EXPECT_EQ(noons(), 1);
    EXPECT_EQ(game_clock.noon_flag, 1);
    frame(ms_per_minute);
    EXPECT_EQ(noons(), 1);
    EXPECT_EQ(game_clock.noon_flag, 0);

    // Set to exactly noon, the clock has not passed it.
    game_clock.minute = 720.0f;
    frame(ms_per_minute);
    EXPECT_EQ(noons(), 1);
}

TEST_F(GameClockTest, TheDayRollsOverToTheDayStartMinute)
{
    int32_t first = game_clock.day;
    // A tick ends one day at most and drops what is left over. 1439.9 + 900 would come to 899.9 of
    // the next day, but the clock goes to the day's start minute instead, so a very long frame
    // cannot skip a day's events.
    game_clock.minute = 1439.9f;
    // Far more than is left of the day: still one day, at minute 0.
    frame(ms_per_minute * 900);
    EXPECT_EQ(days(), 1);
    EXPECT_EQ(calls("effect.light_new_day"), 1);
    EXPECT_EQ(game_clock.new_day_flag, 1);
    EXPECT_FLOAT_EQ(game_clock.minute, 0.0f);
    EXPECT_EQ(game_clock.day, first + 1);
    EXPECT_EQ(game_clock.month_day, 2);
    frame(ms_per_minute);
    EXPECT_EQ(game_clock.new_day_flag, 0);
    EXPECT_EQ(days(), 1);
}

TEST_F(GameClockTest, AYearOfDaysFiresEveryEventAtItsMinute)
{
    // Whole days from midnight: each frame passes noon and the day's end.
    game_clock.minute = 0.0f;
    int32_t start_day = game_clock.day;
    int weekday_zeros = 0;
    for (int d = 0; d < 365; ++d) {
        // 1440 minutes from minute 0 reach the day's end exactly, so each of these frames rolls
        // over once and the next starts from 0 again.
        frame(ms_per_minute * 1440);
        EXPECT_EQ(game_clock.weekday, game_clock.day % 7);
        if (game_clock.weekday == 0)
            ++weekday_zeros;
    }
    EXPECT_EQ(noons(), 365);
    EXPECT_EQ(days(), 365);
    // The year starts on 1 January, so the twelfth month change is the one into January 2010. 2009
    // has 365 days, which brings the date back to 1 January.
    EXPECT_EQ(months(), 12);
    // 365 days are 52 weeks and one day.
    EXPECT_EQ(years(), 1);
    // The weekly part comes round every seventh day.
    EXPECT_EQ(weekday_zeros, 52);
    EXPECT_EQ(game_clock.day, start_day + 365);
    EXPECT_EQ(game_clock.year, 2010);
    EXPECT_EQ(game_clock.month, 1);
    EXPECT_EQ(game_clock.month_day, 1);
    EXPECT_EQ(game_clock.year_day, 1);
    EXPECT_EQ(game_clock.years_passed, 1);
    // These counters run with the events and wrap at the number in their name: after 12 months
    // both month counters are back at 0, after one year the year counter is 1, and 365 days leave
    // 5.
    EXPECT_EQ(game_clock.month_mod12, 0);
    EXPECT_EQ(game_clock.month_mod6, 0);
    EXPECT_EQ(game_clock.year_mod10, 1);
    EXPECT_EQ(game_clock.day_mod30, 365 % 30);
    // The year's last night: day, month, year in this order, in one frame.
    const std::vector<std::string> last_night(services.log.calls.end() - 4,
                                              services.log.calls.end());
    // The same tick also passed noon, but that call comes before the day's end, so the last four
    // entries are the rollover alone. Code behind the month and year events can count on the day's
    // having run already.
    EXPECT_EQ(last_night,
              std::vector<std::string>({"game_flow.on_new_day", "effect.light_new_day",
                                        "game_flow.on_new_month", "game_flow.on_new_year"}));
}

TEST_F(GameClockTest, TheThirtyFirstShowsThirty)
{
    game_clock.init(2009, 1, 30, 0.0f, 0, 0.0f, 1440.0f);
    // 30 January goes to the 31st, which month_day gives as 30 a second time without a new month.
    // Two days in a row can therefore share a month_day; year_day tells them apart and reaches 32
    // on 1 February.
    game_clock.new_day();
    EXPECT_EQ(game_clock.month_day, 30);
    EXPECT_EQ(game_clock.month, 1);
    EXPECT_EQ(months(), 0);
    game_clock.new_day();
    EXPECT_EQ(game_clock.month_day, 1);
    EXPECT_EQ(game_clock.month, 2);
    EXPECT_EQ(months(), 1);
    EXPECT_EQ(game_clock.year_day, 32);
}

TEST_F(GameClockTest, MinutesSinceWrapsOverTheDaysEnd)
{
    game_clock.minute = 20.0f;
    // A start later than the present minute is taken as yesterday's: 20 - 1400 + 1440 = 60. The
    // result is right for spans shorter than a day.
    EXPECT_FLOAT_EQ(game_clock.minutes_since(1400.0f), 60.0f);
    game_clock.minute = 900.0f;
    EXPECT_FLOAT_EQ(game_clock.minutes_since(600.0f), 300.0f);
}

TEST_F(GameClockTest, TheRecordSavesAndLoadsWhole)
{
    TempDir tmp;
    std::string path = tmp / "clock.bin";
    game_clock.minute = 612.25f;
    game_clock.new_day();
    game_clock.real_stamp -= 100; // as if the game had run 100 s
    // Taken before save, because saving itself changes the clock: it brings play_time up to date.
    GameClock saved_before = game_clock;
    {
        File f;
        f.create(path.c_str(), 0, 0);
        ASSERT_EQ(game_clock.save(f), 1);
        EXPECT_EQ(f.size(), GameClock::record_size);
    }
    // The seconds since the stamp are added to play_time on saving. The two spare seconds allow
    // for a slow run.
    EXPECT_GE(game_clock.play_time, 100);
    EXPECT_LE(game_clock.play_time, 102);
    GameClock saved = game_clock;
    EXPECT_EQ(saved.day, saved_before.day);

    // A different date goes in first, so that a load that did nothing could not pass the
    // comparison below.
    game_clock.init(2011, 5, 5, 0.0f, 0, 0.0f, 1440.0f);
    {
        File f;
        f.open(path.c_str(), 0, 0);
        ASSERT_EQ(game_clock.load(f), 1);
    }
    // Everything but the real-time stamp comes back, which restarts now.
    GameClock loaded = game_clock;
    // The stamp is made equal by hand, as it is the one field meant to differ. All other bytes are
    // compared at once, so a new field is covered without a line of its own.
    loaded.real_stamp = saved.real_stamp;
    EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0);

    // A second save at once adds (nearly) nothing more.
    int32_t play = game_clock.play_time;
    {
        File f;
        f.create(path.c_str(), 0, 0);
        ASSERT_EQ(game_clock.save(f), 1);
    }
    // load restarted the stamp, so the 100 seconds already in play_time are not added again.
    EXPECT_LE(game_clock.play_time - play, 1);
}

TEST_F(GameClockTest, BadRecordsAreRefused)
{
    TempDir tmp;
    std::string path = tmp / "clock.bin";
    GameClock good;
    // Month 3 and minute 600 differ from the running clock's month 1 and minute 480, so a refused
    // record that still got through in part would be seen.
    good.init(2009, 3, 15, 600.0f, 0, 0.0f, 1440.0f);

    struct Case
    {
        const char* what;
        void (*spoil)(GameClock&);
    };
    // Each row spoils one field of a good record, so the refusal can come from that field alone.
    // Values sit just outside the range where they can: a counter equal to the number in its name,
    // minute 1441, a day start equal to the day's length. A NaN needs rows of its own, since it
    // compares false with both ends of a range.
    const Case cases[] = {
        {"day of month 0", [](GameClock& c) { c.month_day = 0; }},
        {"day of month 32", [](GameClock& c) { c.month_day = 32; }},
        {"month 0", [](GameClock& c) { c.month = 0; }},
        {"month 13", [](GameClock& c) { c.month = 13; }},
        {"minute below 0", [](GameClock& c) { c.minute = -1.0f; }},
        {"minute past the day", [](GameClock& c) { c.minute = 1441.0f; }},
        {"minute not a number", [](GameClock& c) { c.minute = __builtin_nanf(""); }},
        {"day length 0", [](GameClock& c) { c.day_length = 0.0f; }},
        {"day length 2000", [](GameClock& c) { c.day_length = 2000.0f; }},
        {"day length 3e38", [](GameClock& c) { c.day_length = 3e38f; }},
        {"day length of a minute", [](GameClock& c) { c.day_length = 1.0f; }},
        {"day start not a number", [](GameClock& c) { c.day_start = __builtin_nanf(""); }},
        {"day start 3e38", [](GameClock& c) { c.day_start = 3e38f; }},
        {"day start 1440", [](GameClock& c) { c.day_start = 1440.0f; }},
        {"day start below 0", [](GameClock& c) { c.day_start = -1.0f; }},
        {"day number below 0", [](GameClock& c) { c.day = -5; }},
        {"day number at the end of 32 bits", [](GameClock& c) { c.day = INT32_MAX; }},
        {"day number past the calendar", [](GameClock& c) { c.day = Date::last_day + 1; }},
        {"day counter 30", [](GameClock& c) { c.day_mod30 = 30; }},
        {"month counter -1", [](GameClock& c) { c.month_mod30 = -1; }},
        {"year counter 30", [](GameClock& c) { c.year_mod30 = 30; }},
        {"year counter 10", [](GameClock& c) { c.year_mod10 = 10; }},
        {"month counter 6", [](GameClock& c) { c.month_mod6 = 6; }},
        {"month counter 12", [](GameClock& c) { c.month_mod12 = 12; }},
        {"weekday 7", [](GameClock& c) { c.weekday = 7; }},
        {"day of the year 400", [](GameClock& c) { c.year_day = 400; }},
        {"years passed below 0", [](GameClock& c) { c.years_passed = -1; }},
        {"years passed at the end of 32 bits", [](GameClock& c) { c.years_passed = INT32_MAX; }},
        {"years passed past the calendar", [](GameClock& c) { c.years_passed = 10000; }},
        // Days of play are counted from the first day: it lies between 0
        // and today, so that the count neither overflows nor runs back.
        {"first day below 0", [](GameClock& c) { c.first_day = -1; }},
        {"first day at the bottom of 32 bits", [](GameClock& c) { c.first_day = INT32_MIN; }},
        {"first day after today", [](GameClock& c) { c.first_day = c.day + 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameClock bad = good;
        c.spoil(bad);
        {
            File f;
            f.create(path.c_str(), 0, 0);
            f.write(&bad, GameClock::record_size);
        }
        // Cleared for each row, so that exactly one error text is expected below, not one for each
        // row so far.
        services.log.clear();
        File f;
        f.open(path.c_str(), 0, 0);
        EXPECT_EQ(game_clock.load(f), 0);
        EXPECT_EQ(game_clock.month, 1); // the clock keeps its own date
        EXPECT_EQ(game_clock.minute, 480.0f);
        EXPECT_EQ(services.log.texts_of("save.set_last_error"),
                  std::vector<std::string>({"File name : engine-source\\en\\GameFileEn\n"
                                            "Line number : 11"}));
    }

    // A short record is refused too.
    {
        File f;
        f.create(path.c_str(), 0, 0);
        // Four bytes short. The content is good, so it is the length that gets the record refused.
        f.write(&good, GameClock::record_size - 4);
    }
    File f;
    f.open(path.c_str(), 0, 0);
    EXPECT_EQ(game_clock.load(f), 0);
    EXPECT_EQ(game_clock.month, 1);

    // The edges are taken: the 31st, the minute left at the day's end, and
    // a game that started today.
    good.month_day = 31;
    good.minute = 1440.0f;
    good.first_day = good.day;
    {
        File g;
        g.create(path.c_str(), 0, 0);
        g.write(&good, GameClock::record_size);
    }
    File g;
    g.open(path.c_str(), 0, 0);
    EXPECT_EQ(game_clock.load(g), 1);
    // Month 3 shows that the record was really taken over, not merely accepted.
    EXPECT_EQ(game_clock.month, 3);
}

TEST_F(GameClockTest, SpecialDatesMatchWithZeroAsAny)
{
    // Name in 32 columns, then year (4), month (2), day (2), weekday (1).
    static const std::string rows[] = {
        std::string("New Year").append(24, ' ') + "000001010",
        std::string("Ides 2009").append(23, ' ') + "200903150",
        std::string("Any fifteenth").append(19, ' ') + "000000150",
    };
    // The rows come from the open set's "SDATE" table; with no set open, or a
    // set without the table, there are none.
    TempDir dir;
    ScopedChdir here(dir.path());
    auto header = [](const std::string& name) {
        std::string row = name;
        // 8 columns of NAME and 60 of DESC, which have to fill the whole row.
        row.resize(68, ' ');
        return archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}}, {row});
    };
    dir.write("RESOURCE/PLAIN.SET", archive_bytes::resx({{"HEADER", header("PLAIN")}}));
    dir.write("RESOURCE/STD.SET",
              archive_bytes::resx({{"HEADER", header("STD")},
                                   {"SDATE", archive_bytes::db({{"ROW", 'C', 41, 0}},
                                                               {rows[0], rows[1], rows[2]})}}));
    gameset.init();
    for (const char* set : {"", "PLAIN"}) {
        SCOPED_TRACE(set);
        if (*set)
            gameset.open_set(gameset.find_set(set));
        // load does nothing once loaded is set, and it is set even when no rows were found. Each
        // new attempt therefore needs free first.
        sdate_res.free();
        sdate_res.load();
        EXPECT_EQ(sdate_res.count, 0);
        EXPECT_EQ(sdate_res.loaded, 1);
    }
    gameset.open_set(gameset.find_set("STD"));
    sdate_res.free();
    sdate_res.load();
    ASSERT_EQ(sdate_res.count, 3);
    EXPECT_STREQ(sdate_res.entries[1].name, "Ides 2009");
    EXPECT_EQ(sdate_res.entries[1].year, 2009);

    // The answer is the row's place counted from 1, with 0 for no match. 15 March 2009 fits rows 2
    // and 3, and the earlier row wins; in 2010 only the row for any fifteenth is left. A row for
    // one date therefore has to stand before a general one.
    EXPECT_EQ(game_clock.find_special_date(), 1);
    game_clock.init(2009, 3, 15, 0.0f, 0, 0.0f, 1440.0f);
    EXPECT_EQ(game_clock.find_special_date(), 2);
    game_clock.init(2010, 3, 15, 0.0f, 0, 0.0f, 1440.0f);
    EXPECT_EQ(game_clock.find_special_date(), 3);
    game_clock.init(2010, 3, 16, 0.0f, 0, 0.0f, 1440.0f);
    EXPECT_EQ(game_clock.find_special_date(), 0);

    sdate_res.load(); // once only
    // Still 3 and not 6: the second load neither reads nor appends.
    EXPECT_EQ(sdate_res.count, 3);
    sdate_res.free();
    EXPECT_EQ(sdate_res.count, 0);
    // The sets are global and were read from the temporary folder, so they are let go before it
    // disappears.
    gameset.free();
}

} // namespace
