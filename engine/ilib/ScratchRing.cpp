#include "ilib/ScratchRing.h"

#include "ilib/Mem.h"

uint8_t* ScratchRing::get(uint32_t n)
{
    if (n > heap_above)
        return static_cast<uint8_t*>(MEM_GET(n + 4));
    int k = static_cast<int>((n + slot_size - 1) / slot_size);
    if (k < 1)
        k = 1;
    if (index_ + k > slot_count)
        index_ = 0;
    uint8_t* p = slots_[index_];
    index_ += k;
    if (index_ >= slot_count)
        index_ = 0;
    return p;
}

void ScratchRing::release(uint8_t* buffer)
{
    auto at = reinterpret_cast<uintptr_t>(buffer);
    auto begin = reinterpret_cast<uintptr_t>(&slots_[0][0]);
    if (buffer && (at < begin || at >= begin + sizeof slots_))
        MEM_DEL(buffer);
}
