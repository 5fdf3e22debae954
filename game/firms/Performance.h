// Booked performances on stages, as the stage item uses them: the
// performance kinds ("perfG") with their prop rows ("perfGItm") and
// performer places, and the list of performances with their times and
// performers. The firms subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class File;
class Unit;

// A prop of a performance kind, placed relative to the stage.
struct PerfGItemRow
{
    uint16_t number = 0;  // the row's record number
    int16_t item_def = 0; // 0 none
    int16_t dx = 0;       // world units
    int16_t dy = 0;
    int16_t dz = 0;
    float direction = 0.0f; // radians
    uint8_t shown_idle = 0;
    uint8_t shown_running = 0;
};

// A performer's place, relative to the stage as a prop row.
struct PerfGUnitRow
{
    uint16_t number = 0;
    int16_t dx = 0;
    int16_t dy = 0;
    int16_t dz = 0;
    float direction = 0.0f;
};

// A performance kind.
struct PerfGRow
{
    int32_t code = 0; // the item type id of the stages it plays on
    std::vector<PerfGItemRow> items;
    std::vector<PerfGUnitRow> performers;

    int32_t item_count() const { return static_cast<int32_t>(items.size()); }
    // Prop row n (1-based); none out of range.
    const PerfGItemRow* item_row(int32_t n) const;
    bool accepts(int32_t) const { return true; }
    // The code is the type id; 365 also takes 364, 366 takes 364 to 366.
    bool matches_class(int32_t type_id) const;
};

// The performance kinds, row k at k - 1.
extern std::vector<PerfGRow> perf_g_rows;
const PerfGRow* perf_g_row(int32_t k);

class PerformanceG
{
public:
    int32_t number = 0;
    int32_t kind = 0; // row of perf_g_rows
    int32_t stage_item = 0;
    int32_t start_minute = 0; // of the day
    int32_t end_minute = 0;
    int32_t firm = 0; // 0: bound to none
    uint8_t stopped = 0;
    int32_t grade = 0;               // how well it went, 0..100
    std::vector<int32_t> performers; // unit numbers

    void set_stage_item(int32_t item_number) { stage_item = item_number; }
    // Between its start and end minute, its firm open when it has one, and not stopped.
    bool is_running() const;
    void stop_if_running();
    // The unit of performer n (1-based); none when it names none.
    Unit* get_performer(int32_t n) const;
    // The saved record (Performance_save.cpp); 1 on success, a refused
    // record leaves the performance as it was.
    int save(File& file) const;
    int load(File& file);
};

class PerformanceGList
{
public:
    PerformanceGList();
    PerformanceG* get(int32_t n) const { return list_.get_as<PerformanceG>(n); }
    int32_t add_new() { return list_.add_new(); }
    void remove(int32_t n) { list_.remove(n); }
    void free() { list_.free(); }
    // Nothing at game init; the frame's start and stop of the performances
    // by their times, which the performances fill.
    void init() {}
    void frame_step() {}
    // The performances' section of a saved game; 1 on success.
    int save(File& file) const;
    int load(File& file);

private:
    PtrArray list_;
};

extern PerformanceGList performance_list;
