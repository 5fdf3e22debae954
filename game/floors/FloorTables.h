// The definition tables of this folder: "floorbitmap", "floor".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

class Filetxt;
class Filemem;

using FloorBitmapRecord = PlainArchiveRecord<43>;
class FloorBitmapRes final : public ArchiveRecordTable<FloorBitmapRecord>
{
public:
    const char* table_name() override { return "floorbitmap"; }
    const char* folder() override { return "FLOOR\\"; }
    const char* member_ext() override { return ".FLR"; }
    void parse_row(Filemem&, FloorBitmapRecord&) override {}
};

using FloorRecord = PlainRecord<179>;
class FloorRes : public RecordTable<FloorRecord, ObjectResText>
{
public:
    FloorBitmapRes* floor_bitmap = nullptr;
    const char* table_name() override { return "floor"; }
    const char* folder() override { return "FLOOR\\"; }
    void open() override;
    void unload() override;
    ~FloorRes() override;
    void parse_row(Filetxt&, FloorRecord&) override {}
    // The ".FLR" members of a user data pack into "floorbitmap", indexed after.
    void load_user_archive(const char* path);
};

// The main tables.
extern FloorRes floor_res;
