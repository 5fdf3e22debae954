/*
 * Checks a byte queue whose bytes live in one block from the shared mem allocator, and the records
 * stored in it. A writer calls reserve(), which lengthens the queue and hands back the start of
 * the new bytes, while rewind() sets the size to zero and the read pointer to the start of the
 * block. RecordBuf walks length-prefixed records over a queue it is pointed at with set(). The
 * fixture compares mem's block count before and after each test, so a queue that keeps its block
 * fails the test even when its contents were right.
 */
#include "ilib/Mem.h"
#include "ilib/Vqueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class VqueueTest : public testing::Test
{
protected:
    void SetUp() override { blocks_ = mem.block_count(); }
    // Queues are locals of the test body, so their destructors have run by now and the count must
    // be back at the SetUp value.
    void TearDown() override { EXPECT_EQ(mem.block_count(), blocks_); }
    int32_t blocks_ = 0;
};

std::string written(const Vqueue& q)
{
    // begin() is null while nothing is allocated, and std::string must not be built from a null
    // pointer, so an empty queue takes the other branch.
    return q.size() > 0 ? std::string(q.begin(), size_t(q.size())) : std::string();
}

// Copies the text without its terminating zero, so "abc" adds three bytes. A failed ASSERT_NE
// leaves only this helper, and the calling test goes on.
void put(Vqueue& q, const char* text)
{
    int32_t n = int32_t(std::strlen(text));
    char* p = q.reserve(n);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, text, size_t(n));
}

TEST_F(VqueueTest, GrowRoundsUpToWholePages)
{
    struct Case
    {
        int32_t n;
        int32_t capacity;
    };
    // Growth goes to the next page boundary strictly above n: 4095 gives 4096, but 4096 gives
    // 8192. Zero needs no room and succeeds without a block, and a negative size fails.
    const Case cases[] = {{0, 0},       {1, 4096},    {100, 4096},   {4095, 4096},
                          {4096, 8192}, {8191, 8192}, {8192, 12288}, {-5, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        Vqueue q;
        EXPECT_EQ(q.grow(k.n), k.n >= 0);
        EXPECT_EQ(q.capacity(), k.capacity);
        if (k.capacity > 0) {
            EXPECT_EQ(mem.get_mem_size(q.begin()), uint32_t(k.capacity));
        }
    }
    // Enough room already: nothing changes.
    Vqueue q(5000);
    // The constructor takes its size exactly, 5000 here; only growth rounds to pages. The same
    // address afterwards shows that no new block was made.
    char* before = q.begin();
    EXPECT_TRUE(q.grow(5000));
    EXPECT_EQ(q.begin(), before);
    EXPECT_EQ(q.capacity(), 5000);
    EXPECT_FALSE(q.grow(0x7FFFFFFF));
    EXPECT_EQ(q.capacity(), 5000);
}

TEST_F(VqueueTest, ReserveAllocatesAndAdvances)
{
    Vqueue q;
    EXPECT_EQ(q.begin(), nullptr);
    char* p = q.reserve(10);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, q.begin());
    EXPECT_EQ(q.size(), 10);
    EXPECT_EQ(q.capacity(), 4096);
    // The second piece starts where the first ended, at offset 10, because reserve() itself
    // advances the size.
    EXPECT_EQ(q.reserve(6), q.begin() + 10);
    EXPECT_EQ(q.size(), 16);

    q.rewind();
    EXPECT_EQ(q.size(), 0);
    EXPECT_EQ(q.read_ptr(), q.begin());
    EXPECT_EQ(q.reserve(3), q.begin());
}

TEST_F(VqueueTest, GrowthKeepsTheBytesAndMovesTheReadPointer)
{
    Vqueue q(8);
    EXPECT_EQ(q.capacity(), 8);
    EXPECT_EQ(q.size(), 0);
    // The read pointer stays null until rewind() sets it, even though the block exists.
    EXPECT_EQ(q.read_ptr(), nullptr);
    put(q, "hello");
    q.rewind();
    put(q, "hello");
    std::vector<char> page(5000, 'z');
    // 5 + 5000 = 5005 bytes exceed the 8 available, so the block is replaced by one of 8192. The
    // read pointer must follow to the new block, or it would point into the old one.
    char* p = q.reserve(5000);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, page.data(), page.size());
    EXPECT_EQ(q.capacity(), 8192);
    EXPECT_EQ(q.read_ptr(), q.begin());
    EXPECT_EQ(written(q).substr(0, 6), "helloz");
}

