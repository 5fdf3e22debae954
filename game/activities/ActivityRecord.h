// A staying guest's activity record: the activity code it is doing, with
// its start and its outcome, and the history of the codes it spent its
// stay on. Saved whole (48 bytes), then, when the record has a history,
// days x 720 bytes of it. The record's own choice of the next code comes
// with the activities; until then a record keeps the code it is given and
// never moves on by itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class File;

#pragma pack(push, 1)
struct ActivityRecordFields
{
    int32_t unit;               // 0: the guest unit, 0 none
    int32_t code;               // 4: the current activity code, 0 none
    uint8_t keep_full_duration; // 8: 1 when the code found no target
    int32_t start_day;          // 9
    float start_minute;         // 13
    int32_t end_day;            // 17
    float end_minute;           // 21
    int32_t hours;              // 25
    int32_t row_value;          // 29
    uint8_t result;             // 33: 0 running, 1 done, 2 failed
    int32_t pending_code;       // 34
    uint32_t history_slot;      // 38: 1 when a history follows
    int32_t history_count;      // 42
    int16_t days;               // 46
};
#pragma pack(pop)
static_assert(sizeof(ActivityRecordFields) == 48, "activity records are 48 bytes");
static_assert(offsetof(ActivityRecordFields, keep_full_duration) == 8 &&
              offsetof(ActivityRecordFields, result) == 33 &&
              offsetof(ActivityRecordFields, history_slot) == 38 &&
              offsetof(ActivityRecordFields, days) == 46);

class ActivityRecord : public ActivityRecordFields
{
public:
    static constexpr int32_t day_bytes = 720; // 24 entries of 30 bytes

    std::vector<uint8_t> history;

    ActivityRecord() { clear(); }

    void clear();
    // Bound to the unit with a fresh history of that many days.
    void init(int32_t unit_number, int16_t day_count);
    // Another code begins, its outcome open.
    void set(int32_t activity_code);
    // 1 when the current code had ended and a next one was set.
    int32_t is_over() { return 0; }
    void destroy() { history.clear(); }
    // The next code drawn for the record's customer; none yet.
    int32_t choose_activity(int32_t, int32_t, int32_t) { return 0; }

    int save(File& file) const;
    // A refused read (a day count the file cannot hold) leaves it as it was.
    int load(File& file);
};

// The task kind that carries out an activity code; 0 for codes without one.
int32_t activity_target_kind(int32_t activity_code);

class Unit;

// The routines of the task kinds 1..79, entry n for kind n.
struct GuestActivityEntry
{
    int32_t task;
    void (*process)(Unit&);
    int32_t (*finish)(Unit&, int32_t);
    void (*hook)(Unit&);
};
// Entry of kind k; none outside 1..79 and for the empty kind 9.
const GuestActivityEntry* guest_activity_entry(int32_t kind);
