// What the transport keeps per connection, and the node of one overlapped
// send or receive. Both client and server use them.
#pragma once

#include "ilib/ReceiveStore.h"
#include "ilib/SendQueue.h"

#include "winsock/WinSock.h"

#include <cstdint>

// One connection: frames waiting to be sent, received bytes, send state.
// A plain record held through the memory manager; clear() before use.
struct CommConnection
{
    // Delivery flags.
    static constexpr uint8_t delivering = 1;       // received data is being handed out
    static constexpr uint8_t disconnect_asked = 2; // a disconnect waits for the delivery to end

    SendQueue queue;
    ReceiveStore store;
    uint8_t busy;  // a send is outstanding or was refused; no other starts
    uint8_t reset; // the peer reset the connection during a send
    uint8_t delivery;
    uint8_t bad; // a received frame was faulty: the connection is closing
    uint32_t last_send;
    uint32_t last_completion;
    uint32_t pending_bytes; // handed to sends not yet completed
    uint32_t pending_sends;

    void clear();
    void free()
    {
        queue.free();
        store.free();
    }
};

class CommBase;

// One overlapped send or receive and its bytes. Live while the platform
// holds it; a node whose owner has closed only frees itself when its
// completion comes.
struct SendNode
{
    static constexpr uint32_t send_start = 0x78563412;
    static constexpr uint32_t send_end = 0xF0DEBC9A;
    static constexpr uint32_t receive_start = 0x77563422;
    static constexpr uint32_t receive_end = 0xFFDEBCAA;
    static constexpr uint32_t data_size = 2092;

    uint32_t start_marker;
    uint32_t refs;
    CommBase* owner;
    int32_t last_error;
    uint32_t capacity;
    plat::Socket socket; // plat::invalid_socket once its connection is gone
    int32_t player;      // the server's player id, 0 in the client
    uint32_t length;
    uint8_t* buffer;
    plat::Overlapped overlapped;
    SendNode* link; // free list
    SendNode* live_prev;
    SendNode* live_next;
    uint32_t end_marker;
    uint8_t data[data_size];

    bool intact() const
    {
        return (start_marker == send_start && end_marker == send_end) ||
               (start_marker == receive_start && end_marker == receive_end);
    }
};

using ReceiveNode = SendNode;
