// The frames of one connection that wait to be sent, oldest first. Frames
// are built in place in a node at the tail; sent nodes go to a free list
// and are taken again for frames that fit them. Frames that fit behind the
// last one share its node. While frames wait every sent node is kept for
// the next ones; once the queue drains only a few stay, so that it holds
// little.
//
// A plain record: it lives inside connection records that are copied and
// cleared as bytes, so it has no constructor; clear it before use.
#pragma once

#include <cstdint>

struct QueueNode
{
    QueueNode* next;
    uint32_t length;
    uint32_t sent;
    uint32_t capacity;

    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
};

struct SendQueue
{
    // Room of a node: a few frames each, so that a queue that grows holds
    // about the bytes it waits to send.
    static constexpr uint32_t node_size = 8192;
    // Sent nodes kept once the queue has drained; the rest are freed then.
    static constexpr uint32_t max_spare = 4;

    QueueNode* first;
    QueueNode* last;
    QueueNode* spare;
    uint32_t queued;      // unsent bytes of the queued frames
    uint32_t spare_count; // nodes on the free list

    void clear();
    // Appends a frame of n bytes, copied from bytes when given; returns its
    // bytes for the encoder to fill.
    uint8_t* push(uint32_t n, const uint8_t* bytes);
    // The first node's unsent bytes (one or more frames) and their count, or null.
    const uint8_t* head(uint32_t* n) const;
    // Moves the first node to the free list.
    void pop();
    void advance(uint32_t n);
    // n bytes of the first node went to a send: advance, and pop it once
    // all of it went.
    void consume(uint32_t n);
    // Frees every queued frame (the free list stays).
    void drop_all();
    // Frees the queued frames and the free list.
    void free();
    bool empty() const { return first == nullptr; }
};
