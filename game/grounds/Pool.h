// A pool of the grounds, as the items and the camera use it: its number,
// its box, the scene sector of its water and its water surfaces, its price
// and its usage record. The grounds subsystem fills the rest.
#pragma once

#include "en3d/Math3D.h"
#include "ilib/PtrArray.h"
#include "items/UsageRecord.h"

#include <cstdint>

class SceneSector;

// A drawn water surface; the flag is set while a frame draws it and
// cleared by the view's camera before the next.
struct WaterSurface
{
    uint8_t frame_flag = 0;
};

class Pool
{
public:
    int32_t number = 0;
    Box3 box{};
    SceneSector* water_sector = nullptr;
    WaterSurface* surface = nullptr;
    int32_t water = 0; // its surface in water_array; 0 none
    int32_t price = 0; // what a swimmer pays; its tiles read and set it
    UsageRecord usage;

    // The usage record starts afresh, owned by the pool's number.
    void init();

    // A droplet on the surface at the point (z unused), with the angle,
    // radius, strength and shape its water takes; nothing without a surface.
    void disturb_water(float x, float y, float z, float angle, float radius, float strength,
                       int32_t shape);
};

// Every pool, 1-based.
extern PtrArray pool_array;