TEST_F(VqueueTest, BadSizesLeaveTheQueueAlone)
{
    Vqueue q;
    put(q, "abc");
    // Adding 0x7FFFFFFF to the 3 bytes present overflows int32_t. With 0x7FFFF000 the sum still
    // fits, but rounding it up to a page gives 0x80000000, which does not.
    for (int32_t n : {-1, -4096, 0x7FFFFFFF, 0x7FFFF000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(q.reserve(n), nullptr);
        EXPECT_EQ(q.size(), 3);
        EXPECT_EQ(written(q), "abc");
    }
    Vqueue none(-3);
    EXPECT_EQ(none.begin(), nullptr);
    EXPECT_EQ(none.capacity(), 0);
}

TEST_F(VqueueTest, CopiesHoldTheWrittenBytesAndTheReadOffset)
{
    Vqueue q;
    put(q, "abcdef");
    q.rewind();
    // Overwrites the first three of six old bytes. The stale "def" lies beyond the size, and the
    // copies must report "xyz" only.
    put(q, "xyz");
    Vqueue c(q);
    EXPECT_NE(c.begin(), q.begin());
    EXPECT_EQ(c.capacity(), q.capacity());
    EXPECT_EQ(written(c), "xyz");
    EXPECT_EQ(c.read_ptr(), c.begin());

    Vqueue a;
    EXPECT_TRUE(a.assign(q));
    EXPECT_EQ(written(a), "xyz");
    EXPECT_EQ(a.read_ptr(), a.begin());
    // Self-assignment must keep the bytes, so the block cannot be released before it is read.
    EXPECT_TRUE(a.assign(a));
    EXPECT_EQ(written(a), "xyz");

    Vqueue empty;
    Vqueue e(empty);
    EXPECT_EQ(e.begin(), nullptr);
    // Assigning an empty queue also clears the read pointer c had from its first copy.
    c = empty;
    EXPECT_EQ(c.size(), 0);
    EXPECT_EQ(c.read_ptr(), nullptr);
}

TEST_F(VqueueTest, AppendConsumeAndSwap)
{
    Vqueue a;
    Vqueue b;
    put(a, "head");
    put(b, "tail");
    char* at = a.append(b);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at, a.begin() + 4);
    EXPECT_EQ(written(a), "headtail");
    // Source and destination are the same queue, so the count to copy is the 8 bytes held before
    // the append, not the size after it.
    a.append(a);
    EXPECT_EQ(written(a), "headtailheadtail");

    a.rewind();
    put(a, "0123456789");
    // The remaining bytes move to the front of the block, so begin() still addresses the first
    // unread byte. The result is the count really removed: 0 for a negative request, 6 when 100
    // are asked of 6.
    EXPECT_EQ(a.consume(4), 4);
    EXPECT_EQ(written(a), "456789");
    // The read pointer stays inside the block.
    EXPECT_EQ(a.read_ptr(), a.begin());
    EXPECT_EQ(a.consume(-2), 0);
    EXPECT_EQ(a.consume(100), 6);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.consume(1), 0);

    put(a, "left");
    char* a_block = a.begin();
    char* b_block = b.begin();
    // Blocks change owner and no bytes are copied, hence the crossed addresses. The read pointer
    // set by a.rewind() goes along to b.
    a.swap(b);
    EXPECT_EQ(a.begin(), b_block);
    EXPECT_EQ(b.begin(), a_block);
    EXPECT_EQ(written(a), "tail");
    EXPECT_EQ(written(b), "left");
    EXPECT_EQ(b.read_ptr(), b.begin());
}

TEST_F(VqueueTest, FreeEmptiesTheQueueForReuse)
{
    Vqueue q;
    put(q, "abc");
    q.free();
    EXPECT_EQ(q.begin(), nullptr);
    EXPECT_EQ(q.size(), 0);
    EXPECT_EQ(q.capacity(), 0);
    // A second free() on an empty queue has no effect, and the next reserve() allocates afresh.
    q.free();
    put(q, "again");
    EXPECT_EQ(written(q), "again");
}

