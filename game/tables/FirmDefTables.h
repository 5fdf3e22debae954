// The definition tables of this folder: "firmtype", "firmbitmap", "firm".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

class Filetxt;
class Filemem;

using FirmTypeRecord = PlainRecord<166>;
class FirmTypeRes final : public RecordTable<FirmTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "firmtype"; }
    void parse_row(const char*, FirmTypeRecord&) override {}
};

using FirmBitmapRecord = PlainArchiveRecord<53>;
class FirmBitmapRes final : public ArchiveRecordTable<FirmBitmapRecord>
{
public:
    const char* table_name() override { return "firmbitmap"; }
    const char* folder() override { return "FIRM\\"; }
    const char* member_ext() override { return ".FIR"; }
    void parse_row(Filemem&, FirmBitmapRecord&) override {}
};

using FirmRecord = PlainRecord<135>;
class FirmRes : public RecordTable<FirmRecord, ObjectResText>
{
public:
    FirmTypeRes* firm_type = nullptr;
    FirmBitmapRes* firm_bitmap = nullptr;
    const char* table_name() override { return "firm"; }
    const char* folder() override { return "FIRM\\"; }
    void open() override;
    void unload() override;
    ~FirmRes() override;
    void parse_row(Filetxt&, FirmRecord&) override {}
};

// The main tables.
extern FirmRes firm_res;
