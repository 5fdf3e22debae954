// A unit's queue of orders: each an order type and its nine arguments
// (priority, a flag word, then the type's parameters). The orders code
// runs them; the view input only queues.
#pragma once

#include <cstdint>
#include <vector>

class OrderQueue
{
public:
    static constexpr int32_t type_go_to = 1;
    static constexpr int32_t type_interact = 3;

    struct Order
    {
        int32_t type = 0;
        int32_t args[9] = {};
    };
    std::vector<Order> queued; // oldest first

    // 0 when an equal order is queued already; otherwise its 1-based place.
    int32_t add(int32_t type, const int32_t (&args)[9]);
};
