// Short-lived buffers for reads and unpacked messages: consecutive slots of
// a ring of seven 2092-byte buffers, or the heap above two slots. A slot is
// handed out again once the ring comes round, in use or not.
#pragma once

#include <cstdint>

class ScratchRing
{
public:
    static constexpr uint32_t slot_size = 2092;
    static constexpr int slot_count = 7;
    static constexpr uint32_t heap_above = 2 * slot_size;

    uint8_t* get(uint32_t n);
    // Frees only buffers that came from the heap.
    void release(uint8_t* buffer);
    int index() const { return index_; }

private:
    int index_ = 0;
    alignas(16) uint8_t slots_[slot_count][slot_size];
};
