#include "units/OrderQueue.h"

#include "ilib/File.h"

#include <algorithm>
#include <cstring>

namespace {

bool same_order(const Order& o, uint32_t type, const int32_t (&args)[9])
{
    if (o.type != type)
        return false;
    for (int i = 0; i < 6; ++i)
        if (o.p[i] != args[2 + i])
            return false;
    return true;
}

} // namespace

int32_t OrderQueue::add(uint32_t type, const int32_t (&args)[9])
{
    if (tail.current.type != 0 && same_order(tail.current, type, args))
        return 0;
    for (int32_t n = 1; n <= orders.count(); ++n)
        if (same_order(*get(n), type, args))
            return 0;
    Order o{};
    o.type = type;
    o.priority = static_cast<int8_t>(args[0]);
    o.spare = static_cast<uint8_t>(args[1]);
    for (int i = 0; i < 6; ++i)
        o.p[i] = args[2 + i];
    return orders.add(&o);
}

int OrderQueue::save(File& file) const
{
    return orders.save(file) && file.write(&tail, sizeof tail) ? 1 : 0;
}

int OrderQueue::load(File& file)
{
    OrderQueueTail t{};
    if (!orders.load(file) || !file.read(&t, sizeof t))
        return 0;
    // The array takes a capacity past its growth when the rest of the file
    // could fill it; the unit's next save would then not read again where
    // less follows it. No queue grows past this, so nothing we wrote changes.
    const int64_t grown =
        int64_t(orders.count()) + 2 * int64_t(std::max(orders.grow_step(), 1)) + 1;
    if (orders.capacity() > grown)
        orders.set_capacity(static_cast<int32_t>(grown));
    tail = t;
    return 1;
}
