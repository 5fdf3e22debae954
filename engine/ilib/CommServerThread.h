// A TCP server run on a worker thread with its own event wait list, so
// that accepting, receiving and sending never wait for the main thread.
// The main thread sees player ids, connect, message and disconnect
// callbacks, write and disconnect, as with a plain server; the worker's
// results reach it through one event in the main event wait list, whose
// dispatch calls step.
//
// The threads share only three lists of fixed-size nodes, changed by atomic
// exchanges and no lock, and two events. Every owner callback runs on the
// main thread. Messages are cut to 2048 bytes both ways.
#pragma once

#include "ilib/CommBase.h"

#include "win32/Sync.h"

#include <atomic>
#include <cstdint>

class CommServer;
class poll_fd_array;

class CommServerThread
{
public:
    using ConnectCallback = void (*)(CommServerThread* server, int32_t player, int32_t index);
    using MessageCallback = void (*)(CommServerThread* server, int32_t player, const uint8_t* bytes,
                                     int length);
    using DisconnectCallback = void (*)(CommServerThread* server, int32_t player, int32_t index,
                                        int32_t closing);
    using LogCallback = CommBase::LogCallback;

    // Node kinds.
    static constexpr uint8_t kind_connected = 1;  // worker to main: data is the peer's address
    static constexpr uint8_t kind_disconnect = 2; // either way
    static constexpr uint8_t kind_write = 3;      // main to worker
    static constexpr uint8_t kind_message = 4;    // worker to main
    static constexpr uint8_t kind_log_level = 5;  // main to worker
    static constexpr uint8_t kind_log_callback = 6;

    static constexpr uint32_t max_message = 2048;
    // Messages the worker hands on before the main thread has taken them,
    // at most (about 2 MB of nodes). Past it the worker says so in its log
    // and closes the connection whose message found no room.
    static constexpr int32_t default_event_limit = 1024;

    struct Node
    {
        uint8_t kind;
        uint8_t reserved;
        uint16_t length;
        Node* next;
        int32_t player;
        uint8_t data[max_message];
    };

    // The first fields of every player record; the owner's own follow.
    struct PlayerRecord
    {
        int32_t next;
        int32_t prev;
        int32_t in_use;
        int32_t index;
        int32_t time;
        uint16_t port;    // network order
        uint32_t address; // IPv4, network order
    };
    static_assert(sizeof(PlayerRecord) == 28, "threaded player records start with 28 bytes");

    // record_size: bytes per player record (at least 28).
    explicit CommServerThread(int32_t record_size = 28);
    virtual ~CommServerThread();
    CommServerThread(const CommServerThread&) = delete;
    CommServerThread& operator=(const CommServerThread&) = delete;

    // 1 when the worker's server listens, else 0 (no thread left running).
    int start(poll_fd_array* list, uint16_t port, ConnectCallback on_connect,
              MessageCallback on_message, DisconnectCallback on_disconnect, int32_t user, int mode);
    void stop();
    // 1 when the command was posted.
    int write(int32_t player, const void* bytes, uint32_t length);
    int disconnect(int32_t player);

    void set_log_callback(LogCallback callback) { log_callback_ = callback; }
    void set_worker_log_callback(LogCallback callback);
    void set_log_level(int32_t level);
    // Settings handed to the worker's server at start.
    void set_multipliers(int32_t send, int32_t receive);
    void set_backlog(int32_t backlog) { backlog_ = backlog; }
    void set_bind_address(uint32_t address) { bind_address_ = address; }
    void set_max_connections(int32_t n) { max_connections_ = n; }
    void set_event_limit(int32_t n) { event_limit_ = n > 0 ? n : 1; }
    // Messages handed on by the worker and not yet served on the main thread.
    int32_t queued_messages() const { return queued_messages_.load(); }

    PlayerRecord* player(int32_t id) const;
    bool is_player(int32_t id) const { return player(id) != nullptr; }
    int32_t first_player() const { return first_used_; }
    int32_t next_player(int32_t id) const;
    bool peer_address(int32_t id, uint32_t* address, uint16_t* port) const;
    plat::Event* event_handle() const { return to_main_; }
    int32_t player_count() const { return player_count_; }
    int32_t player_at(int32_t index) const;

    // Handles the worker's events, stopping after a multiple of 32 of them
    // once more than budget_ms passed; the rest wait for the next step,
    // which the next wait of the main list runs without new traffic.
    virtual void step(uint32_t budget_ms);

    int32_t running() const { return running_; }
    int32_t user() const { return user_; }
    // The bound port once started (the chosen one for port 0).
    uint16_t port() const { return port_; }
    int32_t send_completions() const { return send_total_.load(); }
    int32_t receive_completions() const { return receive_total_.load(); }

private:
    void worker_main();
    void run_commands(CommServer& server);
    static void worker_connect(CommServer* server, int32_t player, int32_t index);
    static void worker_message(CommServer* server, int32_t player, const uint8_t* bytes,
                               int length);
    static void worker_disconnect(CommServer* server, int32_t player, int32_t index,
                                  int32_t closing);

    Node* take_free();
    void put_back(Node* chain);
    static void post(std::atomic<Node*>& head, Node* node);
    static Node* take_all(std::atomic<Node*>& head);
    void post_command(uint8_t kind, int32_t player, const void* bytes, uint32_t length);
    void post_event(uint8_t kind, int32_t player, const void* bytes, uint32_t length);
    void free_nodes();

    void handle(Node* node);
    void add_player(int32_t id, const plat::SockAddrIn* peer);
    void remove_player(int32_t id);
    PlayerRecord* record(int32_t id) const;
    void clear_players();
    void log(int32_t threshold, const char* format, ...) __attribute__((format(printf, 3, 4)));

    int32_t running_ = 0;
    int32_t send_multiplier_ = 1;
    int32_t receive_multiplier_ = 1;
    int32_t backlog_ = 128;
    uint32_t bind_address_ = plat::inaddr_any;
    int32_t max_connections_ = 300;
    std::atomic<int32_t> event_limit_{default_event_limit};
    std::atomic<int32_t> queued_messages_{0};
    int32_t dropped_ = 0; // worker: the player dropped for want of room, until it is gone
    int mode_ = 1;
    ConnectCallback connect_callback_ = nullptr;
    MessageCallback message_callback_ = nullptr;
    DisconnectCallback disconnect_callback_ = nullptr;
    int32_t user_ = 0;
    uint16_t port_ = 0;
    std::atomic<uint8_t> stop_request_{0};
    std::atomic<uint8_t> start_failed_{0};
    poll_fd_array* list_ = nullptr;

    int32_t player_count_ = 0;
    int32_t player_capacity_ = 0;
    int32_t* ids_ = nullptr;
    int32_t removing_ = 0; // the player whose disconnect callback runs

    LogCallback log_callback_ = nullptr;
    std::atomic<LogCallback> worker_log_callback_{nullptr};
    std::atomic<int32_t> log_level_{300};
    std::atomic<int32_t> send_total_{0};
    std::atomic<int32_t> receive_total_{0};

    int32_t highest_id_ = 0;
    int32_t record_capacity_ = 0;
    int32_t record_size_ = 28;
    uint8_t* records_ = nullptr;
    int32_t first_used_ = 0;
    int32_t last_used_ = 0;

    std::atomic<Node*> commands_{nullptr};
    std::atomic<Node*> events_{nullptr};
    std::atomic<Node*> free_{nullptr};
    Node* pending_first_ = nullptr;
    Node* pending_last_ = nullptr;

    plat::Event* command_event_ = nullptr;
    plat::Event* to_main_ = nullptr;
    plat::Thread worker_;
};
