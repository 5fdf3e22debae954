#include "ilib/CollectionR.h"
#include "ilib/Mem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Rec
{
    int32_t a;
    int32_t b;
};

// Reaches the slot block to build a full table without 65536 adds.
struct Probe : CollectionR
{
    using CollectionR::byte_size_;
    using CollectionR::slots_;
};

class CollectionRTest : public testing::Test
{
protected:
    void SetUp() override
    {
        blocks_ = mem.block_count();
        t.setup(sizeof(Rec), 4);
    }
    void TearDown() override
    {
        t.free();
        EXPECT_EQ(mem.block_count(), blocks_);
    }

    Probe t;
    int32_t blocks_ = 0;
};

TEST_F(CollectionRTest, AStaleHandleNeverMatchesTheSlotsNextRecord)
{
    Rec r{11, 12};
    uint32_t first = t.add(&r);
    EXPECT_EQ(first, 0x00000001u);
    EXPECT_TRUE(t.remove(first));
    Rec r2{21, 22};
    uint32_t second = t.add(&r2);
    EXPECT_EQ(second, 0x00000002u);
    EXPECT_EQ(CollectionR::slot_of(second), 0u);

    Rec out{-1, -1};
    EXPECT_FALSE(t.get(first, &out));
    EXPECT_EQ(out.a, -1);
    EXPECT_FALSE(t.remove(first));
    EXPECT_EQ(t.used_count(), 1u);
    EXPECT_TRUE(t.get(second, &out));
    EXPECT_EQ(out.a, 21);
    EXPECT_EQ(out.b, 22);
}

TEST_F(CollectionRTest, HandlesCarrySlotAndSerial)
{
    Rec r{0, 0};
    uint32_t h[6];
    for (int i = 0; i < 6; ++i) {
        r.a = i;
        h[i] = t.add(&r);
    }
    EXPECT_EQ(h[0], 0x00000001u);
    EXPECT_EQ(h[1], 0x00010002u);
    EXPECT_EQ(h[5], 0x00050006u);
    EXPECT_EQ(t.slot_count(), 8u);
    EXPECT_EQ(t.used_count(), 6u);

    // The first free slot is taken, with a fresh serial.
    EXPECT_TRUE(t.remove(h[2]));
    EXPECT_TRUE(t.remove(h[1]));
    EXPECT_EQ(t.add(&r), 0x00010007u);
    EXPECT_EQ(t.add(&r), 0x00020008u);
    EXPECT_EQ(t.add(&r), 0x00060009u);
}