TEST_F(VqueueTest, PlainRecordsTakeTheirLengthPlusTwo)
{
    Vqueue q;
    EXPECT_EQ(q.put_record("abc", 3), 3);
    EXPECT_EQ(q.size(), 5);
    EXPECT_EQ(q.put_record(nullptr, 0), 0);
    EXPECT_EQ(q.put_record("hello", 5), 5);
    // The length comes first as two bytes, low byte first. The literal is split after each header
    // because a, b and c are hex digits and would extend the escape, and 14 is passed because of
    // the embedded zeros.
    EXPECT_EQ(written(q), std::string("\x03\x00"
                                      "abc"
                                      "\x00\x00"
                                      "\x05\x00"
                                      "hello",
                                      14));

    RecordBuf r;
    r.set(&q, 0);
    std::vector<std::string> seen;
    std::vector<int32_t> offsets;
    while (!r.at_end()) {
        int32_t n = -1;
        const char* p = r.current(&n);
        // An empty record still gives a non-null pointer with n = 0, so null is left to mean that
        // no record can be read.
        ASSERT_NE(p, nullptr);
        seen.emplace_back(p, size_t(n));
        offsets.push_back(r.offset());
        r.next();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"abc", "", "hello"}));
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 5, 7}));
    EXPECT_EQ(r.current(), nullptr);
}

TEST_F(VqueueTest, TaggedRecordsCarryTheirTag)
{
    Vqueue q;
    EXPECT_EQ(q.put_tagged_record("ab", 2, 0x01020304), 2);
    EXPECT_EQ(q.put_tagged_record("xyz", 3, -2), 3);
    // The header is six bytes: the length, then the tag as four bytes, low byte first, so -2
    // becomes FE FF FF FF. The total is (6 + 2) + (6 + 3) = 17.
    EXPECT_EQ(written(q), std::string("\x02\x00\x04\x03\x02\x01"
                                      "ab"
                                      "\x03\x00\xFE\xFF\xFF\xFF"
                                      "xyz",
                                      17));
    RecordBuf r(RecordBuf::tagged);
    r.set(&q, 0);
    int32_t n = 0;
    int32_t tag = 0;
    ASSERT_NE(r.current(&n, &tag), nullptr);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(tag, 0x01020304);
    r.next();
    EXPECT_EQ(r.offset(), 8);
    const char* p = r.current(&n, &tag);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, size_t(n)), "xyz");
    EXPECT_EQ(tag, -2);
    r.next();
    EXPECT_TRUE(r.at_end());
}

TEST_F(VqueueTest, RecordsThatDoNotFitAreRefused)
{
    Vqueue q;
    std::vector<char> big(0x10000, 'a');
    // The length field has 16 bits, so 0xFFFF is the largest record; 0x10000 would be stored as 0.
    // Refusal is -1 because 0 is the valid result for an empty record, and a refused record leaves
    // no header behind.
    EXPECT_EQ(q.put_record(big.data(), 0x10000), -1);
    EXPECT_EQ(q.put_record(nullptr, 3), -1);
    EXPECT_EQ(q.put_record("x", -1), -1);
    EXPECT_EQ(q.put_tagged_record(big.data(), 0x10000, 1), -1);
    EXPECT_EQ(q.size(), 0);
    EXPECT_EQ(q.put_record(big.data(), 0xFFFF), 0xFFFF);
    EXPECT_EQ(q.size(), 0x10001);
}

TEST_F(VqueueTest, ACursorNeverReadsPastTheWrittenBytes)
{
    Vqueue q;
    q.put_record("abc", 3);
    // A length that claims more bytes than were written.
    char* p = q.reserve(4);
    std::memcpy(p, "\x10\x00xy", 4);

    RecordBuf r;
    r.set(&q, 0);
    r.next();
    EXPECT_EQ(r.offset(), 5);
    EXPECT_FALSE(r.at_end());
    EXPECT_EQ(r.current(), nullptr);
    // The header claims 16 bytes where 2 follow, so next() goes to the end instead of to an offset
    // beyond the data.
    r.next();
    EXPECT_TRUE(r.at_end());

    // Only one byte of a header left; the tagged form needs six.
    r.set_offset(8);
    EXPECT_EQ(r.current(), nullptr);
    RecordBuf t(RecordBuf::tagged);
    // Nine bytes are written, so four remain from offset 5, too few for a tagged header.
    t.set(&q, 5);
    EXPECT_EQ(t.current(), nullptr);
    t.set_offset(-3);
    EXPECT_TRUE(t.at_end());
    RecordBuf unset;
    EXPECT_TRUE(unset.at_end());
    EXPECT_EQ(unset.current(), nullptr);
}

} // namespace
