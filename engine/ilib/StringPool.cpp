/*
 * Pools names as single copies, with an index of pointers sorted without regard to case. intern
 * and find share one lookup, which on a miss yields the place where the name belongs. intern then
 * copies the name into a block and inserts its pointer there.
 */
#include "ilib/StringPool.h"

#include "ilib/TextIter.h"

#include <cstring>

int StringPool::compare(const void* a, const void* b)
{
    const char* x = *static_cast<const char* const*>(a);
    const char* y = *static_cast<const char* const*>(b);
    return TextIter(x).compare_nocase(TextIter(y));
}

void StringPool::init()
{
    // Pointers handed out before this call are no longer valid.
    StringBlocks::free();
    index_.init(sizeof(const char*), index_grow, &StringPool::compare);
    ready_ = true;
}

void StringPool::free()
{
    StringBlocks::free();
    index_.free();
    ready_ = false;
}

bool StringPool::lookup(const char* text, const char** found, uint32_t* pos) const
{
    *found = nullptr;
    if (!text || TextIter(text).current() == 0)
        return false;
    // Skips the search and returns the pointer unchanged, so a text inside the pool must be the
    // start of a pooled name.
    if (owns(text)) {
        *found = text;
        return true;
    }
    if (!index_.find(&text, pos))
        return false;
    index_.get_at(*pos, found);
    return true;
}

const char* StringPool::intern(const char* text)
{
    const char* found = nullptr;
    uint32_t pos = 0;
    if (lookup(text, &found, &pos))
        return found;
    if (!text || TextIter(text).current() == 0)
        return nullptr;
    if (!ready_)
        init();
    // The bytes are copied here, not by the block store, which would stop
    // at the first zero byte of a wide text.
    int32_t bytes = TextIter(text).byte_size();
    char* copy = store(nullptr, bytes);
    // A text of 4000 bytes or more gets null and leaves the index as it was.
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, static_cast<size_t>(bytes));
    const char* p = copy;
    // pos still holds, as no name has been added since the lookup.
    index_.insert_at(&p, pos);
    return copy;
}

const char* StringPool::find(const char* text) const
{
    const char* found = nullptr;
    uint32_t pos = 0;
    lookup(text, &found, &pos);
    return found;
}
