/*
 * Hands out short-lived buffers from a fixed ring of slots, with the heap as the fallback. get
 * searches from the slot behind the last run it gave out and marks the slots it takes. release
 * tells ring from heap by the address alone.
 */
#include "ilib/ScratchRing.h"

#include "ilib/Mem.h"

bool ScratchRing::free_run(int first, int k) const
{
    // A run never wraps round the end, as its bytes must be consecutive.
    if (first + k > slot_count)
        return false;
    for (int i = first; i < first + k; ++i)
        if (busy_[i])
            return false;
    return true;
}

uint8_t* ScratchRing::get(uint32_t n)
{
    if (n > heap_above)
        return static_cast<uint8_t*>(MEM_GET(n + 4));
    // Rounds up to whole slots: 2092 bytes take one, 2093 take two.
    int k = static_cast<int>((n + slot_size - 1) / slot_size);
    if (k < 1)
        k = 1;
    // From the ring index on, then from the start.
    int first = -1;
    for (int i = index_; i < slot_count && first < 0; ++i)
        if (free_run(i, k))
            first = i;
    for (int i = 0; i < index_ && first < 0; ++i)
        if (free_run(i, k))
            first = i;
    if (first < 0)
        return static_cast<uint8_t*>(MEM_GET(n + 4));
    for (int i = first; i < first + k; ++i)
        busy_[i] = 1;
    taken_[first] = static_cast<uint8_t>(k);
    index_ = first + k;
    if (index_ >= slot_count)
        index_ = 0;
    return slots_[first];
}

void ScratchRing::release(uint8_t* buffer)
{
    if (!buffer)
        return;
    auto at = reinterpret_cast<uintptr_t>(buffer);
    auto begin = reinterpret_cast<uintptr_t>(&slots_[0][0]);
    if (at < begin || at >= begin + sizeof slots_) {
        MEM_DEL(buffer);
        return;
    }
    // The run length stands at its first slot only, so buffer must be the pointer get returned.
    const auto first = static_cast<int>((at - begin) / slot_size);
    for (int i = first; i < first + taken_[first] && i < slot_count; ++i)
        busy_[i] = 0;
    taken_[first] = 0;
}
