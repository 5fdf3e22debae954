/*
 * Packs strings with their terminators into a chain of fixed-size blocks. store tries the current
 * block, then the next in the chain, and only then allocates one at the tail. The same blocks are
 * also kept sorted by address, which lets owns find its candidate by binary search.
 */
#include "ilib/StringBlocks.h"

#include "ilib/Mem.h"

#include <algorithm>
#include <cstring>
#include <functional>

void StringBlocks::clear()
{
    head_ = nullptr;
    current_ = nullptr;
    tail_ = nullptr;
    by_address_.clear();
}

char* StringBlocks::take(Block* b, const char* source, int32_t length)
{
    char* out = b->text + b->used;
    // Clearing first supplies the terminator and pads a short source: "abc" with length 10 takes
    // 11 bytes, the last eight zero.
    std::memset(out, 0, static_cast<size_t>(length) + 1);
    if (source) {
        // The search ends at length, so a source with an explicit length needs no NUL.
        const void* end = std::memchr(source, 0, static_cast<size_t>(length));
        size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - source)
                       : static_cast<size_t>(length);
        std::memcpy(out, source, n);
    }
    b->used += length + 1;
    return out;
}

char* StringBlocks::store(const char* source, int32_t length)
{
    if (length < 0)
        length = source ? static_cast<int32_t>(std::strlen(source)) : 0;
    // Checked first, so a string that can never fit opens no block.
    if (length >= block_text_size)
        return nullptr;
    // The terminator counts: a block with 3990 bytes used takes a length of 9 but not 10.
    auto fits = [length](const Block* b) { return b->used + length + 1 <= block_text_size; };

    if (current_ && fits(current_))
        return take(current_, source, length);
    if (current_) {
        // After reuse the emptied blocks lie ahead in the chain and are filled in turn. The rest
        // of a block passed over stays unused until the next reuse.
        current_ = current_->next;
        if (current_ && fits(current_))
            return take(current_, source, length);
    }
    Block* b = static_cast<Block*>(MEM_GET(sizeof(Block)));
    b->next = nullptr;
    b->used = 0;
    if (tail_)
        tail_->next = b;
    else
        head_ = b;
    tail_ = b;
    current_ = b;
    // std::less orders pointers into separate allocations, which a plain < does not promise.
    const auto at =
        std::upper_bound(by_address_.begin(), by_address_.end(), b, std::less<const Block*>());
    by_address_.insert(at, b);
    return take(b, source, length);
}

void StringBlocks::reuse()
{
    // Strings handed out before lose their claim: owns refuses them at once, and later stores
    // overwrite them.
    for (Block* b = head_; b; b = b->next)
        b->used = 0;
    current_ = head_;
}

void StringBlocks::free()
{
    Block* b = head_;
    while (b) {
        Block* next = b->next;
        MEM_DEL(b);
        b = next;
    }
    clear();
}

const char* StringBlocks::owns(const void* p) const
{
    const char* c = static_cast<const char*>(p);
    std::less<const char*> before;
    // The last block whose text starts at or before c is the only candidate.
    const auto after =
        std::upper_bound(by_address_.begin(), by_address_.end(), c,
                         [&before](const char* x, const Block* b) { return before(x, b->text); });
    if (after == by_address_.begin())
        return nullptr;
    const Block* b = *(after - 1);
    // Accepts an address in the middle of a string too, not just its start.
    return before(c, b->text + b->used) ? c : nullptr;
}

int32_t StringBlocks::used_total() const
{
    int32_t total = 0;
    for (const Block* b = head_; b; b = b->next)
        total += b->used;
    return total;
}
