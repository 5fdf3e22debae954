// The game's one clock and calendar: a day number, the minute of the day,
// the calendar date of that day and cyclic counters that spread work over
// days and months. It advances with the game time of each frame, fires the
// noon, new-day, new-month and new-year events through the application
// object, and is saved whole (the 88 bytes below) into every saved game.
#pragma once

#include <cstdint>

class File;

class GameClock
{
public:
    static constexpr int32_t record_size = 88;

    // The saved record, in file order.
    int32_t first_day = 0;
    int32_t first_year = 0;
    int32_t day = 0;       // day number
    float minute = 0.0f;   // minute of the day, 0 to below the day length
    int32_t month_day = 0; // counted up to 30 at most: the 31st keeps 30
    int32_t month = 0;
    int32_t year = 0;
    float day_start = 0.0f; // the minute a new day starts at
    float day_length = 0.0f;
    int32_t noon_flag = 0;    // 1 in the frame in which noon was passed
    int32_t new_day_flag = 0; // 1 in the frame in which the day rolled over
    int32_t day_mod30 = 0;
    int32_t month_mod30 = 0;
    int32_t year_mod30 = 0;
    int32_t year_mod10 = 0;
    int32_t month_mod6 = 0;
    int32_t month_mod12 = 0;
    int32_t real_stamp = 0; // calendar seconds
    int32_t play_time = 0;  // seconds
    int32_t weekday = 0;    // day number modulo 7
    int32_t year_day = 0;
    int32_t years_passed = 0;

    void init(int32_t year, int32_t month, int32_t day, float minute, int32_t first_day,
              float day_start, float day_length);
    // Advances by the frame's game time; nothing while the world is stopped.
    void tick();
    // Rolls the day over and fires the day, month and year events.
    void new_day();
    void on_noon();
    // Minutes from the given minute of the day to now, across the day's end.
    float minutes_since(float from) const;

    // The 88-byte record; 1 on success. A record whose day of the month,
    // month, minute or day length is out of range is refused and the clock
    // stays as it was.
    int load(File& file);
    int save(File& file);

    // 1-based number of the first special date matching today, 0 for none.
    int32_t find_special_date() const;

    // True when the record's calendar fields are in range.
    bool record_valid() const;
};
static_assert(sizeof(GameClock) == GameClock::record_size, "the clock is saved whole");

extern GameClock game_clock;

// The special dates "SDATE": 0 in a number matches any value.
#pragma pack(push, 1)
struct SDate
{
    char name[33];
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t weekday;
    uint16_t number; // 1-based record number
};
#pragma pack(pop)
static_assert(sizeof(SDate) == 51, "one special date");

class SDateRes
{
public:
    SDateRes() = default;
    ~SDateRes() { free(); }
    SDateRes(const SDateRes&) = delete;
    SDateRes& operator=(const SDateRes&) = delete;

    // Reads the open set's "SDATE" table once; a second call does nothing.
    void load();
    void free();

    int32_t count = 0;
    SDate* entries = nullptr;
    uint8_t loaded = 0;
};

extern SDateRes sdate_res;
