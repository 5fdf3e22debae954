// The definition tables of this folder: "actitime", "actiage", "activity".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

using ActiTimeRecord = PlainRecord<83>;
class ActiTimeRes final : public RecordTable<ActiTimeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "actitime"; }
    void parse_row(const char*, ActiTimeRecord&) override {}
};

using ActiAgeRecord = PlainRecord<49>;
class ActiAgeRes final : public RecordTable<ActiAgeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "actiage"; }
    void parse_row(const char*, ActiAgeRecord&) override {}
};

using ActivityRow = PlainRecord<127>;
class ActivityRes : public RecordTable<ActivityRow, ObjectResSet>
{
public:
    ActiTimeRes* acti_time = nullptr;
    ActiAgeRes* acti_age = nullptr;
    const char* table_name() override { return "activity"; }
    void open() override;
    void unload() override;
    ~ActivityRes() override;
    void parse_row(const char*, ActivityRow&) override {}
};

// The main tables.
extern ActivityRes activity_res;

// The room kind an activity takes place in; 0 for the others.
inline int32_t activity_room_kind(int32_t activity)
{
    switch (activity) {
    case 30:
    case 41:
        return 6;
    case 35:
        return 2;
    case 37:
        return 4;
    case 38:
        return 9;
    case 42:
        return 5;
    case 43:
        return 26;
    case 44:
        return 24;
    case 48:
        return 10;
    case 49:
        return 7;
    case 50:
        return 11;
    case 51:
        return 12;
    case 52:
        return 13;
    case 53:
        return 14;
    case 54:
        return 8;
    case 57:
        return 32;
    case 58:
        return 3;
    default:
        return 0;
    }
}
