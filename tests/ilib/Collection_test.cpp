#include "ilib/Collection.h"

#include "ilib/Mem.h"
#include "support/CollectionItems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Reaches the fields that callers never see.
struct Probe : Collection
{
    using Collection::byte_capacity_;
    using Collection::data_;
};

void fill(Collection& c, int32_t n)
{
    for (int32_t v = 0; v < n; ++v)
        ASSERT_TRUE(c.add(&v));
}

class CollectionTest : public testing::Test
{
protected:
    void SetUp() override { blocks_ = mem.block_count(); }
    void TearDown() override
    {
        c.free();
        EXPECT_EQ(mem.block_count(), blocks_);
    }

    Probe c;
    int32_t blocks_ = 0;
};

TEST_F(CollectionTest, AddsInOrderAndGrowsByWholeSteps)
{
    c.setup(4, 4);
    EXPECT_EQ(c.data_, nullptr);
    int32_t v = 7;
    ASSERT_TRUE(c.add(&v));
    EXPECT_EQ(c.byte_capacity_, 16u);
    // Bytes past the items are zero.
    for (int i = 4; i < 16; ++i)
        EXPECT_EQ(c.data_[i], 0) << i;
    c.free();
    c.setup(4, 4);
    fill(c, 9);
    EXPECT_EQ(c.count(), 9u);
    EXPECT_EQ(c.byte_capacity_, 48u);
    EXPECT_EQ(items(c), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(CollectionTest, ReadsPastTheEndFailAndLeaveTheOutputAlone)
{
    c.setup(4, 4);
    int32_t out = 123;
    EXPECT_FALSE(c.get_at(0, &out));
    fill(c, 3);
    for (uint32_t i : {3u, 4u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(c.get_at(i, &out));
        EXPECT_EQ(out, 123);
        EXPECT_FALSE(c.remove_at(i));
    }
    EXPECT_FALSE(c.get_at(0, nullptr));
    EXPECT_EQ(c.count(), 3u);
}

TEST_F(CollectionTest, RemoveAtClosesTheGapAndClearsTheVacatedItem)
{
    c.setup(4, 8);
    fill(c, 5);
    ASSERT_TRUE(c.remove_at(1));
    EXPECT_EQ(items(c), (std::vector<int32_t>{0, 2, 3, 4}));
    int32_t vacated;
    std::memcpy(&vacated, c.data_ + 16, 4);
    EXPECT_EQ(vacated, 0);
    ASSERT_TRUE(c.remove_at(3));
    ASSERT_TRUE(c.remove_at(0));
    EXPECT_EQ(items(c), (std::vector<int32_t>{2, 3}));
}

TEST_F(CollectionTest, ShrinksOnlyWhenCountPlusAStepFitsBelowTheCapacity)
{
    c.setup(4, 4);
    int32_t v = 1;
    c.add(&v);
    c.remove_at(0);
    EXPECT_EQ(c.count(), 0u);
    EXPECT_EQ(c.byte_capacity_, 16u);
    EXPECT_NE(c.data_, nullptr);

    fill(c, 8);
    EXPECT_EQ(c.byte_capacity_, 32u);
    // Capacity per count after each removal from the end.
    const uint32_t expect[] = {32, 32, 32, 32, 16, 16, 16, 16};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        c.remove_at(c.count() - 1);
        EXPECT_EQ(c.byte_capacity_, expect[i]);
        EXPECT_EQ(mem.get_mem_size(c.data_), expect[i]);
    }
}

TEST_F(CollectionTest, MoveClampsAndShiftsTheItemsBetween)
{
    struct Case
    {
        uint32_t a, b;
        std::vector<int32_t> want;
    };
    const Case cases[] = {
        {0, 99, {1, 2, 3, 4, 0}},         {4, 0, {4, 0, 1, 2, 3}}, {1, 3, {0, 2, 3, 1, 4}},
        {3, 1, {0, 3, 1, 2, 4}},          {2, 2, {0, 1, 2, 3, 4}}, {99, 0, {4, 0, 1, 2, 3}},
        {0xFFFFFFFF, 1, {0, 4, 1, 2, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " -> " << k.b);
        c.setup(4, 2);
        fill(c, 5);
        EXPECT_TRUE(c.move(k.a, k.b));
        EXPECT_EQ(items(c), k.want);
    }
    c.setup(4, 2);
    EXPECT_FALSE(c.move(0, 1));
}

TEST_F(CollectionTest, MoveOfThreeItemsToTheEnd)
{
    c.setup(4, 4);
    fill(c, 3);
    EXPECT_TRUE(c.move(0, 99));
    EXPECT_EQ(items(c), (std::vector<int32_t>{1, 2, 0}));
}

TEST_F(CollectionTest, CopyIsIndependentAndKeepsTheCapacity)
{
    c.setup(4, 4);
    fill(c, 6);
    {
        Probe d;
        int32_t v = 55;
        d.setup(4, 1);
        d.add(&v);
        d.copy(c);
        EXPECT_EQ(items(d), items(c));
        EXPECT_EQ(d.byte_capacity_, c.byte_capacity_);
        EXPECT_NE(d.data_, c.data_);
        d.add(&v);
        d.remove_at(0);
        EXPECT_EQ(items(c), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(items(d), (std::vector<int32_t>{1, 2, 3, 4, 5, 55}));
    }
    c.copy(c);
    EXPECT_EQ(items(c), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

    Probe empty;
    c.copy(empty);
    EXPECT_EQ(c.count(), 0u);
    EXPECT_EQ(c.data_, nullptr);
}

TEST_F(CollectionTest, SetupAndFreeGiveTheBlockBack)
{
    c.setup(4, 4);
    fill(c, 5);
    int32_t held = mem.block_count();
    c.setup(8, 2);
    EXPECT_EQ(mem.block_count(), held - 1);
    EXPECT_EQ(c.count(), 0u);
    EXPECT_EQ(c.byte_capacity_, 0u);
    int64_t wide = 0x1122334455667788;
    ASSERT_TRUE(c.add(&wide));
    int64_t out = 0;
    ASSERT_TRUE(c.get_at(0, &out));
    EXPECT_EQ(out, wide);
}

TEST_F(CollectionTest, BadSizesFailCleanly)
{
    // A grow count of 0 still makes room for every item.
    c.setup(4, 0);
    fill(c, 3);
    EXPECT_EQ(items(c), (std::vector<int32_t>{0, 1, 2}));
    c.remove_at(0);
    EXPECT_EQ(c.count(), 2u);

    c.setup(4, 4);
    EXPECT_FALSE(c.add(nullptr));
    EXPECT_EQ(c.count(), 0u);

    // One step of items would pass 4 GB.
    c.setup(0x80000000u, 2);
    std::vector<char> big(16);
    EXPECT_FALSE(c.add(big.data()));
    EXPECT_EQ(c.count(), 0u);
    EXPECT_EQ(c.data_, nullptr);
}

} // namespace
