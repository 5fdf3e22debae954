/*
 * Queues orders without duplicates, looks up the collision shape for a unit's type, and passes a
 * shading switch to its actor.
 */
#include "units/OrderQueue.h"
#include "units/Unit.h"

#include "en3d/Actor.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

// Returns 0 for a duplicate, otherwise the new queue length, so the first order gives 1.
int32_t OrderQueue::add(int32_t type, const int32_t (&args)[9])
{
    auto same = [&](const Order& o) {
        return o.type == type && std::equal(std::begin(args), std::end(args), o.args);
    };
    if (std::any_of(queued.begin(), queued.end(), same))
        return 0;
    Order o;
    o.type = type;
    std::copy(std::begin(args), std::end(args), o.args);
    queued.push_back(o);
    return static_cast<int32_t>(queued.size());
}

const Unit::CollisionShape* Unit::collision_shape() const
{
    // Rows count from 1: row 1 reads element 0.
    if (type_row < 1 || type_row > static_cast<int32_t>(type_collisions.size()))
        return nullptr;
    return &type_collisions[static_cast<std::size_t>(type_row - 1)];
}

void Unit::set_alt_shading(bool on)
{
    if (actor)
        actor->set_alt_shading(on ? 1 : 0);
}
