/*
 * Holds outgoing frames in a linked list of nodes. push fills the tail, head shows what the first
 * node still has to send, and consume records what went out. Emptied nodes pass to the spare list,
 * which push searches before it allocates. Each change keeps queued equal to the unsent bytes in
 * the list.
 */
#include "ilib/SendQueue.h"

#include "ilib/Mem.h"

#include <cstring>

void SendQueue::clear()
{
    // Nothing is freed here, so a queue that holds nodes needs free first.
    first = last = spare = nullptr;
    queued = spare_count = 0;
}

uint8_t* SendQueue::push(uint32_t n, const uint8_t* bytes)
{
    // A frame that fits behind the last one shares its node: a queue that
    // grows holds about the bytes it waits to send, and they go in fewer sends.
    if (last && last->capacity - last->length >= n) {
        uint8_t* at = last->bytes() + last->length;
        last->length += n;
        queued += n;
        if (bytes && n)
            std::memcpy(at, bytes, n);
        return at;
    }
    QueueNode* node = nullptr;
    // First fit. p addresses the link to a node, so the list head and later nodes are unlinked
    // alike.
    for (QueueNode** p = &spare; *p; p = &(*p)->next) {
        if ((*p)->capacity >= n) {
            node = *p;
            *p = node->next;
            --spare_count;
            break;
        }
    }
    if (!node) {
        // A frame above 8192 bytes gets a node of exactly its own size.
        uint32_t capacity = n > node_size ? n : node_size;
        node =
            static_cast<QueueNode*>(MEM_GET(static_cast<uint32_t>(sizeof(QueueNode)) + capacity));
        node->capacity = capacity;
    }
    node->next = nullptr;
    node->length = n;
    node->sent = 0;
    queued += n;
    if (bytes && n)
        std::memcpy(node->bytes(), bytes, n);
    if (last)
        last->next = node;
    else
        first = node;
    last = node;
    return node->bytes();
}

const uint8_t* SendQueue::head(uint32_t* n) const
{
    if (!first) {
        *n = 0;
        return nullptr;
    }
    *n = first->length - first->sent;
    return first->bytes() + first->sent;
}

void SendQueue::pop()
{
    QueueNode* node = first;
    if (!node)
        return;
    first = node->next;
    if (!first)
        last = nullptr;
    // Unsent bytes leave the count too, so popping a half-sent node keeps queued right.
    queued -= node->length - node->sent;
    node->length = node->sent = 0;
    node->next = spare;
    spare = node;
    ++spare_count;
    // Drained: keep a few nodes for the next frames, give the rest back.
    while (!first && spare_count > max_spare) {
        QueueNode* next = spare->next;
        MEM_DEL(spare);
        spare = next;
        --spare_count;
    }
}

void SendQueue::consume(uint32_t n)
{
    advance(n);
    // A node of length 0 is popped as well, even with n of 0.
    if (first && first->sent >= first->length)
        pop();
}

void SendQueue::advance(uint32_t n)
{
    if (!first)
        return;
    // Stops at the node's length: with 60 of 100 bytes sent, an advance of 50 counts 40.
    const uint32_t sent = first->sent + n < first->length ? first->sent + n : first->length;
    queued -= sent - first->sent;
    first->sent = sent;
}

void SendQueue::drop_all()
{
    while (first) {
        QueueNode* next = first->next;
        MEM_DEL(first);
        first = next;
    }
    last = nullptr;
    queued = 0;
}

void SendQueue::free()
{
    drop_all();
    while (spare) {
        QueueNode* next = spare->next;
        MEM_DEL(spare);
        spare = next;
    }
    spare_count = 0;
}
