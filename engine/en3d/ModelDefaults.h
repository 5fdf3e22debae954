// The model reader's detail defaults, set by the device at start-up: the
// minimum detail radius and the two detail values.
#pragma once

#include <cstdint>

struct ModelDefaults
{
    float min_detail_radius;
    int16_t detail_a;
    int16_t detail_b;
};

extern ModelDefaults model_defaults;
