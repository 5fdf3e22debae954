/*
 * Keeps objects in a Dynarrb whose elements are the pointers themselves. add_new makes an object
 * through the Kind callbacks, remove and free destroy it, and get supplies the range and null
 * check that both of them rely on.
 */
#include "ilib/PtrArray.h"

#include <cstring>

PtrArray::PtrArray(int32_t grow_step, uint32_t reuse_delay, const Kind& kind,
                   int32_t initial_capacity)
    : Dynarrb(sizeof(void*), grow_step, reuse_delay, initial_capacity), kind_(kind)
{}

PtrArray::~PtrArray()
{
    free();
}

void* PtrArray::get(int32_t n) const
{
    if (n < 1 || n > count_)
        return nullptr;
    void* object;
    std::memcpy(&object, at(n), sizeof object);
    return object;
}

int32_t PtrArray::add_new()
{
    void* object = kind_.create ? kind_.create() : nullptr;
    if (!object)
        return 0;
    // The number exists only once a slot is taken, so the object learns it afterwards.
    int32_t n = Dynarrb::add(&object);
    if (kind_.set_number)
        kind_.set_number(object, n);
    return n;
}

void PtrArray::remove(int32_t n)
{
    if (n == -1)
        n = current_;
    void* object = get(n);
    // Freeing a free slot again would queue its number twice, and two later
    // objects would share it.
    if (!object)
        return;
    if (kind_.destroy)
        kind_.destroy(object);
    Dynarrb::remove(n);
}

void PtrArray::free()
{
    for (int32_t n = count_; n >= 1; --n)
        if (get(n))
            remove(n);
    Dynarrb::clear(1);
}
