// An append-only store of strings packed back to back into 4000-byte blocks,
// so tables of names and texts need no allocation per string. Stored
// strings never move; they are freed all at once (free), or the blocks are
// kept and filled again from the first (reuse).
#pragma once

#include <cstdint>
#include <vector>

class StringBlocks
{
public:
    static constexpr int32_t block_text_size = 4000;

    struct Block
    {
        Block* next;
        int32_t used; // bytes of text taken, terminators included
        char text[block_text_size];
    };

    StringBlocks() { clear(); }
    ~StringBlocks() { free(); }
    StringBlocks(const StringBlocks&) = delete;
    StringBlocks& operator=(const StringBlocks&) = delete;

    // Forgets the blocks without freeing them.
    void clear();
    // Reserves length + 1 bytes (length below 0: the source's length) and
    // copies at most length characters of source and a NUL; a null source
    // only reserves (the bytes are zero). Null when the string cannot be
    // stored: 4000 characters or more never fit.
    char* store(const char* source, int32_t length = -1);
    // Marks every block empty; the first becomes current again.
    void reuse();
    void free();
    void free_all() { free(); }
    // p when it points into the used part of one of the blocks, else null.
    const char* owns(const void* p) const;
    int32_t used_total() const;

    const Block* first_block() const { return head_; }

private:
    char* take(Block* b, const char* source, int32_t length);

    Block* head_;
    Block* current_;
    Block* tail_;
    // The blocks in address order, so owns() need not walk them all: text
    // lookups ask it for every key that is not pooled.
    std::vector<const Block*> by_address_;
};
