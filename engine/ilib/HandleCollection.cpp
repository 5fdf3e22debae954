/*
 * Keeps records apart from their order: one collection stores the records under handles, the other
 * lists those handles by position. Adding and removing change both, so that each listed handle has
 * its record, while the moves touch only the list and leave handles and records as they were.
 */
#include "ilib/HandleCollection.h"

void HandleCollection::setup(uint32_t record_size, uint32_t grow_count)
{
    handles_.setup(sizeof(uint32_t), grow_count);
    records_.setup(record_size, grow_count);
}

void HandleCollection::free()
{
    handles_.free();
    records_.free();
}

void HandleCollection::copy(const HandleCollection& other)
{
    handles_.copy(other.handles_);
    records_.copy(other.records_);
}

uint32_t HandleCollection::handle_at(uint32_t i) const
{
    uint32_t h = 0;
    handles_.get_at(i, &h);
    return h;
}

uint32_t HandleCollection::add(const void* record)
{
    uint32_t h = records_.add(record);
    if (h == 0)
        return 0;
    // A record whose handle can't be listed is taken out again, or it would stay stored with no
    // position leading to it.
    if (!handles_.add(&h)) {
        records_.remove(h);
        return 0;
    }
    return h;
}

bool HandleCollection::remove(uint32_t handle)
{
    uint32_t i = find(handle);
    if (i >= count())
        return false;
    return remove_at(i);
}

bool HandleCollection::remove_at(uint32_t i)
{
    if (i >= count())
        return false;
    // The handle is read from the list, so the record must go before its list entry does.
    records_.remove(handle_at(i));
    handles_.remove_at(i);
    return true;
}

bool HandleCollection::get_record(uint32_t handle, void* out) const
{
    return records_.get(handle, out);
}

bool HandleCollection::get_record_at(uint32_t i, void* out) const
{
    if (i >= count())
        return false;
    return records_.get(handle_at(i), out);
}

uint32_t HandleCollection::find(uint32_t handle) const
{
    uint32_t n = count();
    // 0 is what add returns on failure, so it counts as absent without a search.
    if (handle == 0)
        return n;
    for (uint32_t i = 0; i < n; ++i)
        if (handle_at(i) == handle)
            return i;
    return n;
}

bool HandleCollection::move(uint32_t a, uint32_t b)
{
    return handles_.move(a, b);
}

bool HandleCollection::move_to(uint32_t handle, uint32_t n)
{
    uint32_t i = find(handle);
    if (i >= count())
        return false;
    return handles_.move(i, n);
}
