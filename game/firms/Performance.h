// Performances on stages: the performance groups ("perfG") with their kinds
// ("perfGTyp"), props ("perfGItm") and performers ("perfGUni"); a booked
// performance with its times, cost and performers; the list that steps
// them and picks the one whose music plays.
#pragma once

#include "ilib/PtrArray.h"
#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Dynarr;
class File;
class Firm;
class ItemStage;
class Unit;

#pragma pack(push, 1)
// A performance group kind.
struct PerfGTypeRecord
{
    RecordHeader head; // 0: the code
    char name[33];     // 35: in the display code page
};
static_assert(sizeof(PerfGTypeRecord) == 68, "performance kind records are 68 bytes");

// A prop of a group, placed relative to the stage.
struct PerfGItemRecord
{
    RecordHeader head;     // 0: the code
    uint32_t group_slot;   // 35: the group code while parsed; 0 in caches
    uint32_t item_slot;    // 39: the item name while parsed
    uint16_t item;         // 43: "item" record, 0 none
    int16_t a;             // 45: first horizontal offset
    int16_t b;             // 47: second horizontal offset
    int16_t h;             // 49: height offset
    float facing;          // 51: relative to the stage, radians
    uint8_t shown_idle;    // 55
    uint8_t shown_running; // 56

    void clear_slots() { group_slot = item_slot = 0; }
};
static_assert(sizeof(PerfGItemRecord) == 57, "performance prop records are 57 bytes");
static_assert(offsetof(PerfGItemRecord, item) == 43 && offsetof(PerfGItemRecord, facing) == 51);

// A performer of a group and the prop it uses.
struct PerfGUnitRecord
{
    RecordHeader head;   // 0: no name
    uint32_t group_slot; // 35
    uint32_t unit_slot;  // 39
    uint16_t unit_type;  // 43: "unit" record, 0 no performer
    uint8_t unused[4];   // 45
    int16_t a;           // 49
    int16_t b;           // 51
    int16_t h;           // 53
    float facing;        // 55
    uint32_t prop_slot;  // 59
    uint16_t prop;       // 63: "perfGItm" record, 0 none

    void clear_slots() { group_slot = unit_slot = prop_slot = 0; }
};
static_assert(sizeof(PerfGUnitRecord) == 65, "performer records are 65 bytes");
static_assert(offsetof(PerfGUnitRecord, a) == 49 && offsetof(PerfGUnitRecord, prop) == 63);

// A performance group.
struct PerfGRecord
{
    static constexpr int32_t max_entries = 10;

    RecordHeader head;       // 0: the code
    uint16_t kind;           // 35: "perfGTyp" record
    uint32_t kind_slot;      // 37
    char name[33];           // 41: in the display code page
    float cost_per_hour;     // 74
    float quality;           // 78
    uint32_t stage_slot;     // 82
    uint16_t stage_type;     // 86: "itemtype" record
    uint8_t unused[2];       // 88
    uint32_t music_slot;     // 90
    int16_t music;           // 94: sound row, 0 or less none
    int32_t performers[10];  // 96: "perfGUni" records
    int32_t performer_count; // 136
    int32_t props[10];       // 140: "perfGItm" records
    int32_t prop_count;      // 180

    void clear_slots() { kind_slot = stage_slot = music_slot = 0; }
    // The performer or prop row of entry n (1-based); none out of range.
    const PerfGUnitRecord* unit_row(int32_t n) const;
    const PerfGItemRecord* item_row(int32_t n) const;
    // Whether the group plays on a stage of that item type: a larger stage
    // also hosts the groups of the smaller ones.
    bool fits_stage(int32_t type) const;
    bool accepts(int32_t) const { return true; }
};
static_assert(sizeof(PerfGRecord) == 184, "performance group records are 184 bytes");
static_assert(offsetof(PerfGRecord, cost_per_hour) == 74 && offsetof(PerfGRecord, music) == 94);
static_assert(offsetof(PerfGRecord, performers) == 96 && offsetof(PerfGRecord, props) == 140);
static_assert(offsetof(PerfGRecord, prop_count) == 180);
#pragma pack(pop)

// Rows: 0 the code, 8 the name.
class PerfGTypeRes final : public RecordTable<PerfGTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "perfGTyp"; }
    void parse_row(const char* row, PerfGTypeRecord& r) override;
};

