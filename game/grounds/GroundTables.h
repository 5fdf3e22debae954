// The definition tables of this folder: "weather", "town", "land", "landgrid". Records are read in
// place. A parser that reads nothing yet leaves its records blank: their fields come with the code
// that uses them. Texts kept beside a record (a reference slot of its image) are held by the table
// by record number.
#pragma once

#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class File;
class Filetxt;
class Filemem;

#pragma pack(push, 1)
// A town's weather: a value per month; the clothes dress for winter below 15.
struct WeatherRecord
{
    RecordHeader head;  // 0: the town's name
    int16_t season[12]; // 35: months 1..12
};
#pragma pack(pop)
static_assert(sizeof(WeatherRecord) == 59, "weather records are 59 bytes");

// Rows: the name in columns 0-19, then twelve values of three columns.
class WeatherRes final : public RecordTable<WeatherRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "weather"; }
    void parse_row(const char* row, WeatherRecord& r) override;
};

#pragma pack(push, 1)
// A town the game knows: its names and world map, its country, the base
// figures of its economy and customer flow, its place on the globe and the
// camera that opens it. The fixed-width texts may fill up without a
// terminator: readers take at most their width.
struct TownRecord
{
    RecordHeader head;        // 0: the key of look-ups and of the weather row
    char display_name[21];    // 35
    char world_name[17];      // 56: "test" marks a test town
    uint32_t country_slot;    // 73: the country code while parsed; 0 in caches
    int16_t country;          // 77: its record, 0 when the code names none
    float population;         // 79
    int32_t income;           // 83: per head
    int32_t upper_share;      // 87: percent
    float visitor_volume;     // 91: size of the customer flow
    uint8_t local_share;      // 95: percent of customers from the own country
    uint8_t reason1_share;    // 96: percent of those above 21 on business
    int16_t longitude;        // 97: degrees; distances wrap at 360
    int16_t latitude;         // 99
    int16_t reason_shares[6]; // 101: weights of the reasons 1, 2, 3, 7, 8, 9
    int16_t extra_values[5];  // 113
    float camera_x;           // 123: the opening camera's look-at point
    float camera_y;           // 127
    float camera_z;           // 131
    float camera_angle_1;     // 135: radians
    float camera_angle_2;     // 139
    float camera_distance;    // 143
    int16_t weather;          // 147: the weather row of the same name; 0 none

    void clear_slots() { country_slot = 0; }
};
#pragma pack(pop)
static_assert(sizeof(TownRecord) == 149, "town records are 149 bytes");
static_assert(offsetof(TownRecord, display_name) == 35);
static_assert(offsetof(TownRecord, world_name) == 56);
static_assert(offsetof(TownRecord, country) == 77);
static_assert(offsetof(TownRecord, visitor_volume) == 91);
static_assert(offsetof(TownRecord, reason_shares) == 101);
static_assert(offsetof(TownRecord, camera_x) == 123);
static_assert(offsetof(TownRecord, camera_distance) == 143);
static_assert(offsetof(TownRecord, weather) == 147);

// 174-column rows (see parse_row); owns the weather table.
class TownRes : public RecordTable<TownRecord, ObjectResSet>
{
public:
    WeatherRes* weather = nullptr;
    const char* table_name() override { return "town"; }
    void open() override;
    void unload() override;
    ~TownRes() override;
    void before_load() override { country_codes_.clear(); }
    // Only with its weather table read from its own cache.
    bool cache_usable() override;
    // Columns: 0 name, 20 display name, 40 world, 56 country code,
    // 76 population (millions), 82 income, 87 upper share, 90 visitor volume
    // (millions), 96 local share, 98 reason 1 share, 100 longitude,
    // 104 latitude, 108/114/120 camera x, y, z, 126/131 angles in degrees,
    // 136 distance, 141 six reason shares and 159 five extra values of three.
    void parse_row(const char* row, TownRecord& r) override;
    void link_row2(TownRecord& r) override;
    bool io_row(File& file, TownRecord& r, bool writing) override;

