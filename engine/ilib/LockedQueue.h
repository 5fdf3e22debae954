// A first-in first-out queue of caller-made nodes under a critical section,
// so that two threads can hand work to each other. The queue owns the nodes
// it holds; a popped node belongs to the caller.
#pragma once

#include "win32/Sync.h"

#include <cstdint>
#include <memory>

class LockedQueue
{
public:
    // Derive the work items from this; the queue deletes what it still holds.
    struct Node
    {
        virtual ~Node() = default;
        Node* next = nullptr;
    };

    LockedQueue() = default;
    ~LockedQueue() { free(); }
    LockedQueue(const LockedQueue&) = delete;
    LockedQueue& operator=(const LockedQueue&) = delete;

    void init();
    // Destroys every node still queued.
    void free();
    // False when the queue is not initialised; the node then stays the caller's.
    bool push(Node* node);
    // The oldest node, or null.
    Node* pop();
    // Read without the lock: a hint only while another thread pushes.
    bool is_empty() const { return !initialised_ || !first_; }

private:
    int32_t initialised_ = 0;
    std::unique_ptr<plat::CriticalSection> cs_;
    Node* first_ = nullptr;
    Node* last_ = nullptr;
};
