#include "en/GameClock.h"

#include "en/GameSys.h"
#include "en/services/EffectServices.h"
#include "en/services/SaveServices.h"

#include "ilib/Date.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Gameset.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include "win32/Clock.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

GameClock game_clock;
SDateRes sdate_res;

namespace {

constexpr float noon = 720.0f;
constexpr float day_end = 1440.0f;

// Reports a failed read or write of the record and hands the text on to
// the save-game code.
void record_failed(int line)
{
    static const char* const source = "engine-source\\en\\GameFileEn";
    char text[261];
    std::snprintf(text, sizeof text, "File name : %s\nLine number : %d", source, line);
    error_handler.error_box("%s", text);
    save_services().set_last_error(text);
}

} // namespace

void GameClock::init(int32_t y, int32_t m, int32_t d, float minute_of_day, int32_t first,
                     float start, float length)
{
    *this = GameClock();
    month_day = d;
    month = m;
    year = y;
    day = date.to_day(y, m, d);
    minute = minute_of_day;
    first_day = first;
    first_year = y;
    year_day = date.day_of_year(y, m, d);
    day_start = start;
    day_length = length;
    real_stamp = plat::calendar_time();
    play_time = 0;
}

void GameClock::tick()
{
    if (game_sys.speed == 0.0f) {
        // The flags hold only for the frame of their event.
        noon_flag = 0;
        new_day_flag = 0;
        return;
    }
    int32_t before = static_cast<int32_t>(minute);
    minute = static_cast<float>(minute + game_sys.frame_game_time * 0.0004);
    if (before < noon && minute >= noon) {
        noon_flag = 1;
        on_noon();
    } else {
        noon_flag = 0;
    }
    // Never more than one day a frame: the new day starts at its start minute.
    if (minute >= day_end) {
        minute = day_start;
        new_day_flag = 1;
        new_day();
    } else {
        new_day_flag = 0;
    }
}

void GameClock::new_day()
{
    if (++month_day > 30)
        month_day = 30;
    ++day;
    weekday = day % 7;
    day_mod30 = (day_mod30 + 1) % 30;

    int32_t m = date.part(day, 'M');
    if (m != month) {
        month_day = 1;
        month = m;
        month_mod30 = (month_mod30 + 1) % 30;
        month_mod6 = (month_mod6 + 1) % 6;
        month_mod12 = (month_mod12 + 1) % 12;
    }
    int32_t y = date.part(day, 'Y');
    if (y != year) {
        month = 1;
        year = y;
        ++years_passed;
        year_mod30 = (year_mod30 + 1) % 30;
        year_mod10 = (year_mod10 + 1) % 10;
    }
    year_day = date.day_of_year(year, month, month_day);

    game_sys.on_new_day();
    effect_services().light_new_day();
    if (month_day == 1) {
        game_sys.on_new_month();
        if (month == 1)
            game_sys.on_new_year();
    }
}

void GameClock::on_noon()
{
    game_sys.on_noon();
}

float GameClock::minutes_since(float from) const
{
    float d = minute - from;
    if (d < 0.0f)
        d += day_length - day_start;
    return d;
}

bool GameClock::record_valid() const
{
    auto in = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
    auto below = [](int32_t v, int32_t modulus) { return v >= 0 && v < modulus; };
    // A day shorter than an hour is no day the game makes; the clock rolls
    // over at 1440 whatever the record says.
    constexpr float shortest_day = 60.0f;
    // The fast-forward step may leave the minute at exactly the day's end.
    // The day is a day of the calendar, and no more years can have passed
    // than the calendar holds: days run on from there without overflowing.
    constexpr int32_t calendar_years = 9999;
    return in(month_day, 1, 31) && in(month, 1, 12) && in(day, Date::first_day, Date::last_day) &&
           in(first_day, 0, day) && in(years_passed, 0, calendar_years) && in(weekday, 0, 6) &&
           in(year_day, 0, 366) && below(day_mod30, 30) && below(month_mod30, 30) &&
           below(year_mod30, 30) && below(year_mod10, 10) && below(month_mod6, 6) &&
           below(month_mod12, 12) && std::isfinite(day_length) && day_length >= shortest_day &&
           day_length <= day_end && std::isfinite(day_start) && day_start >= 0.0f &&
           day_start <= day_end - 1.0f && std::isfinite(minute) && minute >= 0.0f &&
           minute <= day_length;
}

int GameClock::load(File& file)
{
    GameClock stored;
    if (!file.read(&stored, record_size) || !stored.record_valid()) {
        record_failed(11);
        return 0;
    }
    *this = stored;
    real_stamp = plat::calendar_time();
    return 1;
}

int GameClock::save(File& file)
{
    int32_t now = plat::calendar_time();
    play_time += now - real_stamp;
    real_stamp = now;
    if (!file.write(this, record_size)) {
        record_failed(27);
        return 0;
    }
    return 1;
}

int32_t GameClock::find_special_date() const
{
    int32_t wd = date.weekday(day);
    auto matches = [](int32_t field, int32_t value) { return field == 0 || field == value; };
    for (int32_t i = 0; i < sdate_res.count; ++i) {
        const SDate& s = sdate_res.entries[i];
        if (matches(s.year, year) && matches(s.month, month) && matches(s.day, month_day) &&
            matches(s.weekday, wd))
            return s.number;
    }
    return 0;
}

void SDateRes::load()
{
    if (loaded)
        return;
    loaded = 1;
    // The open set's "SDATE" table; a set without one has no special dates.
    if (!gameset.set_open || gameset.archive.find("SDATE") == 0)
        return;
    Db* table = gameset.get_table("SDATE");
    const int32_t rows = table->row_count();
    if (rows <= 0)
        return;
    entries = static_cast<SDate*>(mem.get_clear(static_cast<uint32_t>(rows) * sizeof(SDate),
                                                "engine-source\\en\\sdateres", __LINE__));
    count = 0;
    for (int32_t n = 1; n <= rows; ++n) {
        const char* row = table->row(n);
        if (!row)
            continue;
        SDate& s = entries[count++];
        Misc::field_copy(s.name, row, 32);
        s.year = misc.field_to_int(row + 32, 4);
        s.month = misc.field_to_int(row + 36, 2);
        s.day = misc.field_to_int(row + 38, 2);
        s.weekday = misc.field_to_int(row + 40, 1);
        s.number = static_cast<uint16_t>(n);
    }
}

void SDateRes::free()
{
    if (entries)
        mem.del(entries, "engine-source\\en\\sdateres", __LINE__);
    entries = nullptr;
    count = 0;
    loaded = 0;
}
