// A table of fixed-size records addressed by handles. A handle is the slot
// number in its high 16 bits and a serial (1..0xFFFE) in its low 16 bits, so
// a handle kept after its record was removed never matches the record that
// takes the slot next (until the serial wraps, 65534 adds later). A handle is
// never 0; 0 stands for none. Each slot is {handle (0 when free), record}.
#pragma once

#include <cstdint>

class CollectionR
{
public:
    static constexpr uint32_t max_serial = 0xFFFE;
    static constexpr uint32_t max_slots = 0x10000; // slot numbers fit 16 bits

    CollectionR() = default;
    ~CollectionR() { free(); }
    CollectionR(const CollectionR&) = delete;
    CollectionR& operator=(const CollectionR&) = delete;

    // Frees, then slots of record_size + 4 bytes. A grow count of 0 counts as 1.
    void setup(uint32_t record_size, uint32_t grow_count);
    void free();
    void copy(const CollectionR& other);

    // Stores a copy of record in the first free slot; its new handle, or 0
    // when not set up, record is null or all 65536 slot numbers are taken.
    uint32_t add(const void* record);
    // Frees the handle's slot when the handle still matches; false otherwise.
    bool remove(uint32_t handle);
    bool remove_slot(uint32_t n);
    // Copies the record to out when the handle still matches; false (out untouched) otherwise.
    bool get(uint32_t handle, void* out) const;
    bool get_slot(uint32_t n, void* out) const;
    uint32_t slot_count() const { return slot_size_ ? byte_size_ / slot_size_ : 0; }
    uint32_t used_count() const { return used_count_; }
    // Gives back trailing blocks of free slots, keeping at least one block.
    void trim();

    // A handle for slot n with the next serial; 0 when n has no 16-bit number.
    uint32_t new_handle(uint32_t n);
    static uint32_t slot_of(uint32_t handle) { return handle >> 16; }

protected:
    char* slot_ptr(uint32_t n) const { return slots_ + uint64_t(n) * slot_size_; }
    uint32_t handle_at(uint32_t n) const;
    // The slot the handle names while it still matches, else -1.
    int64_t live_slot(uint32_t handle) const;
    void clear_slot(uint32_t n);

    char* slots_ = nullptr;
    uint32_t byte_size_ = 0;
    uint32_t slot_size_ = 0;
    uint32_t grow_count_ = 0;
    uint32_t used_count_ = 0;
    uint32_t last_serial_ = 0;
    // Every slot below it is taken: an add looks for a free slot from there,
    // so that filling a table of thousands does not rescan its taken head.
    uint32_t first_free_ = 0;
};
