// A Dynarr whose indexes stay stable: removing an element only zeroes its
// slot and queues the index in a free list; a later add takes a queued index
// again. With a reuse delay and a clock the oldest index is reused only once
// it has been free for the delay (so a stale number does not name a new
// object at once); with no delay or no clock the newest index is reused
// first. Count never falls when an element is removed.
//
// Saved free list: int32 n (a plain int, no block length), then n entries of
// {int32 index, int32 time}, oldest first, as one File::write.
#pragma once

#include "ilib/Dynarr.h"

#include <cstdint>

#pragma pack(push, 1)
// Entry of a Dynarrb free list.
struct DynarrbFreeEntry
{
    int32_t index;
    uint32_t time; // the clock when the index was freed
};
static_assert(sizeof(DynarrbFreeEntry) == 8, "free-list entries are 8 bytes");
#pragma pack(pop)

class Dynarrb : public Dynarr
{
public:
    using FreeEntry = DynarrbFreeEntry;

    // Clock types.
    static constexpr uint8_t clock_none = 0;
    static constexpr uint8_t clock_int = 1;     // signed 32-bit counter
    static constexpr uint8_t clock_counter = 2; // unsigned 32-bit counter
    static constexpr uint8_t clock_fn = 5;      // function returning a signed time
    static constexpr uint8_t clock_fn_u = 6;    // function returning an unsigned time

    using ClockFn = int32_t (*)();
    using ClockFnU = uint32_t (*)();
    // Makes a new object, adds its pointer to array and returns where its saved bytes go;
    // null fails the load.
    using CreateFn = void* (*)(Dynarrb& array, void* user);

    Dynarrb(uint32_t element_size, int32_t grow_step, uint32_t reuse_delay,
            int32_t initial_capacity = 0);
    ~Dynarrb();

    // Stores a copy of element (zeros for null) in a reused or new slot, which becomes
    // current. Returns its index.
    int32_t add(const void* element);
    // Index -1 means current. Zeroes the slot and queues its index as free.
    void remove(int32_t index);
    // Empties the array and its free list (the free-list block is kept).
    void clear(int shrink);

    // A null argument sets no clock.
    void set_clock_int(const int32_t* counter);
    void set_clock_counter(const uint32_t* counter);
    void set_clock_fn(ClockFn fn);
    void set_clock_fn_u(ClockFnU fn);
    // When set, freed indexes are reused at once, newest first, whatever the delay.
    void set_reuse_at_once(bool on) { reuse_at_once_ = on; }
    // When the newest free entry is index: it counts as freed at time 0 and moves in front
    // of the first queued entry whose time is not 0. False when it is not the newest.
    bool free_at_time_zero(int32_t index);

    uint32_t reuse_delay() const { return reuse_delay_; }
    uint8_t clock_type() const { return clock_type_; }
    // Queued free entries, oldest first.
    int32_t free_count() const { return free_end_ - free_first_; }
    int32_t free_capacity() const { return free_capacity_; }
    const FreeEntry* free_entries() const { return free_list_ + free_first_; }
    // index less the number of queued free indexes below it.
    int32_t free_count_below(int32_t index) const;

    // 1 on success, 0 on a failed read or write or a refused saved form. A loaded free list
    // must name indexes in 1..count; otherwise the old one is kept.
    int save(File& file) const;
    int load(File& file);
    int save_free_list(File& file) const;
    int load_free_list(File& file);
    // Elements must be object pointers: per slot an int16 flag (1 = object_size bytes of the
    // object follow, 0 = empty), then the free list. load_pointers calls create for every
    // saved object, then frees the empty slots again and reads the free list.
    int save_pointers(File& file, int32_t object_size) const;
    int load_pointers(File& file, int32_t object_size, CreateFn create, void* user = nullptr);

private:
    uint32_t clock_now() const;
    // Takes a queued index for reuse, or returns 0.
    int32_t take_free_index();
    void queue_free(int32_t index, uint32_t time);

    FreeEntry* free_list_ = nullptr;
    int32_t free_capacity_ = 0;
    int32_t free_first_ = 0; // entries before it have been taken again
    int32_t free_end_ = 0;   // one past the newest entry
    uint32_t reuse_delay_ = 0;
    bool reuse_at_once_ = false;
    uint8_t clock_type_ = clock_none;
    const int32_t* clock_int_ = nullptr;
    const uint32_t* clock_counter_ = nullptr;
    ClockFn clock_fn_ = nullptr;
    ClockFnU clock_fn_u_ = nullptr;
};
