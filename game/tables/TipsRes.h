// The definition tables of this folder: "tipstype", "tips".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

using TipsTypeRecord = PlainRecord<79>;
class TipsTypeRes final : public RecordTable<TipsTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "tipstype"; }
    void parse_row(const char*, TipsTypeRecord&) override {}
};

using TipsRecord = PlainRecord<311>;
class TipsRes : public RecordTable<TipsRecord, ObjectResSet>
{
public:
    TipsTypeRes* tips_type = nullptr;
    const char* table_name() override { return "tips"; }
    void open() override;
    void unload() override;
    ~TipsRes() override;
    void parse_row(const char*, TipsRecord&) override {}
};

// The main tables.
extern TipsRes tips_res;
