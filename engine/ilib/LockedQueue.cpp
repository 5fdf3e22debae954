/*
 * Chains nodes through their own next pointers, adding at last_ and taking from first_. The
 * critical section itself is created by init and destroyed by free, so both must run while no
 * other thread uses the queue.
 */
#include "ilib/LockedQueue.h"

void LockedQueue::init()
{
    free();
    cs_ = std::make_unique<plat::CriticalSection>();
    first_ = nullptr;
    last_ = nullptr;
    initialised_ = 1;
}

void LockedQueue::free()
{
    if (!initialised_)
        return;
    {
        plat::CsLock lock(*cs_);
        Node* n = first_;
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        first_ = nullptr;
        last_ = nullptr;
    }
    cs_.reset();
    initialised_ = 0;
}

bool LockedQueue::push(Node* node)
{
    if (!initialised_ || !node)
        return false;
    plat::CsLock lock(*cs_);
    node->next = nullptr;
    if (last_)
        last_->next = node;
    else
        first_ = node;
    last_ = node;
    return true;
}

LockedQueue::Node* LockedQueue::pop()
{
    if (!initialised_)
        return nullptr;
    plat::CsLock lock(*cs_);
    Node* n = first_;
    if (!n)
        return nullptr;
    first_ = n->next;
    // Once the queue empties, last_ must not keep the popped node, or the next push would write
    // into a node the caller may have deleted.
    if (!first_)
        last_ = nullptr;
    n->next = nullptr;
    return n;
}
