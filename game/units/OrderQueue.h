// A unit's queue of low-level orders (walk to a point, use an item at one of
// its spots, ride a lift, ...): the orders waiting to run, index 1 next, and
// the current one. Each unit owns one from its init on; it is saved raw
// with the unit. Running the orders comes with the order code; until then
// the queue keeps what it is given and never runs or ends an order.
#pragma once

#include "ilib/Dynarr.h"

#include <cstddef>
#include <cstdint>

class File;
class Unit;

#pragma pack(push, 1)
struct Order
{
    uint32_t type;        // 0: 0 none, 1..27
    int8_t priority;      // 4
    uint8_t spare;        // 5
    int32_t p[6];         // 6: the type's parameters
    int32_t progress;     // 30
    int32_t reserved;     // 34
    uint32_t wait_start;  // 38
    uint8_t area_reached; // 42
};
static_assert(sizeof(Order) == 43, "orders are 43 bytes");
static_assert(offsetof(Order, progress) == 30, "progress at 30");

// The queue's own fields after its array, saved as one block.
struct OrderQueueTail
{
    uint8_t completed;
    Order current;
};
static_assert(sizeof(OrderQueueTail) == 44, "the queue's own block is 44 bytes");
#pragma pack(pop)

class OrderQueue
{
public:
    static constexpr uint32_t type_go_to = 1;
    static constexpr uint32_t type_interact = 3;
    static constexpr uint32_t type_use_item = 4;
    static constexpr int32_t grow_step = 10;

    Dynarr orders{sizeof(Order), grow_step, 0};
    OrderQueueTail tail{};

    // An order of the type with its arguments: priority, spare byte, then
    // the type's parameters; 0 when an equal order is current or queued,
    // else its 1-based place.
    int32_t add(uint32_t type, const int32_t (&args)[9]);
    int32_t count() const { return orders.count(); }
    const Order* get(int32_t n) const { return static_cast<const Order*>(orders.element(n)); }
    // True while an order is current or waiting.
    bool busy() const { return tail.current.type != 0 || orders.count() > 0; }

    // The run and end of orders, neutral until the orders are built.
    void run(Unit&) {}
    void start_current(Unit&) {}
    bool can_interrupt() const { return false; }
    void end_current(Unit&) {}

    // The orders' array image, then the 44-byte block.
    int save(File& file) const;
    // 0 when a read fails or the image holds other elements; a refused
    // queue may be left half read, so loads read into a new one.
    int load(File& file);
};