    // Sum of the row's six reason shares; 0 for no row.
    int32_t demand_total(int32_t row) const;
    // Whether a town of that name may be played: not the main menu's
    // backdrop worlds and not the two reserved names.
    static bool playable_name(const char* name);
    bool is_playable(int32_t row) const;
    // The next or previous playable row from `start` (0 for none), with
    // wrap; start itself when the walk comes back to it; 0 when none.
    int32_t next_playable(int32_t start) const;
    int32_t prev_playable(int32_t start) const;

private:
    std::vector<const char*> country_codes_; // by record number, while parsed
};

#pragma pack(push, 1)
// A land place: its display name, its town, the sides that face a street and
// the price of a land cell.
struct LandRecord
{
    RecordHeader head;          // 0: the place's and the grid's name
    uint32_t display_name_slot; // 35: 0; the text follows the record in caches
    uint32_t town_name_slot;    // 39: 0; only the link step reads it
    int16_t town;               // 43: its town row; 0 none
    int16_t land_grid;          // 45: the grid of the same name; 0 none
    uint8_t street_0;           // 47: the last column borders a street
    uint8_t street_180;         // 48: the first column
    uint8_t street_90;          // 49: the last row
    uint8_t street_270;         // 50: the first row
    uint32_t price_per_cell;    // 51

    void clear_slots() { display_name_slot = town_name_slot = 0; }
    // The street flag of a firm direction in degrees; 0 for any other.
    uint8_t street(int32_t degrees) const;
};
#pragma pack(pop)
static_assert(sizeof(LandRecord) == 55, "land records are 55 bytes");
static_assert(offsetof(LandRecord, town) == 43);
static_assert(offsetof(LandRecord, street_0) == 47);
static_assert(offsetof(LandRecord, price_per_cell) == 51);

// 96-column rows: 0 name, 32 display name, 64 town name, 84..87 the street
// digits of 0, 180, 90 and 270 degrees, 88 the price of a cell.
class LandRes final : public RecordTable<LandRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "land"; }
    void before_load() override;
    void unload() override;
    void parse_row(const char* row, LandRecord& r) override;
    void link_row2(LandRecord& r) override;
    bool io_row(File& file, LandRecord& r, bool writing) override;
    // Row n's display name; "" for none.
    const char* display_name(int32_t n) const;

private:
    std::vector<const char*> display_names_; // by record number
    std::vector<const char*> town_names_;    // while parsed
};

#pragma pack(push, 1)
// A land's grid: its size in land cells and the plot number of each cell.
struct LandGridRecord
{
    static constexpr int32_t max_area = 255; // the area is one byte
    static constexpr int32_t max_group = 8;

    RecordHeader head;   // 0: its "Code"
    uint8_t width;       // 35
    uint8_t height;      // 36
    uint8_t area;        // 37: width x height
    uint8_t group_count; // 38: the plots
    uint32_t values;     // 39: kept by the table; 0 in caches
};
#pragma pack(pop)
static_assert(sizeof(LandGridRecord) == 43, "land grid records are 43 bytes");

// Members "Code <name> LandGridWidth <w> LandGridHeight <h>" and then the
// plot numbers, the top row (the highest j) first.
class LandGridRes final : public RecordTable<LandGridRecord, ObjectResText>
{
public:
    const char* table_name() override { return "landgrid"; }
    const char* folder() override { return "LAND\\"; }
    void before_load() override { values_.clear(); }
    void unload() override;
    void parse_row(Filetxt& text, LandGridRecord& r) override;
    bool io_row(File& file, LandGridRecord& r, bool writing) override;
    void release_row(LandGridRecord&) override {}

    // Record n's plot numbers, i + j x width; null for none.
    const uint8_t* values(int32_t n) const;
    // The plot number of cell (i, j) of record n; 0 outside.
    int32_t value_at(int32_t n, int32_t i, int32_t j) const;
    // The smallest rectangle of the group's cells, from (width, height, 0,
    // 0); the width.
    int32_t group_bounds(int32_t n, int32_t group, int32_t& i0, int32_t& j0, int32_t& i1,
                         int32_t& j1) const;

private:
    std::vector<uint8_t*> values_; // by record number
};

// The main tables.
extern TownRes town_res;
extern LandRes land_res;
extern LandGridRes land_grid_res;
