// The frames of one connection that wait to be sent, oldest first. Frames
// are built in place in a node at the tail; sent nodes go to a free list
// and are taken again for frames that fit them. Frames that fit behind the
// last one share its node. The free list keeps a few nodes only, so that a
// queue that drained holds little.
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
    static constexpr uint32_t node_size = 2092;
    // Sent nodes kept for later frames; the rest are freed.
    static constexpr uint32_t max_spare = 16;

    QueueNode* first;
    QueueNode* last;
    QueueNode* spare;
    uint32_t queued;      // unsent bytes of the queued frames
    uint32_t spare_count; // nodes on the free list

    void clear();
    // Appends a frame of n bytes, copied from bytes when given; returns its
    // bytes for the encoder to fill.
    uint8_t* push(uint32_t n, const uint8_t* bytes);
    // The first frame's unsent bytes and their count, or null.
    const uint8_t* head(uint32_t* n) const;
    // Moves the first frame to the free list.
    void pop();
    void advance(uint32_t n);
    // Frees every queued frame (the free list stays).
    void drop_all();
    // Frees the queued frames and the free list.
    void free();
    bool empty() const { return first == nullptr; }
};
