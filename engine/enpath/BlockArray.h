// Records of one fixed size in blocks that never move: a record number
// (from 1) is enough to find a record, and its address stays valid until
// the array is freed. Freed numbers are handed out again, last freed first.
// The ordered form also keeps a compact 1-based list of live numbers, so
// records can be walked and addressed by position.
//
// Numbers and positions are not checked: one never handed out, out of
// range or freed twice is the caller's error.
#pragma once

#include <cstdint>

class BlockArray
{
public:
    BlockArray() = default;
    ~BlockArray() { free_ordered(); }
    BlockArray(const BlockArray&) = delete;
    BlockArray& operator=(const BlockArray&) = delete;

    void init(uint32_t record_size, int32_t records_per_block);
    void init_ordered(uint32_t record_size, int32_t records_per_block);

    // A record copied from source, or zeroed without one; its number.
    int32_t alloc(const void* source);
    void* get(int32_t number) const;
    void set(const void* source, int32_t number);
    void push_free(int32_t number);
    // Forgets every record; the blocks stay and are used again.
    void clear();
    void free();

    // The ordered form: positions count from 1.
    int32_t add(const void* source);
    int32_t add_blank(int32_t n);
    void* at(int32_t position) const { return get(order_[position - 1]); }
    void set_at(const void* source, int32_t position);
    void remove_at(int32_t position);
    void clear_ordered();
    void free_ordered();

    int32_t count() const { return order_count_; }
    int32_t highest() const { return highest_; }
    int32_t block_count() const { return block_count_; }
    int32_t block_capacity() const { return block_capacity_; }
    int32_t free_count() const { return free_count_; }
    uint32_t record_size() const { return record_size_; }

private:
    uint8_t** blocks_ = nullptr;
    int32_t block_capacity_ = 0;
    uint32_t record_size_ = 0;
    int32_t per_block_ = 0;
    int32_t highest_ = 0;
    int32_t block_count_ = 0;
    int32_t* free_ = nullptr;
    int32_t free_count_ = 0;
    int32_t free_capacity_ = 0;
    int32_t* order_ = nullptr;
    int32_t order_capacity_ = 0;
    int32_t order_count_ = 0;
};
