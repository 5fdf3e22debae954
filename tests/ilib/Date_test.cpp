/*
 * Checks the calendar and clock functions reached through the global date: conversion between
 * calendar dates and Julian day numbers, month and year arithmetic, and the texts made from them.
 * Day numbers run from 1721426 (1 January of year 1) to 5373484 (31 December 9999); the calls
 * tested outside that range answer -1 or an empty text. The texts take their words from the global
 * table date_words, so the fixture puts in four functions of its own before each test and restores
 * the saved table afterwards.
 */
#include "ilib/Date.h"

#include "win32/Clock.h"
#include "win32/Dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Prints its arguments unchanged, so an expected text shows what to_text passed on: "1:1/1/2000"
// is form 1, day 1, month 1, year 2000. The buffer is static, so the next call overwrites the text
// returned before.
const char* test_date_text(int32_t form, int32_t day, int32_t month, int32_t year)
{
    static char text[64];
    std::snprintf(text, sizeof text, "%d:%d/%d/%d", form, day, month, year);
    return text;
}

// With flag set it adds "day" to the short name, so weekday 6 gives "Satday", which is no real
// word but proves that the flag arrived. A weekday outside 1 to 7 gives "?" instead of reading
// past the table.
const char* test_day_word(int32_t weekday, int32_t flag)
{
    static const char* const names[] = {"", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static char text[32];
    std::snprintf(text, sizeof text, "%s%s", weekday >= 1 && weekday <= 7 ? names[weekday] : "?",
                  flag ? "day" : "");
    return text;
}

const char* test_am()
{
    return "AM";
}

const char* test_pm()
{
    return "PM";
}

// Words from the test instead of the basic texts.
class DateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is global, so the old one has to be kept before it is overwritten; otherwise
        // the words would leak into whatever runs next.
        saved_ = date_words;
        date_words = DateWords{test_date_text, test_day_word, test_am, test_pm};
    }
    void TearDown() override { date_words = saved_; }

    // Also put back in the middle of DateTexts, to see the texts without the words of this test.
    DateWords saved_{};
};

struct Ymd
{
    int32_t y, m, d;
};

// Takes a day number apart with one call per part. The letters must be capitals, since part
// answers 0 for a lower-case one.
Ymd parts(int32_t day_number)
{
    return {date.part(day_number, 'Y'), date.part(day_number, 'M'), date.part(day_number, 'D')};
}

