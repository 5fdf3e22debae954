/*
 * Hands out fixed-size records by number, keeping them in separately allocated blocks that a table
 * of pointers leads to. Growth resizes that pointer table and the lists of numbers but not the
 * blocks, so record addresses hold. The ordered calls sit on top: they store numbers from alloc()
 * in a position list and give them back through push_free(). An init call must come first, since
 * alloc() divides by the block length.
 */
#include "enpath/BlockArray.h"

#include "ilib/Mem.h"

#include <cstring>

void BlockArray::init(uint32_t record_size, int32_t records_per_block)
{
    free();
    record_size_ = record_size;
    per_block_ = records_per_block > 0 ? records_per_block : 1;
}

void BlockArray::init_ordered(uint32_t record_size, int32_t records_per_block)
{
    free_ordered();
    init(record_size, records_per_block);
}

// Takes the last freed number if there is one, else the next unused one, growing the blocks when
// that number lies past them.
int32_t BlockArray::alloc(const void* source)
{
    int32_t number;
    if (free_count_ > 0) {
        number = free_[--free_count_];
    } else {
        number = ++highest_;
        // After clear() the blocks are still counted here, so low numbers find room without a new
        // allocation.
        if (static_cast<int64_t>(per_block_) * block_count_ < number) {
            // Rounds up to whole blocks: with 4 records per block, number 9 needs (9 + 3) / 4 = 3
            // blocks.
            const int32_t needed = (number + per_block_ - 1) / per_block_;
            if (needed > block_capacity_) {
                block_capacity_ = needed + 15;
                blocks_ = mem_resize(blocks_, block_capacity_);
            }
            for (int32_t b = block_count_; b < needed; ++b)
                blocks_[b] = static_cast<uint8_t*>(
                    MEM_GET(Mem::array_bytes(per_block_, record_size_, __FILE__, __LINE__)));
            block_count_ = needed;
        }
    }
    set(source, number);
    return number;
}

void* BlockArray::get(int32_t number) const
{
    const int32_t i = number - 1;
    return blocks_[i / per_block_] + static_cast<size_t>(i % per_block_) * record_size_;
}

// Also run on reused numbers, so a record without a source starts zeroed and not with its former
// contents.
void BlockArray::set(const void* source, int32_t number)
{
    void* record = get(number);
    if (source)
        std::memcpy(record, source, record_size_);
    else
        std::memset(record, 0, record_size_);
}

void BlockArray::push_free(int32_t number)
{
    if (free_count_ >= free_capacity_) {
        free_capacity_ = free_count_ + per_block_ + 1;
        free_ = mem_resize(free_, free_capacity_);
    }
    free_[free_count_++] = number;
}

void BlockArray::clear()
{
    highest_ = 0;
    free_count_ = 0;
}

void BlockArray::free()
{
    for (int32_t b = block_count_; b-- > 0;)
        MEM_DEL(blocks_[b]);
    mem_free(blocks_);
    mem_free(free_);
    block_capacity_ = 0;
    highest_ = 0;
    block_count_ = 0;
    free_count_ = 0;
    free_capacity_ = 0;
}

int32_t BlockArray::add(const void* source)
{
    if (order_count_ >= order_capacity_) {
        order_capacity_ = order_count_ + per_block_ + order_capacity_;
        order_ = mem_resize(order_, order_capacity_);
    }
    order_[order_count_++] = alloc(source);
    return order_count_;
}

// Returns the position of the first new record; for n of zero or less, the position the next add()
// would take.
int32_t BlockArray::add_blank(int32_t n)
{
    const int32_t first = order_count_ + 1;
    if (n <= 0)
        return first;
    if (order_count_ + n > order_capacity_) {
        order_capacity_ = order_count_ + n + per_block_ + order_capacity_;
        order_ = mem_resize(order_, order_capacity_);
    }
    for (int32_t i = 0; i < n; ++i)
        order_[order_count_++] = alloc(nullptr);
    return first;
}

void BlockArray::set_at(const void* source, int32_t position)
{
    set(source, order_[position - 1]);
}

void BlockArray::remove_at(int32_t position)
{
    // The number must be read before the move below overwrites its place. Later records drop one
    // position but keep their numbers and addresses.
    push_free(order_[position - 1]);
    std::memmove(order_ + position - 1, order_ + position,
                 static_cast<size_t>(order_count_ - position) * sizeof(int32_t));
    --order_count_;
}

void BlockArray::clear_ordered()
{
    order_count_ = 0;
    clear();
}

void BlockArray::free_ordered()
{
    mem_free(order_);
    order_count_ = 0;
    order_capacity_ = 0;
    free();
}
