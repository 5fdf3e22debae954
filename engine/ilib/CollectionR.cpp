/*
 * Keeps records in one block that grows by whole groups of slots, with the handle stored in front
 * of each record marking the slot live or free. add takes the lowest free slot or extends the
 * block, and removal only zeroes a slot, so slot numbers never shift. Lookups by handle go through
 * live_slot, which compares the caller's handle with the stored one. setup must come before add,
 * since a slot size of 0 makes the table refuse records.
 */
#include "ilib/CollectionR.h"

#include "ilib/Mem.h"

#include <cstring>

void CollectionR::setup(uint32_t record_size, uint32_t grow_count)
{
    free();
    // A record too big for a 32-bit slot size leaves the table unusable.
    slot_size_ = record_size <= UINT32_MAX - 4 ? record_size + 4 : 0;
    grow_count_ = grow_count ? grow_count : 1;
}

void CollectionR::free()
{
    if (slots_)
        MEM_DEL(slots_);
    slots_ = nullptr;
    byte_size_ = 0;
    slot_size_ = 0;
    grow_count_ = 0;
    used_count_ = 0;
    last_serial_ = 0;
    first_free_ = 0;
}

void CollectionR::copy(const CollectionR& other)
{
    if (&other == this)
        return;
    free();
    byte_size_ = other.byte_size_;
    slot_size_ = other.slot_size_;
    grow_count_ = other.grow_count_;
    used_count_ = other.used_count_;
    last_serial_ = other.last_serial_;
    first_free_ = other.first_free_;
    if (other.slots_) {
        slots_ = static_cast<char*>(MEM_GET(byte_size_));
        // The handles lie inside the copied bytes and the serial comes along, so handles from the
        // other table work on this one too.
        std::memcpy(slots_, other.slots_, byte_size_);
    }
}

uint32_t CollectionR::handle_at(uint32_t n) const
{
    uint32_t h;
    // Slots need not be 4-byte aligned: 5-byte records make 9-byte slots, so slot 1 starts at
    // offset 9.
    std::memcpy(&h, slot_ptr(n), 4);
    return h;
}

int64_t CollectionR::live_slot(uint32_t handle) const
{
    uint32_t n = slot_of(handle);
    // A zeroed slot 0 would otherwise match handle 0.
    if (handle == 0 || n >= slot_count() || handle_at(n) != handle)
        return -1;
    return n;
}

void CollectionR::clear_slot(uint32_t n)
{
    std::memset(slot_ptr(n), 0, slot_size_);
    --used_count_;
    if (n < first_free_)
        first_free_ = n;
}

uint32_t CollectionR::new_handle(uint32_t n)
{
    if (n >= max_slots)
        return 0;
    ++last_serial_;
    if (last_serial_ > max_serial)
        last_serial_ = 1;
    // Slot 3 with serial 5 gives 0x30005.
    return n * 0x10000 + last_serial_;
}

uint32_t CollectionR::add(const void* record)
{
    uint32_t record_size = slot_size_ >= 4 ? slot_size_ - 4 : 0;
    if (slot_size_ == 0 || (!record && record_size > 0))
        return 0;

    uint32_t slots = slot_count();
    // Growth in whole blocks can pass the limit: with a grow count of 40000 the second block makes
    // 80000 slots, of which 65536 are used.
    uint32_t usable = slots < max_slots ? slots : max_slots;
    uint32_t n = first_free_ < usable ? first_free_ : usable;
    while (n < usable && handle_at(n) != 0)
        ++n;
    if (n == usable) {
        // Slots past 65535 could not be named by a handle.
        if (slots >= max_slots)
            return 0;
        uint64_t step = uint64_t(slot_size_) * grow_count_;
        uint64_t grown = uint64_t(byte_size_) + step;
        if (grown > UINT32_MAX)
            return 0;
        if (slots_)
            slots_ = static_cast<char*>(MEM_RESIZE(slots_, uint32_t(grown)));
        else
            slots_ = static_cast<char*>(MEM_GET(uint32_t(grown)));
        // A zero handle marks a slot free, so new slots must be cleared before a scan sees them.
        std::memset(slots_ + byte_size_, 0, size_t(step));
        byte_size_ = uint32_t(grown);
        n = slots;
    }

    uint32_t handle = new_handle(n);
    ++used_count_;
    first_free_ = n + 1;
    std::memcpy(slot_ptr(n), &handle, 4);
    if (record_size > 0)
        std::memcpy(slot_ptr(n) + 4, record, record_size);
    return handle;
}

bool CollectionR::remove(uint32_t handle)
{
    int64_t n = live_slot(handle);
    if (n < 0)
        return false;
    clear_slot(uint32_t(n));
    return true;
}

bool CollectionR::remove_slot(uint32_t n)
{
    if (n >= slot_count() || handle_at(n) == 0)
        return false;
    clear_slot(n);
    return true;
}

bool CollectionR::get(uint32_t handle, void* out) const
{
    int64_t n = live_slot(handle);
    if (n < 0 || !out)
        return false;
    std::memcpy(out, slot_ptr(uint32_t(n)) + 4, slot_size_ - 4);
    return true;
}

bool CollectionR::get_slot(uint32_t n, void* out) const
{
    if (n >= slot_count() || handle_at(n) == 0 || !out)
        return false;
    std::memcpy(out, slot_ptr(n) + 4, slot_size_ - 4);
    return true;
}

void CollectionR::trim()
{
    if (!slots_ || grow_count_ == 0)
        return;
    uint32_t slots = slot_count();
    // With 12 slots, a grow count of 4 and slot 5 live, slots 8 to 11 go and the loop stops at 4
    // to 7.
    while (slots > grow_count_) {
        for (uint32_t n = slots - grow_count_; n < slots; ++n)
            if (handle_at(n) != 0)
                return;
        slots -= grow_count_;
        byte_size_ = slots * slot_size_;
        slots_ = static_cast<char*>(MEM_RESIZE(slots_, byte_size_));
    }
}
