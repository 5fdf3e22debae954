// A stair between a floor and the floor above: its two stair items and two
// queues of units, up to 20 going up and 20 going down. A queued unit is off
// every floor and hidden; each frame the first of each queue steps onto the
// arrival point on the other floor when that is free. Every stair lives in
// stair_list; the saved record is the 184 bytes below.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class File;
class Floor;
class Item;

#pragma pack(push, 1)
struct StairRecord
{
    static constexpr int32_t queue_size = 20;

    int32_t number;                 // 0
    int32_t floor;                  // 4: the lower floor
    int32_t lower_item;             // 8
    int32_t upper_item;             // 12: in the upper floor's item list
    int32_t up_users[queue_size];   // 16: first in front
    int32_t up_count;               // 96
    int32_t down_users[queue_size]; // 100
    int32_t down_count;             // 180
};
#pragma pack(pop)
static_assert(sizeof(StairRecord) == 184, "stair records are 184 bytes");

class Stair : public StairRecord
{
public:
    Stair() : StairRecord{} {}

    void init() {}
    bool add_up_user(int32_t unit);
    bool add_down_user(int32_t unit);
    void remove_up_user(int32_t unit);
    void remove_down_user(int32_t unit);
    // The first of points 1 and 5 (3 and 7 of the upper item) whose
    // interaction is free and has a target; 0 when neither.
    int32_t free_entry() const;
    int32_t free_exit() const;
    bool has_unit_at_entry(int32_t unit) const;
    bool has_unit_at_exit(int32_t unit) const;
    void step();

    // 1 on success; 0 on a failed write or a refused read (the stair then
    // keeps what it had).
    int save(File& file) const;
    int load(File& file);

private:
    // The first unit of a queue onto its arrival point; true when it left.
    bool step_queue(int32_t* users, int32_t& count, const Item* item, int32_t first_point,
                    Floor* to);
};

// Every stair, 1-based.
class StairList
{
public:
    StairList();
    void init() {}
    int32_t add_new();
    void remove(int32_t n) { list_.remove(n); }
    void free() { list_.free(); }
    void step_all();
    Stair* find_by_floor(int32_t floor) const;
    Stair* get(int32_t n) const { return list_.get_as<Stair>(n); }
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

private:
    PtrArray list_;
};

extern StairList stair_list;
