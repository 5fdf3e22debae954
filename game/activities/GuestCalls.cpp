#include "activities/GuestCalls.h"

#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "ilib/Misc.h"

#include <cmath>

bool guest_carries_luggage(const UnitGuest& g)
{
    return g.carried_type[0] != 0 || g.carried_type[1] != 0;
}

void guest_opinion_room_space(UnitGuest&, int32_t) {}

int32_t guest_walk_to_random_cell_ahead(UnitGuest& g, float x, float y, float z, float direction)
{
    if (!g.order_queue)
        return 0;
    constexpr float cell = 32.0f;
    const float d = static_cast<float>(misc.random_range(1, 3)) * cell;
    return g.order_queue->add(
        &g, ORDER_WALK, 1, 0, static_cast<int32_t>(x + std::cos(direction) * d),
        static_cast<int32_t>(y + std::sin(direction) * d), static_cast<int32_t>(z), 0, 0, 0);
}
