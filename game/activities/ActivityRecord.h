// A staying guest's activity record: the activity code it is doing, with
// its start and its outcome, and the history of the codes it spent its
// stay on. Saved whole (48 bytes), then the history, days x 24 entries of
// 30 bytes; a history that grew past its days is saved in as many whole
// days as it fills.
#pragma once

#include "activities/ActivityTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class File;
struct Customer;

#pragma pack(push, 1)
struct ActivityRecordFields
{
    int32_t unit;               // 0: the guest unit, 0 none
    int32_t code;               // 4: the current activity code, 0 none
    uint8_t keep_full_duration; // 8: 255 when set, 1 no place found, 0 placed
    int32_t start_day;          // 9
    float start_minute;         // 13
    int32_t end_day;            // 17: filled in the history entry
    float end_minute;           // 21
    int32_t hours;              // 25
    int32_t row_value;          // 29
    uint8_t result;             // 33: 0 running, 1 done, 2 failed
    int32_t pending_code;       // 34: requested for the guest, 0 none
    uint32_t history_slot;      // 38: 1 when a history follows
    int32_t history_count;      // 42
    int16_t days;               // 46
};

// Bytes 4..33 of the record when its code ended.
struct ActivityHistoryEntry
{
    int32_t code;
    uint8_t keep_full_duration;
    int32_t start_day;
    float start_minute;
    int32_t end_day;
    float end_minute;
    int32_t hours;
    int32_t row_value;
    uint8_t result;
};
#pragma pack(pop)
static_assert(sizeof(ActivityRecordFields) == 48, "activity records are 48 bytes");
static_assert(offsetof(ActivityRecordFields, keep_full_duration) == 8 &&
              offsetof(ActivityRecordFields, start_minute) == 13 &&
              offsetof(ActivityRecordFields, hours) == 25 &&
              offsetof(ActivityRecordFields, result) == 33 &&
              offsetof(ActivityRecordFields, pending_code) == 34 &&
              offsetof(ActivityRecordFields, history_slot) == 38 &&
              offsetof(ActivityRecordFields, history_count) == 42 &&
              offsetof(ActivityRecordFields, days) == 46);
static_assert(sizeof(ActivityHistoryEntry) == 30, "history entries are 30 bytes");

class ActivityRecord : public ActivityRecordFields
{
public:
    static constexpr int32_t day_entries = 24;
    static constexpr int32_t entry_bytes = 30;
    static constexpr int32_t day_bytes = day_entries * entry_bytes;
    static constexpr int32_t max_history = 10000;
    static constexpr int32_t min_logged_minutes = 15;

    // Entries 0..history_count-1 are in use; the rest are room for the days.
    std::vector<ActivityHistoryEntry> history;

    ActivityRecord() { clear(); }

    // All 48 bytes zero, no history.
    void clear();
    // Bound to the unit for the days; the entries logged so far stay.
    void init(int32_t unit_number, int16_t day_count);
    void free_history();
    void destroy() { free_history(); }
    // Ends the current code (logged when it ran 15 minutes or more) and
    // starts the given one.
    void set(ActivityCode c);
    // 1 when the current code had ended and a next one was set.
    int32_t is_over();
    // A weighted draw of the next code, 1..58. A record with a unit uses
    // the unit's customer, town and the hour now; one without uses the
    // customer of that index in the town's list and the given hour.
    ActivityCode choose_activity(int32_t town_number, int32_t customer_index, int32_t hour);
    // Whole minutes the current code has run.
    int32_t elapsed_minutes() const;
    const ActivityHistoryEntry* last_entry() const
    {
        return history_count > 0 ? &history[static_cast<size_t>(history_count - 1)] : nullptr;
    }

    // ActivityRecord_save.cpp. A refused load leaves the record as it was.
    int save(File& file) const;
    int load(File& file, int32_t unit_number);

private:
    void log_current();
};

// A code serves the customer's current purposes.
bool activity_serves_customer(const Customer& c, ActivityCode code);
