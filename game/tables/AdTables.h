// The definition tables of this folder: "adclass", "adtype", "admedia".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

using AdClassRecord = PlainRecord<68>;
class AdClassRes final : public RecordTable<AdClassRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "adclass"; }
    void parse_row(const char*, AdClassRecord&) override {}
};

using AdTypeRecord = PlainRecord<37>;
class AdTypeRes final : public RecordTable<AdTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "adtype"; }
    void parse_row(const char*, AdTypeRecord&) override {}
};

using AdMediaRecord = PlainRecord<35>;
class AdMediaRes : public RecordTable<AdMediaRecord, ObjectResSet>
{
public:
    AdClassRes* ad_class = nullptr;
    AdTypeRes* ad_type = nullptr;
    const char* table_name() override { return "admedia"; }
    void open() override;
    void unload() override;
    ~AdMediaRes() override;
    void parse_row(const char*, AdMediaRecord&) override {}
};

// The main tables.
extern AdMediaRes ad_media_res;
