#include "grounds/Pool.h"

#include "enfx/Water.h"

PtrArray pool_array(8, 0, PtrArray::kind_of<Pool>());

void Pool::init()
{
    usage.init(number);
}

void Pool::disturb_water(float x, float y, float z, float angle, float radius, float strength,
                         int32_t shape)
{
    if (Water* w = water_array.get(water)) {
        w->add_droplet({x, y, z}, angle, radius, strength, shape);
    }
}
