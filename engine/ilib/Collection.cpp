/*
 * Keeps the items back to back in one block, so inserting slides the tail up and removing slides
 * it down. Capacity changes in steps of item size times grow count. The item size has to be set by
 * setup or copy before anything can be stored; while it is 0, only the count changes.
 */
#include "ilib/Collection.h"

#include "ilib/Mem.h"

#include <cstring>

void Collection::setup(uint32_t item_size, uint32_t grow_count)
{
    free();
    item_size_ = item_size;
    // A grow count of 0 would never make room and never stop shrinking.
    grow_count_ = grow_count ? grow_count : 1;
}

void Collection::free()
{
    if (data_)
        MEM_DEL(data_);
    data_ = nullptr;
    byte_capacity_ = 0;
    // The sizes go too, so setup or copy must run again before reuse.
    item_size_ = 0;
    grow_count_ = 0;
    count_ = 0;
}

void Collection::copy(const Collection& other)
{
    // Without this test, free would destroy the source before it is read.
    if (&other == this)
        return;
    free();
    byte_capacity_ = other.byte_capacity_;
    item_size_ = other.item_size_;
    grow_count_ = other.grow_count_;
    count_ = other.count_;
    if (other.data_) {
        data_ = static_cast<char*>(MEM_GET(byte_capacity_));
        std::memcpy(data_, other.data_, byte_capacity_);
    }
}

bool Collection::insert_item(const void* item, uint32_t pos)
{
    if (pos > count_ || (!item && item_size_ > 0))
        return false;
    uint64_t need = (uint64_t(count_) + 1) * item_size_;
    if (byte_capacity_ < need) {
        // The sums are 64-bit so they cannot wrap before the limit test. With 8-byte items and a
        // grow count of 4, a fifth item needs 40 bytes and 32 grow to 64.
        uint64_t step = uint64_t(item_size_) * grow_count_;
        uint64_t grown = uint64_t(byte_capacity_) + step;
        if (grown < need || grown > UINT32_MAX)
            return false;
        if (data_)
            data_ = static_cast<char*>(MEM_RESIZE(data_, uint32_t(grown)));
        else
            data_ = static_cast<char*>(MEM_GET(uint32_t(grown)));
        // Starts at the old capacity, which is 0 for a new block, so that one is cleared whole.
        std::memset(data_ + byte_capacity_, 0, size_t(step));
        byte_capacity_ = uint32_t(grown);
    }
    if (item_size_ > 0) {
        std::memmove(item_ptr(pos + 1), item_ptr(pos), size_t(count_ - pos) * item_size_);
        std::memcpy(item_ptr(pos), item, item_size_);
    }
    ++count_;
    return true;
}

bool Collection::add(const void* item)
{
    return insert_item(item, count_);
}

bool Collection::remove_at(uint32_t i)
{
    if (i >= count_)
        return false;
    if (item_size_ > 0) {
        std::memmove(item_ptr(i), item_ptr(i + 1), size_t(count_ - i - 1) * item_size_);
        std::memset(item_ptr(count_ - 1), 0, item_size_);
    }
    --count_;

    uint64_t step = uint64_t(item_size_) * grow_count_;
    if (step == 0)
        return true;
    uint64_t capacity = byte_capacity_;
    // Shrinking lags behind growing, so adding and removing around one boundary does not resize
    // each time: in that example 64 bytes stay at 4 items and drop to 32 at 3.
    while ((uint64_t(count_) + grow_count_) * item_size_ < capacity && capacity >= step)
        capacity -= step;
    if (capacity != byte_capacity_) {
        byte_capacity_ = uint32_t(capacity);
        if (byte_capacity_ == 0) {
            MEM_DEL(data_);
            data_ = nullptr;
        } else {
            data_ = static_cast<char*>(MEM_RESIZE(data_, byte_capacity_));
        }
    }
    return true;
}

bool Collection::get_at(uint32_t i, void* out) const
{
    if (i >= count_ || !out)
        return false;
    if (item_size_ > 0)
        std::memcpy(out, item_ptr(i), item_size_);
    return true;
}

bool Collection::move(uint32_t a, uint32_t b)
{
    if (count_ == 0)
        return false;
    if (a > count_ - 1)
        a = count_ - 1;
    if (b > count_ - 1)
        b = count_ - 1;
    if (a == b || item_size_ == 0)
        return true;
    // The shift overwrites the item's slot, so it is held aside: moving 0 to 2 turns A B C into B
    // C A.
    void* saved = MEM_GET(item_size_);
    std::memcpy(saved, item_ptr(a), item_size_);
    if (a < b)
        std::memmove(item_ptr(a), item_ptr(a + 1), size_t(b - a) * item_size_);
    else
        std::memmove(item_ptr(b + 1), item_ptr(b), size_t(a - b) * item_size_);
    std::memcpy(item_ptr(b), saved, item_size_);
    MEM_DEL(saved);
    return true;
}
