/*
 * Checks a byte queue that one side appends to while another reads in place. A successful peek
 * locks the store, and until unlock new bytes that cannot join the buffer wait in a side block, so
 * the reader's pointer stays valid. Unlock then brings them in behind the older bytes.
 */
#include "ilib/ReceiveStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies the unread bytes without consuming them. The copy is made before unlock, since the
// pointer is good only while the lock holds. An empty store gives null and takes no lock, hence
// the conditional unlock.
std::string unread(ReceiveStore& s)
{
    int32_t n = 0;
    uint8_t* p = s.peek(&n);
    std::string out = p ? std::string(reinterpret_cast<char*>(p), static_cast<size_t>(n)) : "";
    if (p)
        s.unlock();
    return out;
}

void put(ReceiveStore& s, const std::string& text)
{
    ASSERT_TRUE(
        s.append(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size())));
}

TEST(ReceiveStore, AppendPeekConsumeKeepTheUnreadBytesInOrder)
{
    ReceiveStore s;
    s.clear();
    int32_t n = -1;
    EXPECT_EQ(s.peek(&n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(s.locked);

    put(s, "hello ");
    put(s, "world");
    EXPECT_EQ(s.capacity, 6 + ReceiveStore::grow_slack); // the first block
    EXPECT_EQ(unread(s), "hello world");
    s.consume(6);
    EXPECT_EQ(unread(s), "world");
    s.consume(100); // never past the write offset
    EXPECT_EQ(unread(s), "");
    EXPECT_EQ(s.read_offset, s.write_offset);
    s.free();
    EXPECT_EQ(s.buffer, nullptr);
    EXPECT_EQ(s.capacity, 0);
}

TEST(ReceiveStore, BytesArrivingWhileLockedWaitAndKeepTheirOrder)
{
    ReceiveStore s;
    s.clear();
    // The first append sizes the buffer for twice its bytes; the second fills it.
    put(s, std::string(ReceiveStore::grow_slack, 'a'));
    put(s, std::string(ReceiveStore::grow_slack, 'a'));
    ASSERT_EQ(s.write_offset, s.capacity);
    const int32_t capacity = s.capacity;
    int32_t n = 0;
    uint8_t* p = s.peek(&n);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(s.locked);
    // Does not fit without moving the buffer a reader points into.
    put(s, "BC");
    put(s, "D"); // would fit, but queues behind what waits
    EXPECT_EQ(s.capacity, capacity);
    EXPECT_EQ(s.buffer + s.read_offset, p);
    EXPECT_EQ(s.side_length, 3);
    // Consuming under the lock is allowed; the three waiting bytes join only at unlock.
    s.consume(n);
    s.unlock();
    EXPECT_EQ(s.side, nullptr);
    EXPECT_EQ(unread(s), "BCD");
    s.free();
}

TEST(ReceiveStore, RefusesMoreThanItTakes)
{
    ReceiveStore s;
    s.clear();
    std::string big(ReceiveStore::max_bytes / 2, 'x');
    put(s, big);
    put(s, big);
    // The store is exactly full, so even one byte is refused and the unread count stays.
    EXPECT_FALSE(s.append(reinterpret_cast<const uint8_t*>("y"), 1));
    EXPECT_EQ(s.unread(), ReceiveStore::max_bytes);
    s.consume(10);
    EXPECT_TRUE(s.append(reinterpret_cast<const uint8_t*>("y"), 1));
    s.free();
}

} // namespace