TEST_F(CollectionRTest, HandlesThatNameNoLiveSlotFail)
{
    Rec r{5, 6};
    uint32_t h = t.add(&r);
    Rec out{-1, -1};
    for (uint32_t bad : {0u, h + 1, 0x00030001u, 0x00040001u, 0xFFFF0001u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(t.get(bad, &out));
        EXPECT_FALSE(t.remove(bad));
    }
    EXPECT_EQ(out.a, -1);
    EXPECT_EQ(t.used_count(), 1u);
    EXPECT_FALSE(t.get(h, nullptr));
}

TEST_F(CollectionRTest, SerialWrapsAfter0xFFFE)
{
    Rec r{1, 2};
    uint32_t h = 0;
    for (uint32_t i = 1; i <= 0xFFFE; ++i) {
        h = t.add(&r);
        ASSERT_EQ(h, i);
        t.remove(h);
    }
    EXPECT_EQ(t.add(&r), 0x00000001u);
    EXPECT_EQ(t.new_handle(3), 0x00030002u);
}

TEST_F(CollectionRTest, NewHandleRefusesSlotNumbersPast16Bits)
{
    EXPECT_EQ(t.new_handle(0xFFFF), 0xFFFF0001u);
    EXPECT_EQ(t.new_handle(0x10000), 0u);
    EXPECT_EQ(t.new_handle(0), 0x00000002u);
}

TEST_F(CollectionRTest, SlotsAreWalkedByNumber)
{
    Rec r{0, 0};
    uint32_t h[3];
    for (int i = 0; i < 3; ++i) {
        r.a = 100 + i;
        h[i] = t.add(&r);
    }
    t.remove(h[1]);
    Rec out{-1, -1};
    EXPECT_TRUE(t.get_slot(0, &out));
    EXPECT_EQ(out.a, 100);
    out.a = -1;
    EXPECT_FALSE(t.get_slot(1, &out));
    EXPECT_FALSE(t.get_slot(3, &out));
    EXPECT_FALSE(t.get_slot(4, &out));
    EXPECT_EQ(out.a, -1);
    EXPECT_TRUE(t.get_slot(2, &out));
    EXPECT_EQ(out.a, 102);

    EXPECT_TRUE(t.remove_slot(2));
    EXPECT_FALSE(t.remove_slot(2));
    EXPECT_FALSE(t.remove_slot(99));
    EXPECT_FALSE(t.get(h[2], &out));
    EXPECT_EQ(t.used_count(), 1u);
}

TEST_F(CollectionRTest, AnAddTakesTheLowestFreeSlotWhateverTheOrderOfRemovals)
{
    Rec r{0, 0};
    uint32_t h[6];
    for (uint32_t& x : h)
        x = t.add(&r);
    // Removed out of order, between adds, and one by its slot number.
    t.remove(h[4]);
    t.remove(h[1]);
    EXPECT_EQ(CollectionR::slot_of(t.add(&r)), 1u);
    t.remove_slot(3);
    t.remove(h[0]);
    for (uint32_t want : {0u, 3u, 4u, 6u, 7u, 8u})
        EXPECT_EQ(CollectionR::slot_of(t.add(&r)), want);
    EXPECT_EQ(t.used_count(), 9u);
    EXPECT_EQ(t.slot_count(), 12u);

    // After a trim and a copy the next free slots are the same.
    for (uint32_t n = 2; n < 9; ++n)
        t.remove_slot(n);
    t.trim();
    EXPECT_EQ(t.slot_count(), 4u);
    Probe d;
    d.copy(t);
    for (uint32_t want : {2u, 3u, 4u})
        EXPECT_EQ(CollectionR::slot_of(d.add(&r)), want);
    t.remove_slot(0);
    for (uint32_t want : {0u, 2u})
        EXPECT_EQ(CollectionR::slot_of(t.add(&r)), want);
    // A table freed and set up again starts from its first slot.
    t.setup(sizeof(Rec), 4);
    EXPECT_EQ(CollectionR::slot_of(t.add(&r)), 0u);
}

TEST_F(CollectionRTest, TrimCutsTrailingFreeBlocksButKeepsOne)
{
    Rec r{0, 0};
    uint32_t h[10];
    for (uint32_t& x : h)
        x = t.add(&r);
    EXPECT_EQ(t.slot_count(), 12u);
    for (int i = 3; i < 10; ++i)
        t.remove(h[i]);
    t.remove(h[0]);
    t.trim();
    EXPECT_EQ(t.slot_count(), 4u);
    EXPECT_EQ(mem.get_mem_size(t.slots_), 4u * 12);
    Rec out;
    EXPECT_TRUE(t.get(h[2], &out));

    // A used slot in the last block stops the trim.
    uint32_t more[3];
    for (uint32_t& x : more)
        x = t.add(&r);
    EXPECT_EQ(t.slot_count(), 8u);
    t.remove(more[0]);
    t.remove(more[1]);
    t.trim();
    EXPECT_EQ(t.slot_count(), 8u);

    t.remove(h[1]);
    t.remove(h[2]);
    t.remove(more[2]);
    t.trim();
    EXPECT_EQ(t.slot_count(), 4u);
    EXPECT_EQ(t.used_count(), 0u);
}

TEST_F(CollectionRTest, CopyHoldsTheSameHandles)
{
    Rec r{1, 1};
    uint32_t a = t.add(&r);
    r.a = 2;
    uint32_t b = t.add(&r);
    Probe d;
    d.copy(t);
    EXPECT_EQ(d.used_count(), 2u);
    EXPECT_NE(d.slots_, t.slots_);
    Rec out;
    ASSERT_TRUE(d.get(b, &out));
    EXPECT_EQ(out.a, 2);
    d.remove(a);
    EXPECT_TRUE(t.get(a, &out));
    // Both continue the same serial sequence.
    EXPECT_EQ(d.add(&r), t.add(&r) & 0xFFFFu);
    t.copy(t);
    EXPECT_EQ(t.used_count(), 3u);
}

TEST_F(CollectionRTest, FullOrUnusableTablesRefuseToAdd)
{
    Rec r{1, 1};
    EXPECT_EQ(t.add(nullptr), 0u);

    CollectionR none;
    EXPECT_EQ(none.add(&r), 0u);
    EXPECT_EQ(none.slot_count(), 0u);

    CollectionR huge;
    huge.setup(0xFFFFFFFFu, 1);
    EXPECT_EQ(huge.add(&r), 0u);
    huge.setup(0x7FFFFFFFu, 4);
    EXPECT_EQ(huge.add(&r), 0u);
    EXPECT_EQ(huge.slot_count(), 0u);

    // Every one of the 65536 slot numbers taken: no handle is left to give.
    Probe full;
    full.setup(0, 0x10000);
    uint32_t first = full.add(nullptr);
    EXPECT_EQ(first, 1u);
    ASSERT_EQ(full.slot_count(), 0x10000u);
    for (uint32_t n = 1; n < 0x10000; ++n) {
        uint32_t h = full.new_handle(n);
        std::memcpy(full.slots_ + 4 * n, &h, 4);
    }
    EXPECT_EQ(full.add(nullptr), 0u);
    EXPECT_EQ(full.slot_count(), 0x10000u);
    EXPECT_TRUE(full.remove(first));
    EXPECT_EQ(CollectionR::slot_of(full.add(nullptr)), 0u);
}

} // namespace
