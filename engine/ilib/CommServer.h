// The transport's TCP server: listens on a port, accepts connections and
// knows each by a player id (1-based), sends and receives framed messages,
// and reports connections, messages and disconnections to its owner.
//
// Receives and sends are overlapped; their completions run in the owner
// thread's alertable waits. The listening socket's event and the one event
// all connections share lie in an event wait list, whose dispatch calls
// on_accept and on_disconnect. A player id is reused only 600 seconds after
// it was freed. The server takes at most max_connections at once; further
// ones are accepted and closed at once.
//
// Owner callbacks may write, disconnect any player, close the server or
// wait alertably: a disconnect or close asked for while a callback runs
// takes effect when the outermost delivery returns.
#pragma once

#include "ilib/CommBase.h"

#include <cstdint>

class poll_fd_array;

class CommServer : public CommBase
{
public:
    using ConnectCallback = void (*)(CommServer* server, int32_t player, int32_t index);
    using MessageCallback = void (*)(CommServer* server, int32_t player, const uint8_t* bytes,
                                     int length);
    using DisconnectCallback = void (*)(CommServer* server, int32_t player, int32_t index,
                                        int32_t closing);

    // The first fields of every player record; the owner's own follow.
    struct PlayerRecord
    {
        int32_t next;
        int32_t prev;
        int32_t in_use;
        int32_t index; // connection index
        int32_t time;  // calendar seconds when given out or freed
    };
    static_assert(sizeof(PlayerRecord) == 20, "player records start with 20 bytes");

    static constexpr int32_t default_max_connections = 300;
    static constexpr int32_t id_reuse_seconds = 600;

    // record_size: bytes per player record (at least 20).
    explicit CommServer(int32_t record_size = 20);
    ~CommServer() override;

    // 1 when listening, 0 on failure, 3 when LZO's self-check fails (then
    // nothing is opened and the server is not running).
    int listen(poll_fd_array* list, uint16_t port, ConnectCallback on_connect,
               MessageCallback on_message, DisconnectCallback on_disconnect, void* owner, int mode);
    // 1 when queued, else 0. A player whose queue already holds max_queued
    // bytes has stopped reading: 0, and the connection is closed in the
    // next wait (or when the running delivery returns).
    int write(int32_t player, const void* bytes, uint16_t length);
    // 0 for an unknown id, else 1.
    int disconnect(int32_t player);
    int disconnect_all();
    void close();

    PlayerRecord* player(int32_t id);
    const PlayerRecord* find_player(int32_t id) const;
    bool is_player(int32_t id) const { return find_player(id) != nullptr; }
    // Used ids in the order they were given out; 0 ends.
    int32_t first_player() const { return first_used_; }
    int32_t next_player(int32_t id) const;
    plat::Socket socket_of(int32_t id) const;

    // Called by the event wait list's dispatch.
    void on_accept();
    void on_disconnect();
    void on_block_moved(int) {}

    // Listening address, network order (default every local address).
    void set_bind_address(uint32_t address) { bind_address_ = address; }
    void set_backlog(int32_t backlog) { backlog_ = backlog; }
    void set_max_connections(int32_t n) { max_connections_ = n > 0 ? n : 1; }
    int32_t max_connections() const { return max_connections_; }

    int32_t running() const { return running_; }
    void* owner() const { return owner_; }
    uint16_t port() const { return port_; }
    int32_t connection_count() const { return count_; }
    int32_t player_at(int32_t index) const
    {
        return index >= 0 && index < count_ ? ids_[index] : 0;
    }
    int32_t receive_completions() const { return receive_completions_; }
    void reset_completion_counts() { send_completions_ = receive_completions_ = 0; }

protected:
    CommConnection* connection_of(const SendNode* node) override;
    void deliver(int32_t player, const uint8_t* bytes, int length) override;
    void apply_deferred() override;

private:
    void close_now();
    int32_t add_connection(plat::Socket s);
    void remove_connection(int32_t index);
    void close_connection(int32_t index);
    bool post_receive(int32_t player, plat::Socket s, int* error);
    static void receive_completion(uint32_t error, uint32_t bytes, plat::Overlapped* overlapped,
                                   uint32_t flags);
    void on_receive_done(uint32_t error, uint32_t bytes, ReceiveNode* node);
    CommConnection* record_of(int32_t player, plat::Socket s);

    int32_t new_player(int32_t index);
    void free_player(int32_t id);
    void move_player(int32_t id, int32_t index);
    PlayerRecord* record(int32_t id) const;
    void unlink(int32_t id, int32_t* first, int32_t* last);
    void append(int32_t id, int32_t* first, int32_t* last);

    int32_t running_ = 0;
    bool close_asked_ = false;
    bool closing_ = false;
    int32_t backlog_ = 128;
    ConnectCallback connect_callback_ = nullptr;
    MessageCallback message_callback_ = nullptr;
    DisconnectCallback disconnect_callback_ = nullptr;
    void* owner_ = nullptr;
    plat::Socket listen_socket_ = plat::invalid_socket;
    poll_fd_array* list_ = nullptr;
    plat::Event* listen_event_ = nullptr;
    plat::Event* connection_event_ = nullptr;
    uint32_t bind_address_ = plat::inaddr_any;
    int32_t max_connections_ = default_max_connections;
    uint16_t port_ = 0;

    int32_t count_ = 0;
    int32_t capacity_ = 0;
    plat::Socket* sockets_ = nullptr;
    int32_t* ids_ = nullptr;
    CommConnection** records_ = nullptr; // stable while a delivery holds one

    int32_t receive_completions_ = 0;

    int32_t record_count_ = 0;
    int32_t record_capacity_ = 0;
    int32_t record_size_ = 20;
    uint8_t* records_table_ = nullptr;
    int32_t first_used_ = 0;
    int32_t last_used_ = 0;
    int32_t first_free_ = 0;
    int32_t last_free_ = 0;
};
