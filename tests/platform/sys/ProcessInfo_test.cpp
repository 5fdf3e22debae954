#include "sys/ProcessInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

TEST(ProcessInfo, ProcessorTimeGrowsWhileThisProcessWorks)
{
    uint64_t kernel = 0, user = 0;
    ASSERT_TRUE(plat::process_times(&kernel, &user));
    const uint64_t before = kernel + user;
    // Work until the kernel has charged at least one more clock tick; bounded
    // so that a broken reading fails instead of hanging.
    uint64_t after = before;
    volatile double sink = 0;
    for (int round = 0; round < 2000 && after <= before; ++round) {
        for (int i = 0; i < 200000; ++i)
            sink = sink + std::sqrt(static_cast<double>(i));
        ASSERT_TRUE(plat::process_times(&kernel, &user));
        after = kernel + user;
    }
    EXPECT_GT(after, before);
    // Clock ticks of 1/100 s are 100000 units of 100 ns.
    EXPECT_EQ((after - before) % 100000, 0u);
}

TEST(ProcessInfo, WorkingSetGrowsWithTouchedMemory)
{
    uint64_t before = 0;
    ASSERT_TRUE(plat::process_working_set(&before));
    EXPECT_GT(before, 0u);
    constexpr size_t size = 64u << 20;
    std::vector<char> block(size);
    std::memset(block.data(), 1, size);
    uint64_t after = 0;
    ASSERT_TRUE(plat::process_working_set(&after));
    EXPECT_GE(after, before + size / 2);
    EXPECT_EQ(block[size - 1], 1);
}

} // namespace
