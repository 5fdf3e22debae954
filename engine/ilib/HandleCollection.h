// Records in a CollectionR, with a Collection of their handles giving the
// order in which they are shown or processed (positions 0..count - 1).
#pragma once

#include "ilib/Collection.h"
#include "ilib/CollectionR.h"

#include <cstdint>

class HandleCollection
{
public:
    HandleCollection() = default;
    ~HandleCollection() { free(); }
    HandleCollection(const HandleCollection&) = delete;
    HandleCollection& operator=(const HandleCollection&) = delete;

    void setup(uint32_t record_size, uint32_t grow_count);
    void free();
    void copy(const HandleCollection& other);

    // Stores the record and puts its handle last; the handle, or 0 when nothing was stored.
    uint32_t add(const void* record);
    // Removes the record and its place in the order; false when the handle is not held.
    bool remove(uint32_t handle);
    bool remove_at(uint32_t i);
    bool get_record(uint32_t handle, void* out) const;
    bool get_record_at(uint32_t i, void* out) const;
    uint32_t count() const { return handles_.count(); }
    // Position of the handle in the order, or count when absent.
    uint32_t find(uint32_t handle) const;
    bool move(uint32_t a, uint32_t b);
    // Moves the handle to position n (count or beyond puts it last); false when absent.
    bool move_to(uint32_t handle, uint32_t n);

private:
    uint32_t handle_at(uint32_t i) const;

    Collection handles_;
    CollectionR records_;
};