TEST_F(DateTest, JulianDayNumbers)
{
    // A date that does not exist gives -1 and is not rolled over into the next month. 1900 has no
    // 29 February because it divides by 100 but not by 400, while 2000 has one. The year INT_MAX
    // must be refused before any multiplication by days can overflow.
    struct Case
    {
        int32_t y, m, d;
        int32_t day;
    } cases[] = {
        {2000, 1, 1, 2451545}, {1, 1, 1, 1721426},  {9999, 12, 31, 5373484}, {2008, 2, 29, 2454526},
        {2009, 2, 29, -1},     {2000, 13, 1, -1},   {2000, 0, 1, -1},        {2000, 1, 0, -1},
        {2000, 4, 31, -1},     {1900, 2, 29, -1},   {2000, 2, 29, 2451604},  {-1, 1, 1, -1},
        {1970, 1, 1, 2440588}, {INT_MAX, 1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        EXPECT_EQ(date.to_day(c.y, c.m, c.d), c.day);
    }
    // Weekdays count from Monday as 1 to Sunday as 7.
    EXPECT_EQ(date.weekday(2451545), 6); // Saturday
    EXPECT_EQ(date.weekday(date.to_day(2024, 1, 1)), 1);
    EXPECT_EQ(date.weekday(date.to_day(1, 1, 1)), 1);
    EXPECT_EQ(date.days_before_year(1), 0);
    EXPECT_EQ(date.days_before_year(2), 365);
    // 2000 full years: 2000 * 365 = 730000, plus 500 - 20 + 5 = 485 leap days.
    EXPECT_EQ(date.days_before_year(2001), 730485);
}

TEST_F(DateTest, PartsOfADayNumber)
{
    Ymd last = parts(5373484);
    EXPECT_EQ(last.y, 9999);
    EXPECT_EQ(last.m, 12);
    EXPECT_EQ(last.d, 31);
    EXPECT_EQ(date.part(5373485, 'Y'), -1);
    EXPECT_EQ(date.part(1721424, 'D'), -1);
    // An unknown letter gives 0, which differs from the -1 of a day number out of range.
    EXPECT_EQ(date.part(2451545, 'X'), 0);
    EXPECT_EQ(date.part(2451545, 'y'), 0);

    // Every few days across the whole range, and every day around the
    // turns of the leap rules, come back to the same day number.
    auto round_trip = [](int32_t n) {
        Ymd p = parts(n);
        return date.to_day(p.y, p.m, p.d);
    };
    for (int32_t n = 1721426; n <= 5373484; n += 97)
        ASSERT_EQ(round_trip(n), n) << n;
    // 1600 and 2000 are leap years, the other three are not. Each run starts in the December
    // before and ends in the January after, so both ends of the year are crossed.
    for (int32_t y : {1600, 1700, 1900, 2000, 2100}) {
        int32_t first = date.to_day(y - 1, 12, 1), last_day = date.to_day(y + 1, 1, 31);
        for (int32_t n = first; n <= last_day; ++n) {
            ASSERT_EQ(round_trip(n), n) << n;
            // Sunday wraps round to Monday: 7 % 7 + 1 = 1.
            ASSERT_EQ(date.weekday(n + 1), date.weekday(n) % 7 + 1);
        }
    }
}

TEST_F(DateTest, DaysOfTheYear)
{
    // 31 days of January, 29 of February and 1 make 61; without the leap day it is 60.
    EXPECT_EQ(date.day_of_year(2008, 3, 1), 61);
    EXPECT_EQ(date.day_of_year(2009, 3, 1), 60);
    EXPECT_EQ(date.day_of_year(2008, 12, 31), 366);
    EXPECT_EQ(date.day_of_year(2009, 2, 29), -1);

    struct Case
    {
        int32_t year, doy;
        int32_t result, month, day;
    } cases[] = {
        {2008, 59, 0, 2, 28},   {2008, 60, 0, 2, 29},   {2008, 61, 0, 3, 1},   {2009, 60, 0, 3, 1},
        {2008, 366, 0, 12, 31}, {2009, 365, 0, 12, 31}, {2009, 366, -1, 0, 0}, {2009, 0, -1, 0, 0},
        {2009, -5, -1, 0, 0},   {2009, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.doy));
        // Values no case expects, so a refused day must really write 0 to both and not just leave
        // them alone.
        int32_t m = 99, d = 99;
        EXPECT_EQ(date.month_and_day(c.year, c.doy, &m, &d), c.result);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
    // Takes no year, so February counts 28 days here even for a leap year.
    EXPECT_EQ(date.days_in_month(2), 28);
    EXPECT_EQ(date.days_in_month(12), 31);
    EXPECT_EQ(date.days_in_month(0), 0);
    EXPECT_EQ(date.days_in_month(13), 0);
}

TEST_F(DateTest, MonthArithmetic)
{
    // The day is cut to the length of the target month, with 28 days for February also in 2008.
    // Going back crosses the year correctly: January 2009 less 13 months is December 2007.
    struct Case
    {
        Ymd from;
        int32_t n;
        Ymd to;
    } cases[] = {
        {{2009, 1, 31}, 1, {2009, 2, 28}},    {{2008, 1, 31}, 1, {2008, 2, 28}},
        {{2009, 3, 15}, -3, {2008, 12, 15}},  {{2009, 1, 15}, 25, {2011, 2, 15}},
        {{2009, 1, 15}, -13, {2007, 12, 15}}, {{2009, 1, 15}, -24, {2007, 1, 15}},
        {{2009, 12, 31}, 0, {2009, 12, 31}},  {{2009, 12, 15}, 1, {2010, 1, 15}},
        {{2009, 3, 31}, -1, {2009, 2, 28}},   {{2009, 5, 31}, 12, {2010, 5, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        int32_t to = date.add_months(date.to_day(c.from.y, c.from.m, c.from.d), c.n);
        EXPECT_EQ(to, date.to_day(c.to.y, c.to.m, c.to.d));
    }
    // Extreme month counts must end in -1 and not in a wrapped year; a start day past the range is
    // refused as well.
    EXPECT_EQ(date.add_months(2451545, INT_MAX), -1);
    EXPECT_EQ(date.add_months(2451545, INT_MIN), -1);
    EXPECT_EQ(date.add_months(5373485, 1), -1);
}

TEST_F(DateTest, DigitTexts)
{
    EXPECT_EQ(date.from_text("20000101"), 2451545);
    EXPECT_EQ(date.from_text("20081231xyz"), date.to_day(2008, 12, 31));
    EXPECT_EQ(date.from_text("20001301"), -1);
    EXPECT_EQ(date.from_text("2000"), -1);
    EXPECT_EQ(date.from_text(""), -1);
    EXPECT_EQ(date.from_text(nullptr), -1);
    // A short text is read no further than its terminator.
    std::unique_ptr<char[]> short_text(new char[7]{'2', '0', '0', '0', '0', '1', 0});
    EXPECT_EQ(date.from_text(short_text.get()), -1);

    // The text is made of the last four decimal digits of the magnitude, without a check of hours
    // or minutes: 12345 leaves 2345, and INT_MIN, 2147483648 without its sign, leaves 3648.
    struct Case
    {
        int32_t n;
        const char* text;
    } cases[] = {{1705, "17:05"}, {12345, "23:45"}, {930, "09:30"},
                 {0, "00:00"},    {-930, "09:30"},  {INT_MIN, "36:48"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_STREQ(date.hhmm_text(c.n), c.text);
    }
}

TEST_F(DateTest, ClockTexts)
{
    // 750.5 minutes are 12 hours, 30 minutes and 30 seconds. In the twelve-hour form both hour 0
    // and hour 12 print as 12, and hours carry no leading zero. NAN counts as 0 minutes.
    struct Case
    {
        float minutes;
        int32_t seconds, twelve;
        const char* text;
    } cases[] = {
        {750.5f, 0, 0, "12:30"},        {750.5f, 1, 0, "12:30:30"}, {750.5f, 0, 1, "12:30 PM"},
        {750.5f, 1, 1, "12:30:30 PM"},  {30, 0, 1, "12:30 AM"},     {1439, 0, 1, "11:59 PM"},
        {780, 0, 1, "1:00 PM"},         {0, 0, 0, "0:00"},          {0, 1, 1, "12:00:00 AM"},
        {719.75f, 1, 1, "11:59:45 AM"}, {NAN, 0, 0, "0:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char out[32];
        EXPECT_EQ(date.clock_text(out, c.minutes, c.seconds, c.twelve), out);
        EXPECT_STREQ(out, c.text);
    }
    // Room for three characters and the terminator, so the text is cut after "12:".
    char small[4];
    EXPECT_STREQ(date.clock_text(small, 750.5f, 1, 1), "12:");
    char big[64];
    // The expected text equals 1,000,000,000 minutes: 16666666 * 60 + 40. Huge values stop there,
    // before a conversion to an integer could overflow.
    date.clock_text(big, 1e30f, 1, 0);
    EXPECT_STREQ(big, "16666666:40:00");

    char hhmm[8];
    EXPECT_STREQ(date.hhmm_of_minutes(hhmm, 750.5f), "1230");
    EXPECT_STREQ(date.hhmm_of_minutes(hhmm, 65), "0105");
}

TEST_F(DateTest, DateTexts)
{
    // The last argument selects the weekday: 0 leaves it out, 1 adds the short name in brackets, 2
    // the long one.
    EXPECT_STREQ(date.to_text(2451545, 1, 0), "1:1/1/2000");
    EXPECT_STREQ(date.to_text(2451545, 0, 0), "0:1/1/2000");
    EXPECT_STREQ(date.to_text(2451545, 0, 1), "0:1/1/2000 (Sat)");
    EXPECT_STREQ(date.to_text(2451545, 1, 2), "1:1/1/2000 (Satday)");
    EXPECT_STREQ(date.to_text(5373485, 1, 2), "");
    EXPECT_STREQ(date.to_text(-1, 1, 0), "");

    // Until the basic texts are built the words are empty.
    date_words = saved_;
    // The blank and the brackets come from to_text itself, so they remain when both words are
    // empty.
    EXPECT_STREQ(date.to_text(2451545, 0, 2), " ()");
    char out[16];
    EXPECT_STREQ(date.clock_text(out, 30, 0, 1), "12:30 ");
}

TEST_F(DateTest, PeriodsOfTheYear)
{
    // The cases sit on the edges where one period gives way to the next. Period 10 runs across the
    // turn of the year: 22 December and 1 January both belong to it.
    struct Case
    {
        int32_t m, d, period;
    } cases[] = {
        {3, 21, 1},  {3, 20, 12}, {1, 1, 10},  {1, 20, 11}, {2, 18, 11},  {2, 19, 12},
        {4, 20, 2},  {6, 21, 3},  {6, 22, 4},  {7, 22, 5},  {8, 23, 6},   {9, 23, 7},
        {10, 23, 7}, {10, 24, 8}, {11, 23, 9}, {12, 21, 9}, {12, 22, 10}, {12, 31, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.d));
        EXPECT_EQ(date.period_of_year(date.to_day(2009, c.m, c.d)), c.period);
    }
    EXPECT_EQ(date.period_of_year(1), -1);
}

TEST_F(DateTest, TodayAndYearsSince)
{
    plat::LocalTime now = plat::local_time();
    int32_t today = date.today();
    EXPECT_EQ(today, date.to_day(now.year, now.month, now.day));
    int32_t scratch = 0;
    EXPECT_EQ(date.today_from(&scratch), today);
    // The same call also stores the time in seconds; five seconds of slack cover the time between
    // the two readings.
    EXPECT_NEAR(scratch, plat::calendar_time(), 5);
    EXPECT_EQ(date.today_from(nullptr), today);
    float minutes = date.now_minutes();
    EXPECT_GE(minutes, 0.0f);
    EXPECT_LT(minutes, 1440.0f);

    // A file time of now is today.
    int64_t ticks = (static_cast<int64_t>(plat::calendar_time()) + 11644473600LL) * 10000000LL;
    // A file time counts steps of 100 ns from 1601, which is 11644473600 seconds before 1970, and
    // is kept as two 32-bit halves.
    plat::FileTime ft{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
    EXPECT_EQ(date.from_filetime(ft), today);
    EXPECT_NEAR(date.minutes_of_filetime(ft), date.now_minutes(), 1.0f);

    EXPECT_EQ(date.years_since(date.add_months(today, -120)), 10);
    // Ten years ago tomorrow: the tenth year is not yet complete.
    EXPECT_EQ(date.years_since(date.add_months(today, -120) + 1), 9);
    // A month later in the year than today's, ten years back.
    EXPECT_EQ(date.years_since(date.add_months(today, -119)), 9);
    EXPECT_EQ(date.years_since(today), 0);
    // A day in the future gives 0 years, not a negative number.
    EXPECT_EQ(date.years_since(today + 400), 0);
}

} // namespace
