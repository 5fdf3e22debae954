// A pool of the grounds, as the items use it: its number and its water
// surface. The grounds subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class Pool
{
public:
    int32_t number = 0;
    int32_t water = 0; // its surface in water_array; 0 none

    // A droplet on the surface at the point (z unused), with the angle,
    // radius, strength and shape its water takes; nothing without a surface.
    void disturb_water(float x, float y, float z, float angle, float radius, float strength,
                       int32_t shape);
};

// Every pool, 1-based.
extern PtrArray pool_array;
