#include "ilib/Blob.h"
#include "ilib/Mem.h"

#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class BlobTest : public testing::Test
{
protected:
    void SetUp() override { blocks_ = mem.block_count(); }
    void TearDown() override { EXPECT_EQ(mem.block_count(), blocks_); }
    int32_t blocks_ = 0;
};

TEST_F(BlobTest, OwnsAFilledBlockOfItsSize)
{
    {
        Blob b(40);
        ASSERT_NE(b.data(), nullptr);
        EXPECT_EQ(b.size(), 40u);
        EXPECT_EQ(mem.get_mem_size(b.data()), 40u);
        EXPECT_TRUE(filled_with(b.data(), 40, 0xEE));
        EXPECT_EQ(mem.block_count(), blocks_ + 1);
    }
    EXPECT_EQ(mem.block_count(), blocks_);
}

TEST_F(BlobTest, CopiesAreIndependent)
{
    Blob a(6);
    std::memcpy(a.data(), "abcdef", 6);
    Blob b(a);
    EXPECT_NE(b.data(), a.data());
    EXPECT_EQ(b.size(), 6u);
    EXPECT_EQ(std::memcmp(b.data(), "abcdef", 6), 0);
    static_cast<char*>(b.data())[0] = 'X';
    EXPECT_EQ(static_cast<char*>(a.data())[0], 'a');

    Blob c(100);
    c = a;
    EXPECT_EQ(c.size(), 6u);
    EXPECT_EQ(mem.get_mem_size(c.data()), 6u);
    EXPECT_EQ(std::memcmp(c.data(), "abcdef", 6), 0);
    c.assign(c);
    EXPECT_EQ(std::memcmp(c.data(), "abcdef", 6), 0);

    b.copy(c);
    EXPECT_EQ(std::memcmp(b.data(), "abcdef", 6), 0);
}

TEST_F(BlobTest, ResizeKeepsTheContentsUpToTheSmallerSize)
{
    Blob b(4);
    std::memcpy(b.data(), "wxyz", 4);
    b.resize(1000);
    EXPECT_EQ(b.size(), 1000u);
    EXPECT_EQ(std::memcmp(b.data(), "wxyz", 4), 0);
    b.resize(2);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(std::memcmp(b.data(), "wx", 2), 0);
    b.resize(0);
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.data(), nullptr);

    // An emptied blob copies and takes copies.
    Blob e(b);
    EXPECT_EQ(e.size(), 0u);
    Blob f(3);
    b.assign(f);
    EXPECT_EQ(b.size(), 3u);
    f.assign(e);
    EXPECT_EQ(f.size(), 0u);
}

} // namespace
