// A table row of a sweep test and its check: hit or miss, and when a hit,
// the time within eps; a miss leaves the time as it was.
#pragma once

#include "en3d/VecMath.h"

#include <gtest/gtest.h>

namespace sweep_case {

constexpr float untouched = -123.0f;

struct SweepCase
{
    const char* what;
    D3DVECTOR p, d;
    bool hit;
    float t; // when hit
};

inline void check(const SweepCase& c, bool got, float t, float eps)
{
    SCOPED_TRACE(c.what);
    EXPECT_EQ(got, c.hit);
    if (c.hit)
        EXPECT_NEAR(t, c.t, eps);
    else
        EXPECT_EQ(t, untouched) << "a miss leaves t alone";
}

} // namespace sweep_case
