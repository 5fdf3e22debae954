// A unit's movement record: the point it walks to, the cells of its last
// search, its waits and its retry countdown (48 bytes of the unit record,
// saved raw), and the list of way points it follows, which the record's
// owner keeps beside it. The point list is made by the first reset, kept
// afterwards (each reset empties it) and deleted by destroy.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstddef>
#include <cstdint>

class File;
class Floor;
class PathPointList;
struct GridPathResult;

// Whole words at their natural places: the same in memory and in saves.
struct UnitPathRecord
{
    float target[3];         // 0: the world point walked to
    uint32_t points_slot;    // 12: 1 while the point list exists; a saved list follows
    int32_t current;         // 16: index of the point walked to next
    int16_t start_x;         // 20: cell of the last search's start, unclamped
    int16_t start_y;         // 22
    uint32_t search_word;    // 24: run time, cleared on load
    int16_t goal_x;          // 28: cell the last search aimed at
    int16_t goal_y;          // 30
    int32_t wait_ticks;      // 32: ticks to wait before walking on
    int32_t blocked_tries;   // 36: waits for the same blocked way
    int32_t retry_countdown; // 40: requests to refuse after a failed search
    uint8_t spare[4];        // 44
};
static_assert(sizeof(UnitPathRecord) == 48, "movement records are 48 bytes");
static_assert(offsetof(UnitPathRecord, points_slot) == 12, "point list at 12");
static_assert(offsetof(UnitPathRecord, search_word) == 24, "run-time word at 24");

class UnitPath
{
public:
    static constexpr int32_t grow_step = 16;

    explicit UnitPath(UnitPathRecord& record) : rec(record) {}
    ~UnitPath();
    UnitPath(const UnitPath&) = delete;
    UnitPath& operator=(const UnitPath&) = delete;

    UnitPathRecord& rec;
    PathPointList* points = nullptr;

    // Target zero, the point list made or emptied, current point, waits and
    // blocked tries cleared; the cells and the countdown stay.
    void reset();
    void destroy();
    // The point list emptied; the record stays.
    void clear_points();
    // True when the list holds at least one point.
    bool has_points() const;
    int32_t count() const;
    // The point at the current index while it is within the list, else the target.
    D3DVECTOR current_point() const;
    void advance() { ++rec.current; }
    bool finished() const { return rec.current > count(); }
    // The same point as current_point.
    D3DVECTOR target_cell() const { return current_point(); }

    // The list from a search's way points on the floor: start at `from`, the
    // goal cell's centre as destination, the way points in the result's order
    // and its first way point (the goal without one) last.
    void build(const Floor& floor, const D3DVECTOR& from, const GridPathResult& result);
    // Appends a plain point at (x, y, z).
    void add_point(float x, float y, float z);

    // The 48-byte record, then the point list when it exists.
    int save(File& file) const;
    // The record and a new list in its place; 0 when a read fails or the
    // list is refused, the route then as it was.
    int load(File& file);
};
