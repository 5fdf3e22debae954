/*
 * Checks an allocator that links its live blocks in a list from oldest to newest and ends the
 * program on misuse. Most tests note the block count first and compare against it later, since
 * other code in the process may hold blocks. live_blocks walks the list and checks the links in
 * both directions. The fatal cases run in child processes and expect exit code 254, mostly with
 * the file and line of the caller in the message.
 */
#include "ilib/Mem.h"

#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The live blocks from the oldest, checking the back links on the way.
std::vector<const Mem::Block*> live_blocks()
{
    std::vector<const Mem::Block*> out;
    const Mem::Block* prev = nullptr;
    for (const Mem::Block* b = mem.first_block(); b; b = b->next) {
        EXPECT_EQ(b->prev, prev);
        EXPECT_EQ(b->magic, Mem::magic_live);
        out.push_back(b);
        prev = b;
    }
    // The last block reached must be the list's own end; for an empty list both are null.
    EXPECT_EQ(mem.last_block(), prev);
    return out;
}

TEST(Mem, GetFillsAndLinksNewestLast)
{
    int32_t before = mem.block_count();
    void* a = MEM_GET(10);
    void* b = MEM_GET_CLEAR(7);
    void* z = MEM_GET(0);
    // A new block is filled with 0xEE, so a read before the first write stands out; the CLEAR form
    // gives zeros. A size of 0 still gives a pointer of its own, which counts as a block and has
    // to be freed.
    EXPECT_TRUE(filled_with(a, 10, 0xEE));
    EXPECT_TRUE(filled_with(b, 7, 0x00));
    EXPECT_NE(z, nullptr);
    EXPECT_NE(z, a);
    EXPECT_EQ(mem.get_mem_size(a), 10u);
    EXPECT_EQ(mem.get_mem_size(z), 0u);
    EXPECT_EQ(mem.block_count(), before + 3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);

    auto blocks = live_blocks();
    ASSERT_GE(blocks.size(), 3u);
    // Blocks are linked at the end, so the three newest are a, b and z whatever was there before.
    EXPECT_EQ(blocks[blocks.size() - 3], Mem::header_of(a));
    EXPECT_EQ(blocks.back(), Mem::header_of(z));
    EXPECT_NE(mem.owner_thread(), 0u);

    MEM_DEL(z);
    MEM_DEL(b);
    MEM_DEL(a);
    EXPECT_EQ(mem.block_count(), before);
}

TEST(Mem, FreeingUnlinksFromEitherEnd)
{
    int32_t before = mem.block_count();
    void* a = MEM_GET(4);
    void* b = MEM_GET(4);
    void* c = MEM_GET(4);
    MEM_DEL(b);
    EXPECT_EQ(mem.block_count(), before + 2);
    // With b gone, its two neighbours must point at each other.
    EXPECT_EQ(Mem::header_of(a)->next, Mem::header_of(c));
    EXPECT_EQ(Mem::header_of(c)->prev, Mem::header_of(a));
    MEM_DEL(a);
    if (before == 0) {
        EXPECT_EQ(mem.first_block(), Mem::header_of(c));
    }
    EXPECT_EQ(Mem::header_of(c)->prev, nullptr);
    live_blocks();
    MEM_DEL(c);
    EXPECT_EQ(mem.block_count(), before);
}

TEST(Mem, ResizeRules)
{
    int32_t before = mem.block_count();

    // Null with size 0 makes no block, null with a real size acts like a plain get, and size 0 on
    // a block frees it.
    EXPECT_EQ(MEM_RESIZE(nullptr, 0), nullptr);
    EXPECT_EQ(mem.block_count(), before);

    void* a = MEM_RESIZE(nullptr, 12);
    EXPECT_TRUE(filled_with(a, 12, 0xEE));
    EXPECT_EQ(mem.block_count(), before + 1);

    // These bytes differ from the 0xEE fill, so a block that was made anew would be noticed.
    std::memset(a, 0x11, 12);
    EXPECT_EQ(MEM_RESIZE(a, 12), a); // same size: untouched
    EXPECT_TRUE(filled_with(a, 12, 0x11));

    EXPECT_EQ(MEM_RESIZE(a, 0), nullptr);
    EXPECT_EQ(mem.block_count(), before);
}

TEST(Mem, MovingResizeKeepsListPlaceAndContents)
{
    int32_t before = mem.block_count();
    void* a = MEM_GET(8);
    void* b = MEM_GET(8);
    void* c = MEM_GET(8);
    std::memset(b, 0x5A, 8);
    // Growing from 8 to 4,096 bytes may move the block. Both neighbours must then be linked to the
    // new header, and b must not be used again.
    void* b2 = MEM_RESIZE(b, 4096);
    EXPECT_EQ(mem.block_count(), before + 3);
    EXPECT_EQ(mem.get_mem_size(b2), 4096u);
    EXPECT_TRUE(filled_with(b2, 8, 0x5A));
    EXPECT_EQ(Mem::header_of(a)->next, Mem::header_of(b2));
    EXPECT_EQ(Mem::header_of(b2)->next, Mem::header_of(c));
    EXPECT_EQ(Mem::header_of(c)->prev, Mem::header_of(b2));

    void* b3 = MEM_RESIZE(b2, 3); // shrinking keeps the first bytes
    EXPECT_TRUE(filled_with(b3, 3, 0x5A));
    EXPECT_EQ(mem.get_mem_size(b3), 3u);
    live_blocks();
    MEM_DEL(a);
    MEM_DEL(b3);
    MEM_DEL(c);
    EXPECT_EQ(mem.block_count(), before);
}

