// The bytes of one connection, collected until whole frames are there.
// Unread bytes lie between the read and the write offset of the main buffer.
// While a reader holds a pointer into it (locked), bytes that would need the
// buffer moved wait in a side buffer and join the main one at unlock, in
// their order of arrival. The lock guards against re-entry on one thread
// (a message callback that waits alertably), not against other threads.
//
// A plain record: it lives inside connection records that are copied and
// cleared as bytes, so it has no constructor; clear it before use.
#pragma once

#include <cstdint>

struct ReceiveStore
{
    // Room kept beyond what an append needs when a buffer grows.
    static constexpr int32_t grow_slack = 2092;
    // Most bytes (unread and waiting) a store takes before it refuses more.
    static constexpr int32_t max_bytes = 1 << 20;
    // A main buffer above this is given back once it has been read empty,
    // so that a burst leaves no lasting weight.
    static constexpr int32_t keep_bytes = 16384;

    int32_t capacity;
    int32_t read_offset;
    int32_t write_offset;
    uint8_t* buffer;
    int32_t locked;
    uint8_t* side;
    int32_t side_capacity;
    int32_t side_length;

    // Zeroes every field (owns nothing afterwards).
    void clear();
    // Frees both buffers and zeroes the fields.
    void free();
    // False, and nothing stored, when the store would hold more than max_bytes.
    bool append(const uint8_t* bytes, int32_t n);
    // The unread bytes and their count, locking the store; null (unlocked)
    // when there are none.
    uint8_t* peek(int32_t* available);
    void consume(int32_t n);
    void lock();
    void unlock();

    int32_t unread() const { return write_offset - read_offset; }
};
