/*
 * Checks the life of a processor load query: open, add a counter, collect at least twice, then
 * read a percentage. Counters are nonzero integers, with 0 for a refusal, and stay readable until
 * they are removed or the query is closed.
 */
#include "sys/PdhQuery.h"

#include "win32/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const char* const cpu0 = "\\Processor(0)\\% Processor Time";

TEST(PdhQuery, OnlyProcessorTimeCountersOfExistingProcessors)
{
    ASSERT_TRUE(plat::pdh_available());
    plat::PdhQuery q;
    EXPECT_EQ(q.add_counter(cpu0), 0) << "not open yet";
    ASSERT_TRUE(q.open());
    struct Case
    {
        const char* path;
        bool added;
    };
    // A path has to match to its last character: processor 0 passes, while a processor that does
    // not exist, another counter or trailing text gives 0.
    const Case cases[] = {
        {cpu0, true},
        {"\\Processor(4095)\\% Processor Time", false},
        {"\\Processor(_Total)\\% Processor Time", false},
        {"\\Processor(0)\\% Idle Time", false},
        {"\\Processor(0)\\% Processor Time extra", false},
        {"\\Memory\\Available Bytes", false},
        {"\\Processor(-1)\\% Processor Time", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        EXPECT_EQ(q.add_counter(c.path) != 0, c.added);
    }
}

TEST(PdhQuery, ValueNeedsTwoCollectionsAndIsAPercentage)
{
    plat::PdhQuery q;
    ASSERT_TRUE(q.open());
    int c = q.add_counter(cpu0);
    ASSERT_NE(c, 0);
    double v = -1;
    EXPECT_FALSE(q.counter_value(c, &v));
    ASSERT_TRUE(q.collect());
    EXPECT_FALSE(q.counter_value(c, &v)) << "one sample is no span";
    // Collect until the kernel's counters have moved on; bounded.
    bool got = false;
    // With 5 ms of sleep a round, the wait is about 2.5 s before the assertion below fails.
    for (int i = 0; i < 500 && !got; ++i) {
        plat::sleep_ms(5);
        ASSERT_TRUE(q.collect());
        got = q.counter_value(c, &v);
    }
    ASSERT_TRUE(got);
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 100.0);

    EXPECT_TRUE(q.remove_counter(c));
    EXPECT_FALSE(q.remove_counter(c));
    EXPECT_FALSE(q.counter_value(c, &v));
    int again = q.add_counter(cpu0);
    // Since slots are reused, a number kept after remove_counter may name a newer counter.
    EXPECT_EQ(again, c) << "a freed slot is used again";
    q.close();
    EXPECT_FALSE(q.collect());
    EXPECT_FALSE(q.counter_value(again, &v));
}

} // namespace