TEST(Mem, ResizeCopyKeepsTheCallersOldSize)
{
    void* a = MEM_GET(16);
    std::memset(a, 0x33, 16);
    // The caller's old size counts, not the block's: only the first 10 of the 16 bytes have to
    // survive.
    void* b = mem.resize_copy(a, 10, 64, __FILE__, __LINE__);
    EXPECT_TRUE(filled_with(b, 10, 0x33));
    EXPECT_EQ(mem.get_mem_size(b), 64u);
    // An old size larger than the block is held to the block.
    void* c = mem.resize_copy(b, 1000, 2000, __FILE__, __LINE__);
    EXPECT_TRUE(filled_with(c, 10, 0x33));
    EXPECT_EQ(mem.resize_copy(c, 5, 0, __FILE__, __LINE__), nullptr);
}

TEST(Mem, TypedBlocksCountElements)
{
    struct Pair
    {
        int32_t a, b;
    };
    const int32_t before = mem.block_count();
    Pair* p = mem_resize<Pair>(nullptr, 3);
    ASSERT_NE(p, nullptr);
    // The typed form counts elements: 3 pairs of two 4-byte numbers are 24 bytes.
    EXPECT_EQ(mem.get_mem_size(p), 3 * sizeof(Pair));
    for (int i = 0; i < 3; ++i)
        p[i] = {i, -i};
    p = mem_resize(p, 5);
    EXPECT_EQ(mem.get_mem_size(p), 5 * sizeof(Pair));
    EXPECT_EQ(p[2].b, -2);

    // A copy keeps the first count elements in a block of alloc elements.
    Pair* c = mem_copy(p, 2, 4);
    EXPECT_EQ(mem.get_mem_size(c), 4 * sizeof(Pair));
    EXPECT_EQ(c[1].a, 1);
    // Elements 2 and 3 were not copied and still hold the fill of a new block.
    EXPECT_TRUE(filled_with(c + 2, 2 * sizeof(Pair), 0xEE));
    EXPECT_EQ(mem.block_count(), before + 2);

    mem_free(c);
    // mem_free clears the caller's own pointer as well.
    EXPECT_EQ(c, nullptr);
    mem_free(c); // a null pointer is left alone
    EXPECT_EQ(mem_resize(p, 0), nullptr);
    EXPECT_EQ(mem.block_count(), before);
}

using MemDeathTest = testing::Test;

TEST_F(MemDeathTest, TypedSizesBeyondABlockAreFatalWithTheCallersPlace)
{
    // With 4-byte elements, 2^31 of them need 2^33 bytes. 2^30 + 1 need 2^32 + 4, which a 32-bit
    // size would turn into 4, so the range has to be checked before the size is narrowed.
    const struct
    {
        const char* name;
        int64_t count;
    } cases[] = {
        {"past 4 GiB", int64_t(1) << 31},
        {"wraps to a small size", (int64_t(1) << 30) + 1},
        {"negative", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(mem_resize<uint32_t>(nullptr, c.count), testing::ExitedWithCode(254),
                    "Mem - block size out of range, File name:.*Mem_test.cpp, line no.:[0-9]+");
    }
    // 2^29 elements of 8 bytes make 2^32 bytes, one more than a 32-bit size can hold.
    EXPECT_EXIT(mem_copy<uint64_t>(nullptr, 0, int64_t(1) << 29), testing::ExitedWithCode(254),
                "block size out of range");
}

TEST_F(MemDeathTest, FreeingNullIsFatalWithTheCallersPlace)
{
    EXPECT_EXIT(mem.del(nullptr, "room.cpp", 321), testing::ExitedWithCode(254),
                "Mem::del - Free value not found, File name:room.cpp, line no.:321");
}

TEST_F(MemDeathTest, FreeingAPointerThatIsNoLiveBlockIsFatal)
{
    EXPECT_EXIT(
        {
            alignas(16) unsigned char fake[64] = {};
            mem.del(fake + 32, "unit.cpp", 7);
        },
        testing::ExitedWithCode(254), "Free value not found, File name:unit.cpp, line no.:7");
}

TEST_F(MemDeathTest, SizeOfNullIsFatal)
{
    EXPECT_EXIT(mem.get_mem_size(nullptr), testing::ExitedWithCode(254),
                "Error: Mem::get_mem_size\\(\\).");
}

} // namespace
