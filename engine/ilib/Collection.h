// A growable array of fixed-size items at positions 0..count - 1. The block
// comes from the memory manager and grows and shrinks a grow count of items
// at a time; bytes not holding an item are kept at 0.
#pragma once

#include <cstdint>

class Collection
{
public:
    Collection() = default;
    ~Collection() { free(); }
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    // Frees, then takes the two sizes. A grow count of 0 counts as 1.
    void setup(uint32_t item_size, uint32_t grow_count);
    void free();
    // Frees, then holds a copy of other's block and fields.
    void copy(const Collection& other);

    // Appends a copy of item; false when item is null or the block would pass 4 GB.
    bool add(const void* item);
    // Removes the item at i; false when there is none.
    bool remove_at(uint32_t i);
    // Copies the item at i to out; false (out untouched) when i is not below count.
    bool get_at(uint32_t i, void* out) const;
    uint32_t count() const { return count_; }
    // Moves the item at a to b, both clamped to the last item; false when empty.
    bool move(uint32_t a, uint32_t b);

protected:
    // Opens a gap at pos (0..count) and copies item into it.
    bool insert_item(const void* item, uint32_t pos);
    char* item_ptr(uint32_t i) const { return data_ + uint64_t(i) * item_size_; }

    char* data_ = nullptr;
    uint32_t byte_capacity_ = 0;
    uint32_t item_size_ = 0;
    uint32_t grow_count_ = 0;
    uint32_t count_ = 0;
};
