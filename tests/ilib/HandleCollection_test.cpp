/*
 * Checks a collection that keeps fixed-size records in a movable order and names each one by a
 * handle. A handle stays with its record while removals and moves shift the positions. The fixture
 * adds the records 0 to 4 and keeps their handles in h; in_order reads the collection back by
 * position. TearDown compares memory block counts, so a test must leave no block of its own
 * behind.
 */
#include "ilib/HandleCollection.h"
#include "ilib/Mem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> in_order(const HandleCollection& hc)
{
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < hc.count(); ++i) {
        int32_t v = -1;
        EXPECT_TRUE(hc.get_record_at(i, &v));
        out.push_back(v);
    }
    return out;
}

class HandleCollectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        blocks_ = mem.block_count();
        hc.setup(4, 2);
        for (int32_t v = 0; v < 5; ++v)
            h[v] = hc.add(&v);
    }
    void TearDown() override
    {
        hc.free();
        EXPECT_EQ(mem.block_count(), blocks_);
    }

    HandleCollection hc;
    uint32_t h[5] = {};
    int32_t blocks_ = 0;
};

TEST_F(HandleCollectionTest, AddPutsEachRecordLast)
{
    EXPECT_EQ(hc.count(), 5u);
    EXPECT_EQ(in_order(hc), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    for (uint32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hc.find(h[i]), i);
        int32_t v = -1;
        EXPECT_TRUE(hc.get_record(h[i], &v));
        EXPECT_EQ(v, int32_t(i));
    }
    // An unknown handle gives count(), one past the last position.
    EXPECT_EQ(hc.find(0), 5u);
    EXPECT_EQ(hc.find(0x12340001), 5u);
    int32_t v = -1;
    EXPECT_FALSE(hc.get_record_at(5, &v));
    // A failed read leaves the caller's value as it was.
    EXPECT_EQ(v, -1);
}

TEST_F(HandleCollectionTest, RemovingDropsTheRecordAndItsPlace)
{
    EXPECT_TRUE(hc.remove(h[1]));
    // Position 2 is counted after the first removal, when the order is 0, 2, 3, 4.
    EXPECT_TRUE(hc.remove_at(2)); // the record 3
    EXPECT_EQ(in_order(hc), (std::vector<int32_t>{0, 2, 4}));
    int32_t v = -1;
    EXPECT_FALSE(hc.get_record(h[1], &v));
    EXPECT_FALSE(hc.get_record(h[3], &v));
    EXPECT_EQ(v, -1);
    EXPECT_EQ(hc.find(h[3]), 3u);

    EXPECT_FALSE(hc.remove(h[1]));
    EXPECT_FALSE(hc.remove(0));
    EXPECT_FALSE(hc.remove_at(3));
    EXPECT_EQ(hc.count(), 3u);

    // A new record in a freed slot does not answer to the old handle.
    int32_t nine = 9;
    uint32_t n = hc.add(&nine);
    // The slot is used again but the handle differs, which is what keeps the old h[1] dead.
    EXPECT_EQ(CollectionR::slot_of(n), CollectionR::slot_of(h[1]));
    EXPECT_NE(n, h[1]);
    EXPECT_FALSE(hc.get_record(h[1], &v));
    EXPECT_EQ(in_order(hc), (std::vector<int32_t>{0, 2, 4, 9}));
}

TEST_F(HandleCollectionTest, MovesChangeOnlyTheOrder)
{
    // The target is a position in the finished order: the records behind the moved one close up
    // before it is put back.
    EXPECT_TRUE(hc.move(0, 2));
    EXPECT_EQ(in_order(hc), (std::vector<int32_t>{1, 2, 0, 3, 4}));
    EXPECT_TRUE(hc.move_to(h[4], 0));
    EXPECT_EQ(in_order(hc), (std::vector<int32_t>{4, 1, 2, 0, 3}));
    EXPECT_TRUE(hc.move_to(h[4], hc.count()));
    EXPECT_EQ(in_order(hc), (std::vector<int32_t>{1, 2, 0, 3, 4}));
    EXPECT_FALSE(hc.move_to(0x00090001, 0));
    int32_t v = -1;
    EXPECT_TRUE(hc.get_record(h[0], &v));
    EXPECT_EQ(v, 0);
}

TEST_F(HandleCollectionTest, CopyIsIndependent)
{
    HandleCollection d;
    d.copy(hc);
    EXPECT_EQ(in_order(d), in_order(hc));
    d.remove(h[0]);
    // A target past the end means last: 1, 2, 3, 4 becomes 2, 3, 4, 1.
    d.move(0, 9);
    EXPECT_EQ(in_order(d), (std::vector<int32_t>{2, 3, 4, 1}));
    EXPECT_EQ(in_order(hc), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    int32_t v = -1;
    EXPECT_TRUE(hc.get_record(h[0], &v));
}

TEST_F(HandleCollectionTest, SetupStartsEmpty)
{
    // A second setup drops the five records and switches to 8-byte ones. The old blocks must be
    // released, or the count in TearDown fails.
    hc.setup(8, 3);
    EXPECT_EQ(hc.count(), 0u);
    int64_t wide = 0x0102030405060708;
    uint32_t n = hc.add(&wide);
    EXPECT_NE(n, 0u);
    int64_t out = 0;
    EXPECT_TRUE(hc.get_record(n, &out));
    EXPECT_EQ(out, wide);
    // 0 reports that nothing was added, so it cannot serve as a handle.
    EXPECT_EQ(hc.add(nullptr), 0u);
    EXPECT_EQ(hc.count(), 1u);
}

} // namespace
