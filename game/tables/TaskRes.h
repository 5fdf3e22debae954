// The definition tables of this folder: "task".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

using TaskRecord = PlainRecord<252>;
class TaskRes final : public RecordTable<TaskRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "task"; }
    void parse_row(const char*, TaskRecord&) override {}
};

// The main tables.
extern TaskRes task_res;
