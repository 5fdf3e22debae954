// The transport's TCP client: one outgoing connection with an asynchronous
// connect, a send queue flushed through overlapped sends whose completions
// run in the owner thread's alertable waits, reads on the connection's
// network event, and frames in the chosen mode.
//
// The connection's event sits in the client's slot of an event wait list;
// the list's dispatch calls on_event. Everything runs on the owner's thread.
// A disconnect or close asked for while received data is handed out (the
// message callback may also wait alertably) waits until the outermost
// delivery ends.
#pragma once

#include "ilib/CommBase.h"

#include <cstdint>

class poll_fd_array;

class CommClient : public CommBase
{
public:
    // In modes 1 and 2 one whole message per call; in modes 0 and 3 the
    // bytes of one read. The bytes are valid during the call only.
    using MessageCallback = void (*)(CommClient* client, const uint8_t* bytes, int length);

    // Connection states.
    static constexpr int32_t state_failed = -2;
    static constexpr int32_t state_disconnected = -1;
    static constexpr int32_t state_new = 0;
    static constexpr int32_t state_connecting = 1;
    static constexpr int32_t state_connected = 2;

    CommClient();
    ~CommClient() override;

    // 0 on failure, 1 when the connection is under way, 2 when made at
    // once, 3 when LZO's self-check fails (then nothing is opened). host is
    // a dotted IPv4 address.
    int connect(poll_fd_array* list, const char* host, uint16_t port, MessageCallback callback,
                void* owner, int mode);
    // 1 when the message was queued (and sent when connected), else 0. A
    // queue that already holds max_queued bytes means the server stopped
    // reading: 0, and the connection is closed.
    int write(const void* bytes, uint16_t length);
    // 0 when there is no connection, else 1.
    int disconnect();
    // The connection's state, or -2 when there is none.
    int32_t state() const;
    // Closes everything; the client becomes inactive.
    void close_all();
    // The connection's event was signalled: -1 when the connection ended, else 0.
    int on_event();

    int32_t active() const { return active_; }
    void* owner() const { return owner_; }
    int32_t reads() const { return reads_; }
    int32_t connection_count() const { return connection_count_; }

protected:
    CommConnection* connection_of(const SendNode* node) override;
    void deliver(int32_t player, const uint8_t* bytes, int length) override;
    void apply_deferred() override;

private:
    int handle_event();
    void close_now();
    void add_connection(plat::Socket s, uint32_t address, uint16_t port);
    void remove_connection();
    void set_state(int32_t state);

    int32_t active_ = 0;
    bool close_asked_ = false;
    MessageCallback message_callback_ = nullptr;
    void* owner_ = nullptr;
    int32_t connection_count_ = 0;
    uint32_t server_address_ = 0;
    uint16_t server_port_ = 0;
    plat::Socket socket_ = plat::invalid_socket;
    int32_t state_ = state_new;
    CommConnection* connections_ = nullptr;
    poll_fd_array* list_ = nullptr;
    plat::Event* event_ = nullptr;
    int32_t reads_ = 0;
};
