// The items of a collection of int32_t values, in stored order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

template <class C> std::vector<int32_t> items(const C& c)
{
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < c.count(); ++i) {
        int32_t v = -1;
        EXPECT_TRUE(c.get_at(i, &v));
        out.push_back(v);
    }
    return out;
}
