// The two colour tables: "dyecolor", the dyes the player gives to items
// (a code, a text and a red, green and blue value), and "lighttime", light
// programmes that divide the day into zones with a colour at each end of
// a zone; the colour at a minute is interpolated within its zone.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

class Filetxt;

#pragma pack(push, 1)
struct DyeColorRow
{
    RecordHeader head; // 0: name = the dye code
    uint32_t text;     // 35: kept by the table; 0 in caches
    uint8_t red;       // 39
    uint8_t green;     // 40
    uint8_t blue;      // 41
};
static_assert(sizeof(DyeColorRow) == 42, "dye records are 42 bytes");

struct LightTimeZone
{
    int16_t start;           // 0: minute of the day
    int16_t end;             // 2: below start: the zone wraps past midnight
    uint8_t start_colour[3]; // 4
    uint8_t end_colour[3];   // 7

    // Index of the first zone of the programme that holds the minute; -1
    // when none does.
    static int32_t find(int32_t record, int32_t minute);
    // The colour at the minute; false and 0, 0, 0 when no zone holds it.
    static bool colour_at(int32_t record, int32_t minute, uint8_t* r, uint8_t* g, uint8_t* b);
    bool holds(int32_t minute) const;
};
static_assert(sizeof(LightTimeZone) == 10, "light-time zones are 10 bytes");

struct LightTimeRow
{
    RecordHeader head;  // 0: name = the programme's code
    int16_t zone_count; // 35
    uint32_t zones;     // 37: kept by the table; 0 in caches
};
static_assert(sizeof(LightTimeRow) == 41, "light-time records are 41 bytes");
#pragma pack(pop)

class DyeColorRes final : public RecordTable<DyeColorRow, ObjectResSet>
{
public:
    const char* table_name() override { return "dyecolor"; }
    void before_load() override { texts_.clear(); }
    void unload() override;
    void parse_row(const char* row, DyeColorRow& r) override;
    bool io_row(File& file, DyeColorRow& r, bool writing) override;

    // The dye's text; null for none.
    const char* text(int32_t n) const;

private:
    std::vector<const char*> texts_; // by record number
};

class LightTimeRes final : public RecordTable<LightTimeRow, ObjectResText>
{
public:
    const char* table_name() override { return "lighttime"; }
    const char* folder() override { return "RESOURCE\\"; }
    void before_load() override { zones_.clear(); }
    void unload() override;
    void parse_row(Filetxt& text, LightTimeRow& r) override;
    bool io_row(File& file, LightTimeRow& r, bool writing) override;

    // Record n's zones (zone_count of them); null for none.
    const LightTimeZone* zones(int32_t n) const;

private:
    std::vector<LightTimeZone*> zones_; // by record number
};

// The main tables.
extern DyeColorRes dye_color_res;
extern LightTimeRes light_time_res;
