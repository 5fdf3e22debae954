/*
 * Collects arriving bytes in a main buffer and hands them out in place through peek and consume.
 * peek locks the store, so its caller must unlock once done with the pointer. Until then append
 * neither moves nor resizes the main buffer, and unlock feeds the side buffer back through append.
 */
#include "ilib/ReceiveStore.h"

#include "ilib/Mem.h"

#include <cstring>

void ReceiveStore::clear()
{
    std::memset(this, 0, sizeof *this);
}

void ReceiveStore::free()
{
    if (buffer)
        MEM_DEL(buffer);
    if (side)
        MEM_DEL(side);
    clear();
}

bool ReceiveStore::append(const uint8_t* bytes, int32_t n)
{
    if (n <= 0)
        return true;
    // Testing n alone first and then subtracting it from the limit keeps the sum from overflowing.
    if (n > max_bytes || unread() + side_length > max_bytes - n)
        return false;
    if (locked && side_length > 0) {
        // Later bytes queue behind those already waiting.
    } else if (write_offset + n <= capacity) {
        std::memcpy(buffer + write_offset, bytes, static_cast<size_t>(n));
        write_offset += n;
        return true;
    } else if (!locked) {
        // With capacity 100, read offset 60, write offset 90 and 20 new bytes, the 30 unread bytes
        // move to the front and the write offset ends at 50.
        int32_t p = unread();
        if (p + n > capacity) {
            int32_t size = write_offset + n + grow_slack;
            buffer = static_cast<uint8_t*>(MEM_RESIZE(buffer, static_cast<uint32_t>(size)));
            capacity = size;
        } else {
            std::memmove(buffer, buffer + read_offset, static_cast<size_t>(p));
            read_offset = 0;
            write_offset = p;
        }
        std::memcpy(buffer + write_offset, bytes, static_cast<size_t>(n));
        write_offset += n;
        return true;
    }
    if (side_length + n > side_capacity) {
        int32_t size = side_length + n + grow_slack;
        side = static_cast<uint8_t*>(MEM_RESIZE(side, static_cast<uint32_t>(size)));
        side_capacity = size;
    }
    std::memcpy(side + side_length, bytes, static_cast<size_t>(n));
    side_length += n;
    return true;
}

uint8_t* ReceiveStore::peek(int32_t* available)
{
    if (read_offset >= write_offset) {
        *available = 0;
        return nullptr;
    }
    lock();
    *available = unread();
    return buffer + read_offset;
}

void ReceiveStore::consume(int32_t n)
{
    // Consuming more than is unread just empties the store.
    int32_t r = read_offset + n;
    read_offset = r < write_offset ? r : write_offset;
}

void ReceiveStore::lock()
{
    if (!locked)
        side_length = 0;
    locked = 1;
}

void ReceiveStore::unlock()
{
    if (!locked)
        return;
    locked = 0;
    if (side_length > 0) {
        int32_t n = side_length;
        // Zeroed before the call, or append would count these bytes twice against max_bytes.
        side_length = 0;
        // Within the limit already: these bytes were counted when they came.
        append(side, n);
    }
    if (side)
        MEM_DEL(side);
    side = nullptr;
    side_capacity = 0;
    if (read_offset == write_offset && capacity > keep_bytes) {
        MEM_DEL(buffer);
        buffer = nullptr;
        capacity = read_offset = write_offset = 0;
    }
}
