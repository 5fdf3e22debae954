// A Collection kept sorted by a compare callback; equal items are held once.
// compare (key, stored) is negative when key sorts before stored, 0 when
// equal, positive after.
#pragma once

#include "ilib/Collection.h"

#include <cstdint>

class CollectionS : protected Collection
{
public:
    using Compare = int (*)(const void* key, const void* stored);

    CollectionS() = default;
    ~CollectionS() { free(); }
    CollectionS(const CollectionS&) = delete;
    CollectionS& operator=(const CollectionS&) = delete;

    // Frees, then takes the sizes and the callback.
    void init(uint32_t item_size, uint32_t grow_count, Compare compare);
    void free();
    void copy(const CollectionS& other);

    // Binary search: true with *pos = the equal item's index, or false with
    // *pos = where key would be inserted (0..count). pos may be null.
    bool find(const void* key, uint32_t* pos) const;
    // Inserts item at its sorted place; false when an equal item is already held.
    bool add(const void* item);
    // Inserts item at pos (0..count), moving later items up; false when pos is past count.
    bool insert_at(const void* item, uint32_t pos);

    using Collection::count;
    using Collection::get_at;
    using Collection::remove_at;

private:
    Compare compare_ = nullptr;
};
