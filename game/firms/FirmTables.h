// The definition tables of this folder: "packclas", "perfGTyp", "perfGItm", "perfGUni", "country",
// "firmname", "service", "opinion", "opinionN", "Sopinion", "packitem", "perfG". Records are read
// in place. A parser that reads nothing yet leaves its records blank: their fields come with the
// code that uses them.
#pragma once

#include "tables/RecordTable.h"

using PackClassRecord = PlainRecord<68>;
class PackClassRes final : public RecordTable<PackClassRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "packclas"; }
    void parse_row(const char*, PackClassRecord&) override {}
};

using PerfGTypeRecord = PlainRecord<68>;
class PerfGTypeRes final : public RecordTable<PerfGTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "perfGTyp"; }
    void parse_row(const char*, PerfGTypeRecord&) override {}
};

using PerfGItemRecord = PlainRecord<57>;
class PerfGItemRes final : public RecordTable<PerfGItemRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "perfGItm"; }
    void parse_row(const char*, PerfGItemRecord&) override {}
};

using PerfGUnitRecord = PlainRecord<65>;
class PerfGUnitRes final : public RecordTable<PerfGUnitRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "perfGUni"; }
    void parse_row(const char*, PerfGUnitRecord&) override {}
};

using CountryRecord = PlainRecord<98>;
class CountryRes final : public RecordTable<CountryRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "country"; }
    void parse_row(const char*, CountryRecord&) override {}
};

using FirmNameRecord = PlainRecord<70>;
class FirmNameRes final : public RecordTable<FirmNameRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "firmname"; }
    void parse_row(const char*, FirmNameRecord&) override {}
};

using ServiceRecord = PlainRecord<182>;
class ServiceRes final : public RecordTable<ServiceRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "service"; }
    void parse_row(const char*, ServiceRecord&) override {}
};

using OpinionRecord = PlainRecord<127>;
class OpinionRes final : public RecordTable<OpinionRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "opinion"; }
    void parse_row(const char*, OpinionRecord&) override {}
};

using OpinionNRecord = PlainRecord<120>;
class OpinionNRes final : public RecordTable<OpinionNRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "opinionN"; }
    void parse_row(const char*, OpinionNRecord&) override {}
};

using SOpinionRecord = PlainRecord<177>;
class SOpinionRes final : public RecordTable<SOpinionRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "Sopinion"; }
    void parse_row(const char*, SOpinionRecord&) override {}
};

using PackItemRecord = PlainRecord<49>;
class PackItemRes : public RecordTable<PackItemRecord, ObjectResSet>
{
public:
    PackClassRes* pack_class = nullptr;
    const char* table_name() override { return "packitem"; }
    void open() override;
    void unload() override;
    ~PackItemRes() override;
    void parse_row(const char*, PackItemRecord&) override {}
};

using PerfGRecord = PlainRecord<184>;
class PerfGRes : public RecordTable<PerfGRecord, ObjectResSet>
{
public:
    PerfGTypeRes* perf_g_type = nullptr;
    PerfGItemRes* perf_g_item = nullptr;
    PerfGUnitRes* perf_g_unit = nullptr;
    const char* table_name() override { return "perfG"; }
    void open() override;
    void unload() override;
    ~PerfGRes() override;
    void parse_row(const char*, PerfGRecord&) override {}
};

// The main tables.
extern CountryRes country_res;
extern FirmNameRes firm_name_res;
extern ServiceRes service_res;
extern OpinionRes opinion_res;
extern OpinionNRes opinion_n_res;
extern SOpinionRes s_opinion_res;
extern PackItemRes pack_item_res;
extern PerfGRes perf_g_res;
