// What a unit is busy with: its current action and each of the up to five
// it suspended. The kind is an activity number 1..79, also the record of
// its "task" row; 0 means no action. A cleared action is all zero. The unit
// holds its actions in natural layout; saved they are 29 bytes each.
#pragma once

#include <cstddef>
#include <cstdint>

struct UnitAction
{
    static constexpr int32_t max_kind = 79;

    int32_t kind = 0;           // activity number, 0 = none
    int32_t target = 0;         // what the action is about, per activity
    int32_t step = 0;           // step of the activity script, 1 when started
    uint16_t tries = 0;         // failed tries or waited ticks in the step
    uint16_t start_minute = 0;  // minute of the day a timed part began
    uint8_t text_index = 0;     // which text the detail window shows
    uint32_t start_ms = 0;      // game time a timed part began; 0 not begun
    int32_t value = 0;          // given at the start, mostly minutes
    uint32_t wait_until_ms = 0; // game time the script waits for

    bool is_set() const { return kind != 0; }
};

#pragma pack(push, 1)
struct UnitActionRecord
{
    int32_t kind;           // 0
    int32_t target;         // 4
    int32_t step;           // 8
    uint16_t tries;         // 12
    uint16_t start_minute;  // 14
    uint8_t text_index;     // 16
    uint32_t start_ms;      // 17
    int32_t value;          // 21
    uint32_t wait_until_ms; // 25
};
#pragma pack(pop)
static_assert(sizeof(UnitActionRecord) == 29, "unit actions are 29 bytes");
static_assert(offsetof(UnitActionRecord, tries) == 12, "tries at 12");
static_assert(offsetof(UnitActionRecord, start_ms) == 17, "start at 17");
static_assert(offsetof(UnitActionRecord, wait_until_ms) == 25, "wait at 25");

inline void to_record(const UnitAction& a, UnitActionRecord& r)
{
    r.kind = a.kind;
    r.target = a.target;
    r.step = a.step;
    r.tries = a.tries;
    r.start_minute = a.start_minute;
    r.text_index = a.text_index;
    r.start_ms = a.start_ms;
    r.value = a.value;
    r.wait_until_ms = a.wait_until_ms;
}

inline void from_record(const UnitActionRecord& r, UnitAction& a)
{
    a.kind = r.kind;
    a.target = r.target;
    a.step = r.step;
    a.tries = r.tries;
    a.start_minute = r.start_minute;
    a.text_index = r.text_index;
    a.start_ms = r.start_ms;
    a.value = r.value;
    a.wait_until_ms = r.wait_until_ms;
}
