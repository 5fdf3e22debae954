/*
 * Converts between calendar dates and single day numbers, and turns day numbers and minutes into
 * texts. to_day and split are the two directions: to_day adds the days of the earlier years and
 * the day of the year to first_day, and split takes the sum apart again for part, to_text,
 * add_months, period_of_year and years_since, which check the range first because split does not.
 * The object has no data members; the shared state is the two static text buffers here and the
 * date_words table, whose entries are tested for null before a call.
 */
#include "ilib/Date.h"

#include "ilib/Misc.h"
#include "ilib/Text400.h"
#include "win32/Clock.h"
#include "win32/Dir.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

Date date;

namespace {

// Days before each month of a common year, and 365 after December.
constexpr int32_t days_before[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Separate buffers, so a to_text result survives a call of hhmm_text.
Text400 g_date_text;
char g_hhmm[Date::hhmm_size] = "00:00";

// Counts the leap days of the years 1 to year - 1 and adds them to 365 days a year. Year 2001
// gives 2000 * 365 + 500 - 20 + 5 = 730485. The product needs 64 bits for the large years that
// to_day lets through.
int64_t days_before_year64(int64_t year)
{
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

int32_t year_length(int32_t year)
{
    return Date::is_leap(year) ? 366 : 365;
}

bool in_range(int32_t day_number)
{
    return day_number >= Date::first_day && day_number <= Date::last_day;
}

// Minutes split into hours, minutes and seconds, each truncated toward
// zero. Values beyond any clock are held at a billion minutes.
void split_minutes(float minutes, int32_t* h, int32_t* m, int32_t* s)
{
    double t = std::isfinite(minutes) ? minutes : 0.0;
    // The limits keep the hours within int32_t, since a cast from a larger double is undefined.
    // 90.5 minutes give 1, 30 and 30.
    if (t > 1e9)
        t = 1e9;
    if (t < -1e9)
        t = -1e9;
    *h = static_cast<int32_t>(t / 60);
    double rest = t - 60.0 * *h;
    *m = static_cast<int32_t>(rest);
    *s = static_cast<int32_t>((rest - *m) * 60);
}

const char* word_or_empty(const char* w)
{
    return w ? w : "";
}

} // namespace

int32_t Date::days_before_year(int32_t year) const
{
    return static_cast<int32_t>(days_before_year64(year));
}

int32_t Date::day_of_year(int32_t year, int32_t month, int32_t day) const
{
    if (year < 0 || month < 1 || month > 12)
        return -1;
    bool leap = is_leap(year);
    int32_t length = days_before[month] - days_before[month - 1] + ((month == 2 && leap) ? 1 : 0);
    if (day < 1 || day > length)
        return -1;
    // The leap day moves the days from March on: 1 March is 59 + 1 = 60 in 2023 and 61 in 2024.
    return day + days_before[month - 1] + ((month > 2 && leap) ? 1 : 0);
}

int32_t Date::to_day(int32_t year, int32_t month, int32_t day) const
{
    int32_t doy = day_of_year(year, month, day);
    if (doy < 0)
        return -1;
    // first_day is the number just before 1 January of year 1, so that date gives 1721425 + 0 + 1.
    // The 64-bit sum lets a huge year end in -1 instead of wrapping.
    int64_t n = int64_t{first_day} + days_before_year64(year) + doy;
    return n > INT32_MAX ? -1 : static_cast<int32_t>(n);
}

int32_t Date::from_text(const char* text) const
{
    if (!text)
        return -1;
    // A shorter text reads as empty fields rather than past its end.
    char digits[9] = {};
    for (int i = 0; i < 8 && text[i]; ++i)
        digits[i] = text[i];
    return to_day(misc.field_to_int(digits, 4), misc.field_to_int(digits + 4, 2),
                  misc.field_to_int(digits + 6, 2));
}

int32_t Date::month_and_day(int32_t year, int32_t doy, int32_t* month, int32_t* day) const
{
    // Day 60 of a leap year is 29 February: 59 + 1 is not below 60, so the loop stops at month 2
    // and the day is 60 - 31 = 29. Day 61 goes on to March and gives 61 - 59 - 1 = 1.
    int32_t adjust = (is_leap(year) && doy >= 60) ? 1 : 0;
    if (doy < 1 || doy > 365 + adjust) {
        *month = 0;
        *day = 0;
        return -1;
    }
    int32_t m = 1;
    while (m < 12 && days_before[m] + adjust < doy)
        ++m;
    *month = m;
    *day = doy - days_before[m - 1] - (m > 2 ? adjust : 0);
    return 0;
}

void Date::split(int32_t day_number, int32_t* year, int32_t* month, int32_t* day) const
{
    int32_t d = day_number - first_day;
    // The mean year length gives a year that may be one off, and the two corrections below settle
    // it. Day 1461 estimates year 5 with r = 0, so it steps back to day 366 of year 4. Day 74144
    // estimates year 203 with r = 366, so it steps on to day 1 of year 204.
    int32_t y = static_cast<int32_t>(d / 365.2425) + 1;
    int32_t r = d - days_before_year(y);
    if (r <= 0) {
        --y;
        r = d - days_before_year(y);
    }
    if (r > year_length(y)) {
        r -= year_length(y);
        ++y;
    }
    *year = y;
    month_and_day(y, r, month, day);
}

int32_t Date::part(int32_t day_number, char letter) const
{
    if (!in_range(day_number))
        return -1;
    int32_t y, m, d;
    split(day_number, &y, &m, &d);
    switch (letter) {
    case 'Y':
        return y;
    case 'M':
        return m;
    case 'D':
        return d;
    default:
        return 0;
    }
}

int32_t Date::weekday(int32_t day_number) const
{
    // 1721426 divides by 7 without remainder, which makes 1 January of year 1 a Monday. Adding 7
    // keeps the result in 1..7 for negative numbers too.
    return (day_number % 7 + 7) % 7 + 1;
}

const char* Date::to_text(int32_t day_number, int32_t form, int32_t weekday_mode)
{
    // Cleared before the range check, so a refused day returns an empty text and not the previous
    // one.
    g_date_text.clear();
    if (!in_range(day_number))
        return g_date_text.text;
    int32_t y, m, d;
    split(day_number, &y, &m, &d);
    g_date_text.assign(date_words.date_text ? date_words.date_text(form, d, m, y) : "");
    if (weekday_mode != 0) {
        const char* word = date_words.day_word
                               ? date_words.day_word(weekday(day_number), weekday_mode != 1)
                               : nullptr;
        g_date_text.append(" (");
        g_date_text.append(word_or_empty(word));
        g_date_text.append(")");
    }
    return g_date_text.text;
}

const char* Date::hhmm_text(int32_t hhmm)
{
    // Widened before the sign changes, because the lowest int32_t has no positive counterpart.
    // Only the last four digits are kept, which fills the buffer exactly.
    int64_t v = hhmm < 0 ? -int64_t{hhmm} : hhmm;
    v %= 10000;
    g_hhmm[0] = static_cast<char>('0' + v / 1000);
    g_hhmm[1] = static_cast<char>('0' + v / 100 % 10);
    g_hhmm[2] = ':';
    g_hhmm[3] = static_cast<char>('0' + v / 10 % 10);
    g_hhmm[4] = static_cast<char>('0' + v % 10);
    g_hhmm[5] = 0;
    return g_hhmm;
}

int32_t Date::days_in_month(int32_t month) const
{
    if (month < 1 || month > 12)
        return 0;
    return days_before[month] - days_before[month - 1];
}

int32_t Date::add_months(int32_t day_number, int32_t n) const
{
    if (!in_range(day_number))
        return -1;
    int32_t y, m, d;
    split(day_number, &y, &m, &d);
    // The same as stepping twelve months at a time, for any n.
    int64_t months = int64_t{m} - 1 + n;
    // Rounds down rather than toward zero, so that the month stays in 1..12. One month back from
    // January has months = -1, giving years = -1 and month = -1 + 12 + 1 = 12.
    int64_t years = months >= 0 ? months / 12 : -((-months + 11) / 12);
    int64_t year = y + years;
    int32_t month = static_cast<int32_t>(months - years * 12) + 1;
    // Guards the cast to int32_t below. A result beyond last_day can still be returned, and the
    // range checks of the other methods then refuse it.
    if (year < 0 || year > INT32_MAX)
        return -1;
    // 31 January plus one month becomes 28 February, in leap years as well.
    int32_t length = days_in_month(month);
    return to_day(static_cast<int32_t>(year), month, d > length ? length : d);
}

int32_t Date::from_filetime(const plat::FileTime& time) const
{
    plat::LocalTime t;
    if (!plat::file_time_to_local(time, &t))
        return -1;
    return to_day(t.year, t.month, t.day);
}

float Date::minutes_of_filetime(const plat::FileTime& time) const
{
    plat::LocalTime t;
    // A failed conversion gives the same 0 as midnight; from_filetime reports it as -1.
    if (!plat::file_time_to_local(time, &t))
        return 0;
    return static_cast<float>(t.hour * 60 + t.minute) + static_cast<float>(t.second) / 60.0f;
}

int32_t Date::today_from(int32_t* scratch) const
{
    // An extra output only: the returned day comes from today() and its own reading of the clock.
    if (scratch)
        *scratch = plat::calendar_time();
    return today();
}

int32_t Date::today() const
{
    plat::LocalTime t = plat::local_time();
    return to_day(t.year, t.month, t.day);
}

float Date::now_minutes() const
{
    // Reads the clock separately from today(), so around midnight the two results may belong to
    // different days.
    plat::LocalTime t = plat::local_time();
    return static_cast<float>(t.hour * 60 + t.minute) + static_cast<float>(t.second) / 60.0f;
}

char* Date::clock_text(char* out, size_t out_size, float minutes, int32_t seconds,
                       int32_t twelve_hour) const
{
    if (!out || out_size == 0)
        return out;
    int32_t h, m, s;
    split_minutes(minutes, &h, &m, &s);
    if (!twelve_hour) {
        if (seconds)
            std::snprintf(out, out_size, "%d:%.2d:%.2d", h, m, s);
        else
            std::snprintf(out, out_size, "%d:%.2d", h, m);
        return out;
    }
    // Hour 0 shows as 12 with the AM word, 12 stays 12 with the PM word, and 13 shows as 1.
    int32_t shown = h > 12 ? h - 12 : h;
    if (shown == 0)
        shown = 12;
    const char* word = nullptr;
    if (h < 12)
        word = date_words.am ? date_words.am() : nullptr;
    else
        word = date_words.pm ? date_words.pm() : nullptr;
    if (seconds)
        std::snprintf(out, out_size, "%d:%.2d:%.2d %s", shown, m, s, word_or_empty(word));
    else
        std::snprintf(out, out_size, "%d:%.2d %s", shown, m, word_or_empty(word));
    return out;
}

char* Date::hhmm_of_minutes(char* out, size_t out_size, float minutes) const
{
    if (!out || out_size == 0)
        return out;
    int32_t h, m, s;
    split_minutes(minutes, &h, &m, &s);
    // 570 minutes give "0930". Hours are not wrapped at 24, so 1500 minutes give "2500".
    std::snprintf(out, out_size, "%.2d%.2d", h, m);
    return out;
}

int32_t Date::period_of_year(int32_t day_number) const
{
    // The day of the month from which the later period runs, and the
    // periods before and from that day.
    static constexpr int32_t table[12][3] = {
        {20, 10, 11}, {19, 11, 12}, {21, 12, 1}, {20, 1, 2}, {21, 2, 3}, {22, 3, 4},
        {22, 4, 5},   {23, 5, 6},   {23, 6, 7},  {24, 7, 8}, {23, 8, 9}, {22, 9, 10},
    };
    if (!in_range(day_number))
        return -1;
    int32_t y, m, d;
    split(day_number, &y, &m, &d);
    const int32_t* row = table[m - 1];
    // 19 January gives period 10 and 20 January gives 11.
    return d < row[0] ? row[1] : row[2];
}

int32_t Date::years_since(int32_t day_number) const
{
    if (!in_range(day_number))
        return 0;
    int32_t now = today();
    // today() is -1 when the clock gives no valid date, and split must not see that.
    if (!in_range(now))
        return 0;
    int32_t y, m, d, ty, tm, td;
    split(day_number, &y, &m, &d);
    split(now, &ty, &tm, &td);
    int32_t years = ty - y;
    // The last year counts once the day's month and day have come round.
    if (m > tm || (m == tm && td < d))
        --years;
    // From 15 March 2000 to 14 March 2024 is 24 - 1 = 23 years. A day in the future would be
    // negative and counts as 0.
    return years < 0 ? 0 : years;
}
