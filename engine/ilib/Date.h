// Calendar days as Julian day numbers (1 January of year 1 is 1721426) in
// the proleptic Gregorian calendar, times of day as minutes, and the date
// and clock texts of the interface. Operations that take a day number accept
// 1721425 to 5373484 (31 December 9999) and give -1 or an empty text outside
// it. Weekday 1 is Monday.
//
// The words of the texts (the "DATE" texts, weekday names, AM and PM) come
// from the basic texts (DateWords.cpp). Text results
// live in static texts overwritten by the next call. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {
struct FileTime;
}

// Where the date and clock texts take their words from (the basic texts of
// "RESOURCE\T_BASIC.TXR"). Each returns a text that stays valid at least
// until the next call.
struct DateWords
{
    // "DATE" text 2 when form is set, else "DATE" text 1, with day, month, year.
    const char* (*date_text)(int32_t form, int32_t day, int32_t month, int32_t year);
    // The weekday's word: "DATE" text 5 when flag is set, else text 6.
    const char* (*day_word)(int32_t weekday, int32_t flag);
    const char* (*am)();
    const char* (*pm)();
};

extern DateWords date_words;

class Date
{
public:
    static constexpr int32_t first_day = 1721425;
    static constexpr int32_t last_day = 5373484;
    static constexpr int32_t hhmm_size = 6;

    constexpr Date() = default;

    // -1 for an invalid date (month outside 1..12, day outside the month,
    // negative year).
    int32_t to_day(int32_t year, int32_t month, int32_t day) const;
    // Eight digits: year, month, day; -1 when they make no date.
    int32_t from_text(const char* text) const;
    // 'Y', 'M' or 'D' of the day number; 0 for another letter.
    int32_t part(int32_t day_number, char letter) const;
    int32_t weekday(int32_t day_number) const;
    // The date text, with " (weekday)" behind it when weekday_mode is not 0
    // (1 the short word, 2 the long word); empty when out of range.
    const char* to_text(int32_t day_number, int32_t form, int32_t weekday_mode);
    // 1-based; -1 for an invalid date.
    int32_t day_of_year(int32_t year, int32_t month, int32_t day) const;
    int32_t days_before_year(int32_t year) const;
    // 0, or -1 with both outs 0 when the day lies outside the year.
    int32_t month_and_day(int32_t year, int32_t day_of_year, int32_t* month, int32_t* day) const;
    // "hh:mm" of a number written as hours x 100 + minutes (930: "09:30").
    const char* hhmm_text(int32_t hhmm);
    // Days of the month in a common year; 0 outside 1..12.
    int32_t days_in_month(int32_t month) const;
    // The same day n months later, cut to the target month's common length.
    int32_t add_months(int32_t day_number, int32_t n) const;
    // A file time in local time: its day number, its minutes of the day.
    int32_t from_filetime(const plat::FileTime& time) const;
    float minutes_of_filetime(const plat::FileTime& time) const;
    // Today's local day number; scratch, when given, gets the calendar time.
    int32_t today_from(int32_t* scratch) const;
    int32_t today() const;
    float now_minutes() const;
    // "h:mm", "h:mm:ss", or in the 12-hour form "h:mm AM" and "h:mm:ss AM",
    // into the caller's buffer, which is returned.
    char* clock_text(char* out, size_t out_size, float minutes, int32_t seconds,
                     int32_t twelve_hour) const;
    template <size_t N>
    char* clock_text(char (&out)[N], float minutes, int32_t seconds, int32_t twelve_hour) const
    {
        return clock_text(out, N, minutes, seconds, twelve_hour);
    }
    // "hhmm" of the hours and minutes.
    char* hhmm_of_minutes(char* out, size_t out_size, float minutes) const;
    template <size_t N> char* hhmm_of_minutes(char (&out)[N], float minutes) const
    {
        return hhmm_of_minutes(out, N, minutes);
    }
    // Period 1..12 of the day in the year; -1 when out of range.
    int32_t period_of_year(int32_t day_number) const;
    // Whole years from the day to today, never below 0.
    int32_t years_since(int32_t day_number) const;

    static bool is_leap(int32_t year)
    {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }

private:
    // Year, month and day of a day number in range.
    void split(int32_t day_number, int32_t* year, int32_t* month, int32_t* day) const;
};

extern Date date;
