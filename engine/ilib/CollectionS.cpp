/*
 * Keeps items in order by binary search over the base class's array: add asks find for the place
 * and inserts there, or refuses an equal item.
 */
#include "ilib/CollectionS.h"

void CollectionS::init(uint32_t item_size, uint32_t grow_count, Compare compare)
{
    free();
    setup(item_size, grow_count);
    compare_ = compare;
}

void CollectionS::free()
{
    Collection::free();
    compare_ = nullptr;
}

void CollectionS::copy(const CollectionS& other)
{
    if (&other == this)
        return;
    Collection::copy(other);
    compare_ = other.compare_;
}

bool CollectionS::find(const void* key, uint32_t* pos) const
{
    // Without a callback there is no order, so the end is reported.
    if (count_ == 0 || !compare_ || !key) {
        if (pos)
            *pos = count_;
        return false;
    }
    int64_t lo = 0;
    int64_t hi = int64_t(count_) - 1;
    int64_t mid = 0;
    int c = 0;
    while (hi >= lo) {
        mid = (lo + hi) / 2;
        c = compare_(key, item_ptr(uint32_t(mid)));
        if (c == 0) {
            if (pos)
                *pos = uint32_t(mid);
            return true;
        }
        if (c > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // For items 10, 20, 30 and key 25, the last probe is index 2 with c below 0, so the place is
    // 2.
    int64_t at = c > 0 ? mid + 1 : mid;
    if (at < 0)
        at = 0;
    if (at > int64_t(count_))
        at = count_;
    if (pos)
        *pos = uint32_t(at);
    return false;
}

bool CollectionS::add(const void* item)
{
    uint32_t pos = 0;
    if (find(item, &pos))
        return false;
    return insert_item(item, pos);
}

bool CollectionS::insert_at(const void* item, uint32_t pos)
{
    // The order is not checked here; a wrong pos can make later searches miss items.
    return insert_item(item, pos);
}
