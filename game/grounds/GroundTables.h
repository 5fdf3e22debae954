// The definition tables of this folder: "weather", "town", "itembitmap", "pathbitmap", "land",
// "landgrid". Records are read in place. A parser that reads nothing yet leaves its records blank:
// their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

class Filetxt;
class Filemem;

using WeatherRecord = PlainRecord<59>;
class WeatherRes final : public RecordTable<WeatherRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "weather"; }
    void parse_row(const char*, WeatherRecord&) override {}
};

using TownRecord = PlainRecord<149>;
class TownRes : public RecordTable<TownRecord, ObjectResSet>
{
public:
    WeatherRes* weather = nullptr;
    const char* table_name() override { return "town"; }
    void open() override;
    void unload() override;
    ~TownRes() override;
    void parse_row(const char*, TownRecord&) override {}
};

using ItemBitmapRecord = PlainArchiveRecord<51>;
class ItemBitmapRes final : public ArchiveRecordTable<ItemBitmapRecord>
{
public:
    const char* table_name() override { return "itembitmap"; }
    const char* folder() override { return "ITEM\\"; }
    const char* member_ext() override { return ".BMP"; }
    void parse_row(Filemem&, ItemBitmapRecord&) override {}
};

using PathBitmapRecord = PlainArchiveRecord<51>;
class PathBitmapRes final : public ArchiveRecordTable<PathBitmapRecord>
{
public:
    const char* table_name() override { return "pathbitmap"; }
    const char* folder() override { return "ITEM\\"; }
    const char* member_ext() override { return ".BMP"; }
    void parse_row(Filemem&, PathBitmapRecord&) override {}
};

using LandRecord = PlainRecord<55>;
class LandRes final : public RecordTable<LandRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "land"; }
    void parse_row(const char*, LandRecord&) override {}
};

using LandGridRecord = PlainRecord<43>;
class LandGridRes final : public RecordTable<LandGridRecord, ObjectResText>
{
public:
    const char* table_name() override { return "landgrid"; }
    const char* folder() override { return "LAND\\"; }
    void parse_row(Filetxt&, LandGridRecord&) override {}
};

// The main tables.
extern TownRes town_res;
extern ItemBitmapRes item_bitmap_res;
extern PathBitmapRes path_bitmap_res;
extern LandRes land_res;
extern LandGridRes land_grid_res;
