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

using ActivityRecord = PlainRecord<127>;
class ActivityRes : public RecordTable<ActivityRecord, ObjectResSet>
{
public:
    ActiTimeRes* acti_time = nullptr;
    ActiAgeRes* acti_age = nullptr;
    const char* table_name() override { return "activity"; }
    void open() override;
    void unload() override;
    ~ActivityRes() override;
    void parse_row(const char*, ActivityRecord&) override {}
};

// The main tables.
extern ActivityRes activity_res;