// Rows: 0 the code, 16 the group code, 24 the item, 44, 47 and 50 the
// offsets, 53 the facing letter, 54 and 55 'Y' where shown idle or running.
class PerfGItemRes final : public RecordTable<PerfGItemRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "perfGItm"; }
    bool cache_usable() override;
    void parse_row(const char* row, PerfGItemRecord& r) override;
    void link_row2(PerfGItemRecord& r) override;
    bool io_row(File& file, PerfGItemRecord& r, bool writing) override;
};

// Rows: 0 the group code, 8 the unit, 68, 71 and 74 the offsets, 77 the
// facing letter, 78 the prop code.
class PerfGUnitRes final : public RecordTable<PerfGUnitRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "perfGUni"; }
    bool cache_usable() override;
    void parse_row(const char* row, PerfGUnitRecord& r) override;
    void link_row2(PerfGUnitRecord& r) override;
    bool io_row(File& file, PerfGUnitRecord& r, bool writing) override;
};

// Rows: 0 the kind code, 8 the code, 16 the name, 48 cost per hour, 56
// quality, 59 the stage item type, 115 the music. Owns the three sub-tables;
// their rows join the groups whose code they name.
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
    bool cache_usable() override;
    void parse_row(const char* row, PerfGRecord& r) override;
    void link_row2(PerfGRecord& r) override;
    bool io_row(File& file, PerfGRecord& r, bool writing) override;
    // Appends a prop or performer row to the group's entries; false when
    // the group already holds ten, the row then left out.
    static bool add_entry(PerfGRecord& group, bool prop, int32_t row);
};

extern PerfGRes perf_g_res;
const PerfGRecord* perf_g_row(int32_t group);

// The facing letters: 'N', 'E', 'S', 'W' through the 8-bit angle; 0 else.
float perf_facing(char letter);

class PerformanceG
{
public:
    static constexpr uint8_t flag_running = 0x1;
    static constexpr uint8_t flag_performers = 0x2;
    static constexpr int32_t performer_grow = 30;
    static constexpr float music_range_sq = 1000000.0f;

    int32_t number = 0;
    int32_t group = 0; // "perfG" record
    int32_t firm_number = 0;
    int32_t stage = 0; // item number, 0 none
    float cost_per_hour = 0.0f;
    float quality = 0.0f;
    uint8_t flags = 0;
    float start = 0.0f; // minutes of the day
    float end = 0.0f;
    float last_charge = 0.0f;
    float accrued_cost = 0.0f;
    int32_t music_channel = 0;
    std::unique_ptr<Dynarr> performers; // unit numbers (int32)

    PerformanceG();
    ~PerformanceG();
    void init(int32_t group_row, int32_t firm);
    // -1 keeps a value; the window stays within 9:00 and 24:00.
    void set_times(float new_start, float new_end);
    bool is_running() const;
    int32_t grade() const;
    void set_stage_item(int32_t item_number);
    void release_stage();
    void stop();
    int32_t performer_count() const;
    int32_t performer_number(int32_t n) const;
    Unit* get_performer(int32_t n) const;
    void frame_step();
    void start_music();
    void stop_music();
    bool has_music() const;
    bool music_playing() const;
    Firm* firm() const;
    ItemStage* stage_item() const;
    // The saved record (Performance_save.cpp); 1 on success, a refused
    // record leaves the performance as it was.
    int save(File& file) const;
    int load(File& file);

private:
    void refresh_flags();
    void book_cost();
    void create_performers();
    void remove_performer(int32_t n);
    void remove_performers();
    void show_state(bool running);
};

class PerformanceGList
{
public:
    int32_t music_performance = 0;

    PerformanceGList();
    PerformanceG* get(int32_t n) const { return list_.get_as<PerformanceG>(n); }
    int32_t count() const { return list_.count(); }
    void init() {}
    int32_t add_new(int32_t group, int32_t firm);
    void remove(int32_t n);
    void clear();
    int32_t find(int32_t group) const;
    void frame_step();
    // The performances' section of a saved game; 1 on success.
    int save(File& file) const;
    int load(File& file);

private:
    PtrArray list_;
};

extern PerformanceGList performance_list;
