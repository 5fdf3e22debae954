// Waiting points, facing items and the idle state of swinging doors.
#include "items/Item.h"

int Item::approach_point(int32_t, float&, float&, int32_t&) const
{
    return 0;
}

int32_t Item::facing_item_of_class(int32_t, int32_t) const
{
    return 0;
}

int32_t Item::facing_item_of_type(int32_t, int32_t) const
{
    return 0;
}

int32_t Item::random_facing_item_of_class(int32_t) const
{
    return 0;
}

int32_t Item::random_facing_item_of_type(int32_t) const
{
    return 0;
}

bool Item::is_swing_door() const
{
    const int32_t t = type_id();
    return t == 67 || t == 69 || (t >= 71 && t <= 75);
}

void Item::set_idle_state(uint8_t state)
{
    idle_state = state;
}
