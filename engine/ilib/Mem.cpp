/*
 * Hands out heap blocks that carry a header in front of the data and sit on a doubly linked list.
 * Callers hold the data address; del and resize step back to the header and compare its magic
 * before they touch the list. take makes a block that is not yet listed, while link_newest,
 * replace and unlink change the list under the mutex. release wipes and frees a block, which must
 * be off the list by then.
 */
#include "ilib/Mem.h"

#include "ilib/ErrorHandler.h"
#include "win32/Sync.h"

#include <cstdlib>
#include <cstring>

constinit Mem mem;

namespace {
constexpr unsigned char fill_new = 0xEE;
constexpr unsigned char fill_free = 0xFF;

char* data_of(Mem::Block* b)
{
    return reinterpret_cast<char*>(b) + sizeof(Mem::Block);
}

void free_value_not_found(const char* file, int line)
{
    error_handler.fatal("Mem::del - Free value not found, File name:%s, line no.:%d\n",
                        file ? file : "", line);
}
} // namespace

// The lock covers the list only: fatal reports are never raised under it,
// so that the error hooks may use the manager.

Mem::Block* Mem::take(uint32_t size)
{
    // One spare byte behind the data.
    void* raw = std::malloc(sizeof(Block) + size_t(size) + 1);
    if (!raw)
        error_handler.out_of_memory();
    Block* b = static_cast<Block*>(raw);
    b->next = nullptr;
    b->prev = nullptr;
    b->size = size;
    b->magic = magic_live;
    return b;
}

void Mem::release(Block* b)
{
    // The data goes first because its length is read from the header, which the next step
    // overwrites.
    std::memset(data_of(b), fill_free, size_t(b->size) + 1);
    std::memset(static_cast<void*>(b), 0xFF, sizeof(Block));
    std::free(b);
}

void Mem::link_newest(Block* b)
{
    std::lock_guard<std::mutex> g(mutex_);
    // The first thread to link a block is recorded as the owner.
    if (owner_thread_ == 0)
        owner_thread_ = plat::current_thread_id();
    b->prev = last_;
    b->next = nullptr;
    if (last_)
        last_->next = b;
    else
        first_ = b;
    last_ = b;
    ++count_;
}

void Mem::unlink(Block* b)
{
    std::lock_guard<std::mutex> g(mutex_);
    if (b->prev)
        b->prev->next = b->next;
    else
        first_ = b->next;
    if (b->next)
        b->next->prev = b->prev;
    else
        last_ = b->prev;
    --count_;
}

void Mem::replace(Block* old, Block* b)
{
    std::lock_guard<std::mutex> g(mutex_);
    // The new block takes over the old one's place in the list, so the order and count_ stay the
    // same.
    b->prev = old->prev;
    b->next = old->next;
    if (b->prev)
        b->prev->next = b;
    else
        first_ = b;
    if (b->next)
        b->next->prev = b;
    else
        last_ = b;
}

void* Mem::get(uint32_t size, const char*, int)
{
    Block* b = take(size);
    // Fresh memory holds 0xEE bytes, not zeros; callers that need zeros use get_clear.
    std::memset(data_of(b), fill_new, size);
    link_newest(b);
    return data_of(b);
}

void* Mem::get_clear(uint32_t size, const char*, int)
{
    Block* b = take(size);
    std::memset(data_of(b), 0, size);
    link_newest(b);
    return data_of(b);
}

void Mem::del(void* block, const char* file, int line)
{
    // A pointer that is no live block is refused like a null one: freeing it
    // would corrupt the list.
    if (!block || header_of(block)->magic != magic_live)
        free_value_not_found(file, line);
    Block* b = header_of(block);
    unlink(b);
    release(b);
}

void* Mem::resize(void* block, uint32_t size, const char* file, int line)
{
    if (size == 0 && !block)
        return nullptr;
    // Size 0 acts as a delete, and a null block with a size acts as a plain get.
    if (size == 0) {
        del(block, file, line);
        return nullptr;
    }
    if (!block)
        return get(size, file, line);
    Block* old = header_of(block);
    if (old->magic != magic_live)
        free_value_not_found(file, line);
    if (size == old->size)
        return block;

    // Any other size, even a smaller one, moves the data to a new block, so the caller must drop
    // the old pointer. Growing from 10 to 16 bytes copies 10 and leaves the last 6 unset.
    Block* b = take(size);
    std::memcpy(data_of(b), block, old->size < size ? old->size : size);
    replace(old, b);
    release(old);
    return data_of(b);
}

void* Mem::resize_copy(void* block, uint32_t old_size, uint32_t size, const char* file, int line)
{
    if (size == 0 || !block || old_size >= size)
        return resize(block, size, file, line);
    // Never read past the block, whatever size the caller believes it has.
    uint32_t stored = get_mem_size(block);
    if (old_size > stored)
        old_size = stored;
    // The bytes are kept aside because resize frees the old block. If the block already has the
    // wanted size, resize returns it unchanged and nothing needs copying back.
    void* keep = std::malloc(old_size ? old_size : 1);
    if (!keep)
        error_handler.out_of_memory();
    std::memcpy(keep, block, old_size);
    void* result = resize(block, size, file, line);
    if (result != block)
        std::memcpy(result, keep, old_size);
    std::free(keep);
    return result;
}

uint32_t Mem::get_mem_size(const void* block)
{
    if (!block)
        error_handler.fatal("Error: Mem::get_mem_size().");
    return header_of(block)->size;
}

uint32_t Mem::array_bytes(int64_t count, size_t elem_size, const char* file, int line)
{
    // Dividing the limit avoids a product that overflows before it is tested, and the zero test
    // keeps the division valid. For 70-byte elements the largest count allowed is 61356675.
    if (count < 0 || (elem_size != 0 && uint64_t(count) > UINT32_MAX / elem_size))
        error_handler.fatal("Mem - block size out of range, File name:%s, line no.:%d\n",
                            file ? file : "", line);
    return uint32_t(uint64_t(count) * elem_size);
}
