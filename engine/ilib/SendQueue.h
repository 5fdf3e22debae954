// The frames of one connection that wait to be sent, oldest first. Frames
// are built in place in a node at the tail; sent nodes go to a free list
// and are taken again for frames that fit them.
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

    QueueNode* first;
    QueueNode* last;
    QueueNode* spare;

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
