// The heap really running dry. This program is built without the address
// sanitizer, whose allocator ends the process on its own when memory runs out.
#include "ilib/Mem.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

void cap_data_size()
{
    rlimit lim{};
    getrlimit(RLIMIT_DATA, &lim);
    lim.rlim_cur = rlim_t(256) << 20;
    setrlimit(RLIMIT_DATA, &lim);
}

TEST(OutOfMemoryDeathTest, MemAllocationEndsInTheReport)
{
    EXPECT_EXIT(
        {
            cap_data_size();
            MEM_GET(0xFFFFFFF0u);
        },
        testing::ExitedWithCode(254), "Insufficient Memory, execution interrupt.");
}

TEST(OutOfMemoryDeathTest, ResizeEndsInTheReport)
{
    EXPECT_EXIT(
        {
            void* p = MEM_GET(16);
            cap_data_size();
            MEM_RESIZE(p, 0xFFFFFFF0u);
        },
        testing::ExitedWithCode(254), "Insufficient Memory, execution interrupt.");
}

TEST(OutOfMemoryDeathTest, OperatorNewEndsInTheReport)
{
    EXPECT_EXIT(
        {
            cap_data_size();
            volatile size_t n = size_t(1) << 40;
            // Kept in a volatile, so that the allocation cannot be left out.
            char* volatile p = new char[n];
            p[0] = 1;
        },
        testing::ExitedWithCode(254), "Insufficient Memory, execution interrupt.");
}

} // namespace
