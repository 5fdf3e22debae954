#include "ilib/StringBlocks.h"

#include "ilib/Mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int block_count(const StringBlocks& s)
{
    int n = 0;
    for (const StringBlocks::Block* b = s.first_block(); b; b = b->next)
        ++n;
    return n;
}

std::vector<int32_t> used_per_block(const StringBlocks& s)
{
    std::vector<int32_t> used;
    for (const StringBlocks::Block* b = s.first_block(); b; b = b->next)
        used.push_back(b->used);
    return used;
}

TEST(StringBlocks, StoresCopiesBackToBack)
{
    StringBlocks s;
    EXPECT_EQ(s.used_total(), 0);
    char* a = s.store("alpha");
    char* b = s.store("beta", -1);
    EXPECT_STREQ(a, "alpha");
    EXPECT_STREQ(b, "beta");
    EXPECT_EQ(b, a + 6);
    EXPECT_EQ(s.used_total(), 11);

    // At most length characters; a source that ends earlier stops there.
    char* c = s.store("gamma", 3);
    EXPECT_STREQ(c, "gam");
    char* d = s.store("de", 5);
    EXPECT_STREQ(d, "de");
    EXPECT_EQ(s.used_total(), 11 + 4 + 6);
    // A null source only reserves.
    char* e = s.store(nullptr, 7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::memcmp(e, "\0\0\0\0\0\0\0\0", 8), 0);
    EXPECT_EQ(s.used_total(), 11 + 4 + 6 + 8);
}

TEST(StringBlocks, FullBlockOpensTheNext)
{
    StringBlocks s;
    std::string big(3999, 'x');
    char* first = s.store(big.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(used_per_block(s), std::vector<int32_t>{4000});
    char* next = s.store("y");
    EXPECT_STREQ(next, "y");
    EXPECT_EQ(used_per_block(s), (std::vector<int32_t>{4000, 2}));
    EXPECT_EQ(std::strlen(first), 3999u); // stored strings never move
}

TEST(StringBlocks, TooLongNeverFitsAndOpensNoBlock)
{
    StringBlocks s;
    std::string huge(4000, 'h');
    EXPECT_EQ(s.store(huge.c_str()), nullptr);
    EXPECT_EQ(block_count(s), 0);
    EXPECT_EQ(s.store(nullptr, 4000), nullptr);
    EXPECT_NE(s.store(nullptr, 3999), nullptr);
    EXPECT_EQ(block_count(s), 1);
}

TEST(StringBlocks, OwnsOnlyTheUsedPart)
{
    StringBlocks s;
    char* a = s.store("abc");
    char* b = s.store("de");
    EXPECT_EQ(s.owns(a), a);
    EXPECT_EQ(s.owns(b + 2), b + 2);   // b's terminator
    EXPECT_EQ(s.owns(b + 3), nullptr); // just past the used part
    EXPECT_EQ(s.owns(a - 1), nullptr);
    const char* elsewhere = "abc";
    EXPECT_EQ(s.owns(elsewhere), nullptr);
    EXPECT_EQ(s.owns(nullptr), nullptr);
}

// Many blocks, wherever the allocator put them: each string is found in its
// own block, and the unused tail of every block, and every block after a
// reuse, belongs to none.
TEST(StringBlocks, OwnsFindsTheRightBlockAmongMany)
{
    StringBlocks s;
    std::vector<char*> starts;
    std::vector<char*> ends; // one past each block's used part
    for (int i = 0; i < 40; ++i) {
        char* a = s.store(std::string(2500 + i, 'a').c_str());
        ASSERT_NE(a, nullptr);
        starts.push_back(a);
        ends.push_back(a + 2500 + i + 1);
    }
    ASSERT_EQ(block_count(s), 40);
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.owns(starts[i]), starts[i]);
        EXPECT_EQ(s.owns(ends[i] - 1), ends[i] - 1);
        EXPECT_EQ(s.owns(ends[i]), nullptr);
        EXPECT_EQ(s.owns(starts[i] - 1), nullptr); // the block's header
    }
    s.reuse();
    for (char* a : starts)
        EXPECT_EQ(s.owns(a), nullptr);
    char* again = s.store("x");
    EXPECT_EQ(s.owns(again), again);
    s.free();
    EXPECT_EQ(s.owns(again), nullptr);
    char* fresh = s.store("fresh");
    EXPECT_EQ(s.owns(fresh), fresh);
}

TEST(StringBlocks, ReuseRefillsFromTheFirstBlock)
{
    StringBlocks s;
    std::string big(2999, 'b');
    s.store(big.c_str()); // block 1: 3000
    s.store(big.c_str()); // block 2: 3000
    s.store(big.c_str()); // block 3: 3000
    ASSERT_EQ(block_count(s), 3);
    const StringBlocks::Block* first = s.first_block();

    s.reuse();
    EXPECT_EQ(s.used_total(), 0);
    EXPECT_EQ(block_count(s), 3);
    char* again = s.store("again");
    EXPECT_EQ(again, first->text); // the memory stays

    // Too long for block 1 (current): its successor, block 2, takes it.
    std::string large(3995, 'm');
    s.store(large.c_str());
    EXPECT_EQ(used_per_block(s), (std::vector<int32_t>{6, 3996, 0}));
    // Too long for block 2 (current now): block 3 takes it.
    std::string small(599, 's');
    s.store(small.c_str());
    EXPECT_EQ(used_per_block(s), (std::vector<int32_t>{6, 3996, 600}));
    // Block 3 has no successor: a new fourth block, though block 1 has room.
    s.store(large.c_str());
    EXPECT_EQ(used_per_block(s), (std::vector<int32_t>{6, 3996, 600, 3996}));
}

TEST(StringBlocks, FreeReturnsEveryBlock)
{
    int32_t before = mem.block_count();
    {
        StringBlocks s;
        for (int i = 0; i < 10; ++i)
            s.store(std::string(1000, 'f').c_str());
        EXPECT_EQ(mem.block_count() - before, 4); // three strings a block
        s.free();
        EXPECT_EQ(mem.block_count(), before);
        EXPECT_EQ(s.first_block(), nullptr);
        EXPECT_EQ(s.used_total(), 0);
        s.store("after free");
        s.free_all();
        EXPECT_EQ(mem.block_count(), before);
        s.store("freed by the destructor");
    }
    EXPECT_EQ(mem.block_count(), before);
}

} // namespace
