// The definition tables of this folder: "weather", "town", "itembitmap", "pathbitmap", "land",
// "landgrid". Records are read in place. A parser that reads nothing yet leaves its records blank:
// their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

#include <cstddef>

class Filetxt;
class Filemem;

#pragma pack(push, 1)
// A weather and climate row: the season word of each month.
struct WeatherRecord
{
    RecordHeader head;  // 0
    int16_t season[12]; // 35: months 1..12; below 15 winter, from 15 on summer
};
#pragma pack(pop)
static_assert(sizeof(WeatherRecord) == 59, "weather records are 59 bytes");

class WeatherRes final : public RecordTable<WeatherRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "weather"; }
    void parse_row(const char*, WeatherRecord&) override {}
};

#pragma pack(push, 1)
// A town: its names and the test mark the main menu reads; the rest of the
// record belongs to the town subsystem. The fixed-width fields may fill up
// without a terminator: readers take at most their width.
struct TownRecord
{
    RecordHeader head;        // 0: name, the key of look-ups and of the weather row
    char display_name[21];    // 35: the name shown to the player
    char world_name[17];      // 56: the town's world map; "test" marks a test town
    uint8_t fields[149 - 73]; // 73: economy, customer flow, globe, camera, weather
};
#pragma pack(pop)
static_assert(sizeof(TownRecord) == 149, "town records are 149 bytes");
static_assert(offsetof(TownRecord, display_name) == 35);
static_assert(offsetof(TownRecord, world_name) == 56);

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
