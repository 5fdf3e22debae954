/*
 * Checks both ways of using a BlockArray: numbers handed out by alloc and given back with
 * push_free, and the ordered form, where positions without gaps lead to such numbers. In both,
 * counting starts at 1 and a record keeps its address while others come and go.
 */
#include "enpath/BlockArray.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Rec
{
    int32_t a;
    int32_t b;
};

TEST(BlockArrayTest, RecordsStayPutAsTheArrayGrows)
{
    BlockArray arr;
    arr.init(sizeof(Rec), 2048);
    const Rec first{1, 2};
    const int32_t n1 = arr.alloc(&first);
    EXPECT_EQ(n1, 1);
    Rec* p1 = static_cast<Rec*>(arr.get(n1));
    // Fills the first block of 2048 to the brim, so the next alloc has to open a second one while
    // p1 is still held.
    for (int i = 2; i <= 2048; ++i)
        arr.alloc(nullptr);
    EXPECT_EQ(arr.block_count(), 1);
    EXPECT_EQ(arr.block_capacity(), 16);
    EXPECT_EQ(arr.alloc(nullptr), 2049);
    EXPECT_EQ(arr.block_count(), 2);
    EXPECT_EQ(arr.block_capacity(), 16); // room for 16 blocks before the next resize
    EXPECT_EQ(p1, arr.get(1));
    EXPECT_EQ(p1->b, 2);
    const Rec* zero = static_cast<const Rec*>(arr.get(2049));
    EXPECT_EQ(zero->a, 0);
    EXPECT_EQ(zero->b, 0);
}

TEST(BlockArrayTest, FreedNumbersComeBackLastFirstAndClearReusesTheBlocks)
{
    BlockArray arr;
    arr.init(sizeof(Rec), 4);
    for (int i = 0; i < 10; ++i)
        arr.alloc(nullptr);
    arr.push_free(5);
    arr.push_free(9);
    EXPECT_EQ(arr.alloc(nullptr), 9);
    EXPECT_EQ(arr.alloc(nullptr), 5);
    EXPECT_EQ(arr.alloc(nullptr), 11);

    void* p1 = arr.get(1);
    // Leaves a non-zero value behind, so the zero read after clear shows that the record was wiped
    // on being handed out again.
    const Rec r{7, 8};
    arr.set(&r, 1);
    arr.clear();
    EXPECT_EQ(arr.alloc(nullptr), 1);
    EXPECT_EQ(arr.get(1), p1);
    EXPECT_EQ(static_cast<Rec*>(p1)->a, 0); // handed out again: zeroed
    // 11 records at 4 a block took 3 blocks, and clear kept them all.
    EXPECT_EQ(arr.block_count(), 3);

    arr.free();
    EXPECT_EQ(arr.block_count(), 0);
    EXPECT_EQ(arr.highest(), 0);
}

TEST(BlockArrayTest, TheOrderedFormClosesGapsAndReusesNumbers)
{
    BlockArray arr;
    arr.init_ordered(sizeof(Rec), 2);
    EXPECT_EQ(arr.add_blank(3), 1);
    EXPECT_EQ(arr.count(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(static_cast<Rec*>(arr.at(i))->a, 0);
        const Rec r{i, 10 * i};
        arr.set_at(&r, i);
    }
    void* third = arr.at(3);
    // Only the order closes up: the record at position 3 becomes position 2 at the same address.
    arr.remove_at(2);
    EXPECT_EQ(arr.count(), 2);
    EXPECT_EQ(arr.at(2), third);
    EXPECT_EQ(static_cast<Rec*>(arr.at(2))->a, 3);

    const Rec r{4, 40};
    EXPECT_EQ(arr.add(&r), 3);   // the new position is the order count
    EXPECT_EQ(arr.highest(), 3); // and the number freed by the removal
    EXPECT_EQ(static_cast<Rec*>(arr.at(3))->b, 40);

    // Growing the order list keeps its contents.
    for (int i = 0; i < 20; ++i)
        arr.add(nullptr);
    EXPECT_EQ(arr.count(), 23);
    EXPECT_EQ(arr.at(2), third);

    arr.clear_ordered();
    EXPECT_EQ(arr.count(), 0);
    EXPECT_EQ(arr.add(nullptr), 1);
}

} // namespace
