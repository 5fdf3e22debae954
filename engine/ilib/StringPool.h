// One copy of every distinct name, so tables can hold names as pointers
// that compare equal exactly when the names are equal. Names are matched
// without regard to case (through the code page): the spelling pooled first
// is the one kept. Pooled strings live in large blocks and never move until
// the pool is freed.
#pragma once

#include "ilib/CollectionS.h"
#include "ilib/StringBlocks.h"

class StringPool : private StringBlocks
{
public:
    static constexpr uint32_t index_grow = 64;

    StringPool() = default;
    ~StringPool() { free(); }
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    void init();
    void free();

    // The pooled copy, added when new; null for a null or empty text.
    const char* intern(const char* text);
    // The pooled copy, or null when the text is not pooled.
    const char* find(const char* text) const;

    // Index order: a and b point at slots holding pooled string pointers.
    static int compare(const void* a, const void* b);

    uint32_t count() const { return index_.count(); }
    using StringBlocks::owns;

private:
    // True with the pooled pointer in *found, else false with *pos where
    // the text belongs.
    bool lookup(const char* text, const char** found, uint32_t* pos) const;

    CollectionS index_;
    bool ready_ = false;
};
