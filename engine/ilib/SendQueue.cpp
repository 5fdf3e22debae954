#include "ilib/SendQueue.h"

#include "ilib/Mem.h"

#include <cstring>

void SendQueue::clear()
{
    first = last = spare = nullptr;
}

uint8_t* SendQueue::push(uint32_t n, const uint8_t* bytes)
{
    QueueNode* node = nullptr;
    for (QueueNode** p = &spare; *p; p = &(*p)->next) {
        if ((*p)->capacity >= n) {
            node = *p;
            *p = node->next;
            break;
        }
    }
    if (!node) {
        uint32_t capacity = n > node_size ? n : node_size;
        node =
            static_cast<QueueNode*>(MEM_GET(static_cast<uint32_t>(sizeof(QueueNode)) + capacity));
        node->capacity = capacity;
    }
    node->next = nullptr;
    node->length = n;
    node->sent = 0;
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
    node->length = node->sent = 0;
    node->next = spare;
    spare = node;
}

void SendQueue::advance(uint32_t n)
{
    if (first)
        first->sent = first->sent + n < first->length ? first->sent + n : first->length;
}

void SendQueue::drop_all()
{
    while (first) {
        QueueNode* next = first->next;
        MEM_DEL(first);
        first = next;
    }
    last = nullptr;
}

void SendQueue::free()
{
    drop_all();
    while (spare) {
        QueueNode* next = spare->next;
        MEM_DEL(spare);
        spare = next;
    }
}
