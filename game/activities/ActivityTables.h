// The definition tables of the activity codes 1..58: "activity" (names,
// hours, purposes), "actitime" (a weight per hour of the day) and
// "actiage" (a weight per age band); row n of each belongs to code n. The
// room kind and the script of a code are fixed maps beside them.
#pragma once

#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ActivityRow
{
    RecordHeader head;     // 0: number and code name
    char display_name[33]; // 35: shown in the detail windows and lists
    char favourite[33];    // 68: favourite-list label
    uint8_t hours;         // 101: duration in hours
    uint8_t listed;        // 102: 1 among the favourite activities
    int32_t row_value;     // 103: a signed byte widened, carried along
    int16_t purposes[5];   // 107: purpose codes
    int16_t any;           // 117: -1 for "ANY", else 0
    int16_t unused1;       // 119
    int16_t unused2;       // 121
    uint16_t time_row;     // 123: its "actitime" row
    uint16_t age_row;      // 125: its "actiage" row
};

struct ActiTimeRow
{
    RecordHeader head;
    int16_t weights[24]; // 35: one per hour 0..23
};

struct ActiAgeRow
{
    RecordHeader head;
    int16_t weights[7]; // 35: one per age band 0..6
};
#pragma pack(pop)
static_assert(sizeof(ActivityRow) == 127, "activity records are 127 bytes");
static_assert(offsetof(ActivityRow, display_name) == 35 && offsetof(ActivityRow, hours) == 101 &&
              offsetof(ActivityRow, row_value) == 103 && offsetof(ActivityRow, purposes) == 107 &&
              offsetof(ActivityRow, any) == 117 && offsetof(ActivityRow, time_row) == 123 &&
              offsetof(ActivityRow, age_row) == 125);
static_assert(sizeof(ActiTimeRow) == 83, "actitime records are 83 bytes");
static_assert(sizeof(ActiAgeRow) == 49, "actiage records are 49 bytes");

class ActiTimeRes final : public RecordTable<ActiTimeRow, ObjectResSet>
{
public:
    const char* table_name() override { return "actitime"; }
    void parse_row(const char* row, ActiTimeRow& r) override;
};

class ActiAgeRes final : public RecordTable<ActiAgeRow, ObjectResSet>
{
public:
    const char* table_name() override { return "actiage"; }
    void parse_row(const char* row, ActiAgeRow& r) override;
};

class ActivityRes : public RecordTable<ActivityRow, ObjectResSet>
{
public:
    static constexpr int32_t codes = 58;
    static constexpr int32_t bands = 7;

    ActiTimeRes* acti_time = nullptr;
    ActiAgeRes* acti_age = nullptr;

    const char* table_name() override { return "activity"; }
    void open() override;
    void unload() override;
    ~ActivityRes() override;
    void parse_row(const char* row, ActivityRow& r) override;
    void link_row2(ActivityRow& r) override;

    // The weights of a code; 0 for a code without rows or a link outside
    // the sub-table, for an hour outside 0..23 or a band outside 0..6.
    int32_t time_weight(int32_t code, int32_t hour) const;
    int32_t age_weight(int32_t code, int32_t band) const;
};

extern ActivityRes activity_res;

// The purpose code of a purpose word (case ignored, trailing blanks
// removed); 0 for any other word.
int32_t activity_purpose_code(const char* word);
// The age band 0..6 of an age in years; below 0 counts as 0, above 80 as 6.
int32_t activity_age_band(int32_t age);
// The room kind where a code takes place; 0 for the others.
int32_t activity_room_kind(int32_t code);
// The activity number of the script that carries out a code; 0 for none.
int32_t activity_script_for_code(int32_t code);
