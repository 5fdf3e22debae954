// The town's pools, as the camera uses them: each pool's box, the scene
// sector of its water with the water's geometry, and its water surface.
// The grounds subsystem fills the rest.
#pragma once

#include "en3d/Math3D.h"

#include <cstdint>
#include <memory>
#include <vector>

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
};

// Every pool of the town, 1-based.
class PoolList
{
public:
    int32_t add_new();
    // None out of range.
    Pool* get(int32_t n) const;
    int32_t count() const { return static_cast<int32_t>(pools_.size()); }
    void clear() { pools_.clear(); }

private:
    std::vector<std::unique_ptr<Pool>> pools_;
};

extern PoolList pool_list;
