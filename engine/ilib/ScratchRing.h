// Short-lived buffers for reads and unpacked messages: consecutive free
// slots of a ring of seven 2092-byte buffers, or the heap above two slots.
// A slot stays taken until it is released, so that a buffer still handed to
// a callback that waits is never handed out again; when no run of free slots
// is left the heap serves.
#pragma once

#include <cstdint>

class ScratchRing
{
public:
    static constexpr uint32_t slot_size = 2092;
    static constexpr int slot_count = 7;
    static constexpr uint32_t heap_above = 2 * slot_size;

    uint8_t* get(uint32_t n);
    // Gives ring slots back; frees buffers that came from the heap.
    void release(uint8_t* buffer);
    int index() const { return index_; }

private:
    bool free_run(int first, int k) const;

    int index_ = 0;
    uint8_t taken_[slot_count] = {}; // at the first slot of a run: its length
    uint8_t busy_[slot_count] = {};
    alignas(16) uint8_t slots_[slot_count][slot_size];
};
