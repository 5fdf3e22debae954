// What the pathway and pool rasters' tests share: a clock for a sliced
// load and the check of a tile's model place.
#pragma once

#include "enfx/ResWait.h"
#include "items/Item.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace raster_test {

// The clock of a raster's sliced load while it lives, the items' models
// asked for first (none of the items null): the raster's first reading at
// 0 ms, then 5 ms until an item has taken its model step, 6 ms after; the
// slice's budget runs out with the first step, whenever the tile read its
// own. unhurried() holds it at 0 ms, so that every item takes its step.
// The old clock comes back at the end.
class SliceClock
{
public:
    explicit SliceClock(const std::vector<Item*>& items)
    {
        for (Item* it : items)
            it->request_model();
        items_ = &items;
        readings_ = 0;
        res_wait::clock = budget;
    }
    ~SliceClock() { res_wait::clock = saved_; }
    SliceClock(const SliceClock&) = delete;
    SliceClock& operator=(const SliceClock&) = delete;

    static void unhurried() { res_wait::clock = still; }

private:
    static uint32_t budget()
    {
        if (readings_++ == 0)
            return 0;
        for (const Item* it : *items_)
            if (it->model_job_state != 1)
                return 6;
        return 5;
    }
    static uint32_t still() { return 0; }

    static inline const std::vector<Item*>* items_ = nullptr;
    static inline uint32_t readings_ = 0;
    uint32_t (*saved_)() = res_wait::clock;
};

// The item stands in the middle of tile (tx, ty) at height z; width, when
// given, gets the tile's width in the world.
template <class Raster>
void expect_in_the_middle(const Raster& r, int32_t tx, int32_t ty, const Item* it, float z,
                          float* width = nullptr)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(r.tile_corner_world(tx, ty, x1, y1));
    ASSERT_TRUE(r.tile_corner_world(tx + 1, ty + 1, x2, y2));
    if (width)
        *width = x2 - x1;
    ASSERT_NE(it, nullptr);
    EXPECT_FLOAT_EQ(it->position.x, (x1 + x2) / 2.0f);
    EXPECT_FLOAT_EQ(it->position.y, (y1 + y2) / 2.0f);
    EXPECT_FLOAT_EQ(it->position.z, z);
}

} // namespace raster_test
