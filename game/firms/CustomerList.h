// A town's customers by stable 1-based number: a freed number is taken
// again by the next customer, the most recently freed first. The town's
// steps drive it: the noon pass wakes customers for stays, the hourly pass
// (07:00 to 23:00, once a game hour in unit mode) wakes them for day
// visits, and the frame pass gives units to those handled without units.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class File;
struct Customer;
struct CustomerFields;

class CustomerList
{
public:
    static constexpr int32_t grow_step = 16;
    static constexpr uint32_t reuse_delay = 300000;
    // A saved list of more slots is refused.
    static constexpr int32_t max_slots = 32767;

    // The whole minute of the day at which the hourly pass last acted.
    int32_t last_minute = 0;

    CustomerList();
    ~CustomerList() { clear(); }
    CustomerList(const CustomerList&) = delete;
    CustomerList& operator=(const CustomerList&) = delete;

    void init() {}
    // A new zeroed customer; its number.
    int32_t add();
    // A customer with a copy of the fields, numbered (fixtures); its number.
    int32_t add(const CustomerFields& c);
    void remove(int32_t n);
    // Every customer deleted, the last first.
    void clear();
    // None for a number out of range or a freed slot.
    Customer* get(int32_t n) const { return list_.get_as<Customer>(n); }
    // Slots, used or freed.
    int32_t count() const { return list_.count(); }

    // The last minute as a block, the slot count, per slot a short 1 and
    // the customer or a short 0, then the free list; 1 on success.
    int save(File& file) const;
    // A refused image (more than max_slots slots, a party member outside
    // the list, a free list naming a used slot) leaves the list as it was;
    // 1 on success.
    int load(File& file);

    // The noon pass: every customer's daily step, the first n activated
    // from the rotating start with the flag set.
    void daily_update(int32_t n);
    // The hourly pass with the quota ceil(n / 17), at least 1.
    void hourly_step(int32_t n);
    // Every customer realized, the last first.
    void frame_step();

    // The rotating starts shared by the lists of every town (not saved).
    static int32_t daily_start;
    static int32_t hourly_start;

private:
    // The customer of the pass's i-th slot from a start: i mod N past N.
    int32_t slot_of(int32_t i) const;

    PtrArray list_;
};
