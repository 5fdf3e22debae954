/*
 * Runs a CommServer on a worker thread and keeps a second table of its players for the main
 * thread. Calls such as write and disconnect become command nodes, which the worker takes in
 * run_commands and passes to its server; that server's callbacks become event nodes, which step
 * queues and handle turns into table changes and owner callbacks. The player records, the id array
 * and the pending queue belong to the main thread, and the worker refers to players by id alone.
 * Used nodes go back to a free list that both threads draw on.
 */
#include "ilib/CommServerThread.h"

#include "ilib/CommServer.h"
#include "ilib/Mem.h"
#include "ilib/poll_fd_array.h"

#include "win32/Clock.h"
#include "winsock/WinSock.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Bounds each wait of the worker, so that stop_request_ is looked at again even when nothing
// happens.
constexpr uint32_t worker_wait_ms = 10;
constexpr uint32_t stop_wait_ms = 5000;

// A message longer than a node holds is cut to max_message bytes.
void fill_node(CommServerThread::Node* n, uint8_t kind, int32_t player, const void* bytes,
               uint32_t length)
{
    constexpr uint32_t max_message = CommServerThread::max_message;
    n->kind = kind;
    n->reserved = 0;
    // The cut comes before the narrowing to 16 bits: 70000 bytes become 2048, where narrowing
    // first would give 4464.
    n->length = static_cast<uint16_t>(length > max_message ? max_message : length);
    n->player = player;
    // Nodes are reused without being cleared, so only the first length bytes of data belong to
    // this message.
    if (bytes && n->length)
        std::memcpy(n->data, bytes, n->length);
}

} // namespace

CommServerThread::CommServerThread(int32_t record_size)
    : record_size_(record_size > 28 ? record_size : 28)
{}

CommServerThread::~CommServerThread()
{
    // On a running server this still calls the owner's disconnect callback for the players left.
    stop();
}

void CommServerThread::log(int32_t threshold, const char* format, ...)
{
    // A text appears only when the level is above its threshold: at the default level 300,
    // threshold 106 is logged and 302 is not.
    if (!log_callback_ || log_level_.load() <= threshold)
        return;
    va_list args;
    va_start(args, format);
    CommBase::log_text(log_callback_, format, args);
    va_end(args);
}

void CommServerThread::set_multipliers(int32_t send, int32_t receive)
{
    send_multiplier_ = send > 0 ? send : 1;
    receive_multiplier_ = receive > 0 ? receive : 1;
}

void CommServerThread::set_worker_log_callback(LogCallback callback)
{
    // The value is stored before the command is posted, and the node carries none: the worker
    // reads the atomic when it gets there, so after several quick changes it ends with the latest.
    // Without a running worker the store is enough, as worker_main reads it at its start.
    worker_log_callback_.store(callback);
    if (running_)
        post_command(kind_log_callback, 0, nullptr, 0);
}

void CommServerThread::set_log_level(int32_t level)
{
    log_level_.store(level);
    if (running_)
        post_command(kind_log_level, 0, nullptr, 0);
}

// Node lists. Posting and taking all use single atomic operations; the free
// list, which both threads take from and return to, only ever exchanges its
// head, so no node can be seen twice.

void CommServerThread::post(std::atomic<Node*>& head, Node* node)
{
    // A failed exchange reloads old, so next is set again on every try. The release half makes the
    // node's contents visible to the thread that takes it.
    Node* old = head.load(std::memory_order_acquire);
    do {
        node->next = old;
    } while (!head.compare_exchange_weak(old, node, std::memory_order_acq_rel,
                                         std::memory_order_acquire));
}

// Posting pushes at the head, so the list lies newest first. Reversing it restores posting order:
// A, B, C posted lie as C, B, A and come back as A, B, C. A player's connect must reach handle
// before its messages, and a write must reach the server before a later disconnect.
CommServerThread::Node* CommServerThread::take_all(std::atomic<Node*>& head)
{
    Node* n = head.exchange(nullptr, std::memory_order_acq_rel);
    Node* ordered = nullptr;
    while (n) {
        Node* next = n->next;
        n->next = ordered;
        ordered = n;
        n = next;
    }
    return ordered;
}

void CommServerThread::put_back(Node* chain)
{
    while (chain) {
        Node* tail = chain;
        while (tail->next)
            tail = tail->next;
        // Takes out the present free list and hangs it behind the chain, so that putting the chain
        // in as the new head loses nothing.
        tail->next = free_.exchange(nullptr, std::memory_order_acq_rel);
        // What the other thread put there meanwhile goes round again.
        chain = free_.exchange(chain, std::memory_order_acq_rel);
    }
}

CommServerThread::Node* CommServerThread::take_free()
{
    // Takes the whole list, keeps its first node and returns the rest. While one thread holds the
    // list the other finds it empty and allocates, so there can be a few more nodes than are in
    // use at once; they stay on the free list until free_nodes.
    Node* list = free_.exchange(nullptr, std::memory_order_acq_rel);
    if (!list)
        return static_cast<Node*>(MEM_GET(static_cast<uint32_t>(sizeof(Node))));
    if (list->next) {
        // Whatever the other thread returned since the list was taken comes out here and is merged
        // in again; usually it is null and put_back does nothing.
        Node* displaced = free_.exchange(list->next, std::memory_order_acq_rel);
        put_back(displaced);
    }
    list->next = nullptr;
    return list;
}

void CommServerThread::post_command(uint8_t kind, int32_t player, const void* bytes,
                                    uint32_t length)
{
    Node* n = take_free();
    fill_node(n, kind, player, bytes, length);
    // Posted before the event is set, so that the woken worker finds the node. One wake-up may
    // serve several commands, since run_commands takes the whole list.
    post(commands_, n);
    command_event_->set();
}

void CommServerThread::post_event(uint8_t kind, int32_t player, const void* bytes, uint32_t length)
{
    Node* n = take_free();
    fill_node(n, kind, player, bytes, length);
    post(events_, n);
    to_main_->set();
}

// Only for when the worker has ended, since it walks the shared lists and deletes their nodes.
void CommServerThread::free_nodes()
{
    for (std::atomic<Node*>* head : {&commands_, &events_, &free_}) {
        Node* n = head->exchange(nullptr);
        while (n) {
            Node* next = n->next;
            MEM_DEL(n);
            n = next;
        }
    }
    while (pending_first_) {
        Node* next = pending_first_->next;
        MEM_DEL(pending_first_);
        pending_first_ = next;
    }
    pending_last_ = nullptr;
}

// Start and stop

int CommServerThread::start(poll_fd_array* list, uint16_t port, ConnectCallback on_connect,
                            MessageCallback on_message, DisconnectCallback on_disconnect,
                            int32_t user, int mode)
{
    // A server that still runs is stopped before the new callbacks are stored, so its players'
    // disconnects go to the old ones.
    stop();
    connect_callback_ = on_connect;
    message_callback_ = on_message;
    disconnect_callback_ = on_disconnect;
    user_ = user;
    mode_ = mode;
    port_ = port;
    list_ = list;
    stop_request_.store(0);
    start_failed_.store(0);
    send_total_.store(0);
    receive_total_.store(0);
    queued_messages_.store(0);
    commands_.store(nullptr);
    events_.store(nullptr);
    free_.store(nullptr);
    pending_first_ = pending_last_ = nullptr;

    // Both events must exist before the thread starts, as worker_main uses them at once.
    command_event_ = new plat::Event(false, false);
    to_main_ = new plat::Event(false, false);
    if (!worker_.start([this] { worker_main(); })) {
        delete command_event_;
        delete to_main_;
        command_event_ = to_main_ = nullptr;
        list_ = nullptr;
        return 0;
    }
    const int slot = list_ ? list_->thread_slot(this) : -1;
    if (slot >= 0)
        list_->set_handle(slot, to_main_);
    // The worker sets this event for the first time when its listen has succeeded or failed. It
    // stores start_failed_ and, on success, port_ before that, so both can be read from here on.
    plat::wait_single(to_main_, plat::infinite);
    if (start_failed_.load()) {
        stop_request_.store(1);
        if (slot >= 0)
            list_->renew_handle(slot);
        // The worker has ended its work; let it leave before its events go.
        plat::wait_single(worker_.handle(), stop_wait_ms);
        delete command_event_;
        delete to_main_;
        command_event_ = to_main_ = nullptr;
        free_nodes();
        list_ = nullptr;
        return 0;
    }
    running_ = 1;
    return 1;
}

void CommServerThread::stop()
{
    if (!running_)
        return;
    // The callbacks get closing 1 and run while the table is whole, so the owner can still look up
    // a player's record and address. The records go all together in clear_players.
    for (int32_t i = player_count_ - 1; i >= 0; --i) {
        removing_ = ids_[i];
        if (disconnect_callback_)
            disconnect_callback_(this, ids_[i], i, 1);
    }
    removing_ = 0;
    stop_request_.store(1);
    // Wakes the worker out of its wait, so that it sees the request without waiting for the
    // timeout.
    command_event_->set();
    const bool ended = plat::wait_single(worker_.handle(), stop_wait_ms) == plat::wait_object_0;
    const int slot = list_ ? list_->thread_slot(this) : -1;
    // The slot was given to_main_ in start, so it is renewed before that event is deleted.
    if (slot >= 0)
        list_->renew_handle(slot);
    if (ended) {
        delete command_event_;
        delete to_main_;
        free_nodes();
    }
    // A worker that did not end keeps its events and nodes: freeing them
    // under it would be worse than losing them.
    command_event_ = to_main_ = nullptr;
    pending_first_ = pending_last_ = nullptr;
    clear_players();
    list_ = nullptr;
    running_ = 0;
}

// Worker thread

void CommServerThread::worker_main()
{
    // The list and the server live on this thread's stack, so the sockets are opened, served and
    // closed by one thread. The settings are copied once, before listen: a new backlog, address or
    // connection limit counts from the next start, while log level and log callback also have
    // commands.
    poll_fd_array list;
    CommServer server;
    CommServer* servers[1] = {&server};
    list.init(0, nullptr, 1, servers, 0, nullptr);
    server.set_multipliers(send_multiplier_, receive_multiplier_);
    server.set_backlog(backlog_);
    server.set_bind_address(bind_address_);
    server.set_max_connections(max_connections_);
    server.set_log_callback(worker_log_callback_.load());
    server.set_log_level(log_level_.load());
    // Failure to listen (0) and a failed LZO check (3) both end here, and start returns 0 for
    // either.
    if (server.listen(&list, port_, worker_connect, worker_message, worker_disconnect, this,
                      mode_) != 1) {
        server.close();
        list.free();
        start_failed_.store(1);
        to_main_->set();
        return;
    }
    port_ = server.port();
    dropped_ = 0;
    start_failed_.store(0);
    to_main_->set();
    while (!stop_request_.load()) {
        plat::Event** handles = list.extra_handles(1);
        // The command event stands right behind the list's own handles. With two handles in the
        // list it has index 2, and a wait result of 2 means that commands are waiting.
        handles[list.count()] = command_event_;
        const uint32_t r = list.wait_handles(worker_wait_ms, false);
        if (r == static_cast<uint32_t>(list.count()))
            run_commands(server);
        list.dispatch(r, worker_wait_ms);
        // The server's counts are reset after each addition, so a completion is counted once:
        // rounds of 5 and 3 make 8.
        send_total_ += server.send_completions();
        receive_total_ += server.receive_completions();
        server.reset_completion_counts();
    }
    server.close();
    list.free();
}

void CommServerThread::run_commands(CommServer& server)
{
    // The results of the server's calls are dropped, because a player may have gone while its
    // command waited. Such a late command cannot hit a newcomer, as the server holds a freed id
    // back for 600 seconds.
    Node* n = take_all(commands_);
    while (n) {
        Node* next = n->next;
        switch (n->kind) {
        case kind_disconnect:
            server.disconnect(n->player);
            break;
        case kind_write:
            server.write(n->player, n->data, n->length);
            break;
        case kind_log_level:
            server.set_log_level(log_level_.load());
            break;
        case kind_log_callback:
            server.set_log_callback(worker_log_callback_.load());
            break;
        default:
            break;
        }
        // next still leads to commands not yet run; put_back returns a whole chain, so the node
        // must be cut off first.
        n->next = nullptr;
        put_back(n);
        n = next;
    }
}

void CommServerThread::worker_connect(CommServer* server, int32_t player, int32_t)
{
    auto* self = static_cast<CommServerThread*>(server->owner());
    plat::SockAddrIn peer{};
    // The address is read here because the socket belongs to the worker's server. On failure it is
    // all zeros, so its family is not af_inet and add_player leaves the record's port and address
    // at 0.
    if (plat::ws_peer_name(server->socket_of(player), &peer) != 0)
        std::memset(&peer, 0, sizeof peer);
    self->post_event(kind_connected, player, &peer, sizeof peer);
}

void CommServerThread::worker_message(CommServer* server, int32_t player, const uint8_t* bytes,
                                      int length)
{
    auto* self = static_cast<CommServerThread*>(server->owner());
    // The rest of what a dropped player sent goes too, though the main thread
    // may have made room meanwhile: its messages would reach the owner with
    // a gap in them.
    if (self->dropped_ == player)
        return;
    // Only messages count towards the limit. At 1024, with none taken by the main thread, the
    // 1025th message closes its sender's connection.
    if (self->queued_messages_.load() >= self->event_limit_.load()) {
        // The main thread is this far behind: rather than grow without end,
        // drop this peer (its disconnect still gets through).
        if (server->log_callback() && server->log_level() > 201) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "[event list full, %d messages waiting, closing player %d]",
                          self->queued_messages_.load(), player);
            server->log_callback()(text);
        }
        self->dropped_ = player;
        server->disconnect(player);
        return;
    }
    // Counted before it is posted, so that the main thread cannot count the message down first.
    ++self->queued_messages_;
    self->post_event(kind_message, player, bytes, static_cast<uint32_t>(length));
}

void CommServerThread::worker_disconnect(CommServer* server, int32_t player, int32_t,
                                         int32_t closing)
{
    // The server is closing as the worker ends, and stop has already told the owner about the
    // players.
    if (closing)
        return;
    auto* self = static_cast<CommServerThread*>(server->owner());
    if (self->dropped_ == player)
        self->dropped_ = 0;
    self->post_event(kind_disconnect, player, nullptr, 0);
}

// Main side

void CommServerThread::step(uint32_t budget_ms)
{
    // New events go behind those an earlier step left over, which keeps the order in which the
    // worker posted them.
    for (Node* n = take_all(events_); n;) {
        Node* next = n->next;
        n->next = nullptr;
        if (pending_last_)
            pending_last_->next = n;
        else
            pending_first_ = n;
        pending_last_ = n;
        n = next;
    }
    const uint32_t start = plat::get_tick_count();
    uint32_t handled = 0;
    while (running_ && pending_first_) {
        Node* n = pending_first_;
        // The node leaves the queue before it is handled, because a callback may call stop, which
        // frees everything still queued.
        pending_first_ = n->next;
        if (!pending_first_)
            pending_last_ = nullptr;
        n->next = nullptr;
        handle(n);
        if (!running_) {
            // A callback stopped the server; stop freed everything else.
            MEM_DEL(n);
            return;
        }
        put_back(n);
        // The clock is read only after every 32nd event, and the unsigned difference stays right
        // when the tick count wraps.
        if (++handled % 32 == 0 && plat::get_tick_count() - start > budget_ms)
            break;
    }
    // Left over for lack of time: the next wait of the main list comes back.
    if (running_ && pending_first_)
        to_main_->set();
}

void CommServerThread::handle(Node* node)
{
    const int32_t id = node->player;
    switch (node->kind) {
    case kind_connected: {
        log(302, "[accept connection success]");
        // If the id is still in the table, the owner gets its disconnect before the new connect.
        if (is_player(id))
            remove_player(id);
        plat::SockAddrIn peer{};
        std::memcpy(&peer, node->data, node->length < sizeof peer ? node->length : sizeof peer);
        add_player(id, &peer);
        break;
    }
    case kind_disconnect:
        log(302, "[client disconnect]");
        // A player the main thread disconnected itself has already left the table, and its
        // callback is not run again.
        if (is_player(id))
            remove_player(id);
        break;
    case kind_message:
        // Counted down even when the player is gone and the message is dropped, since the worker
        // counted it when posting.
        --queued_messages_;
        if (is_player(id) && message_callback_)
            message_callback_(this, id, node->data, node->length);
        break;
    default:
        break;
    }
}

CommServerThread::PlayerRecord* CommServerThread::record(int32_t id) const
{
    // Ids start at 1, so with 28-byte records id 3 lies at byte 56. There is no range check here;
    // player does that.
    return reinterpret_cast<PlayerRecord*>(records_ + static_cast<size_t>(id - 1) * record_size_);
}

CommServerThread::PlayerRecord* CommServerThread::player(int32_t id) const
{
    // Ids up to highest_id_ that were never added have zeroed records and give null like removed
    // ones. The pointer holds until add_player grows the table or stop frees it.
    if (id < 1 || id > highest_id_)
        return nullptr;
    PlayerRecord* r = record(id);
    return r->in_use ? r : nullptr;
}

int32_t CommServerThread::next_player(int32_t id) const
{
    // Gives 0 for a removed player too, so a loop that disconnects players must fetch the next id
    // first.
    const PlayerRecord* r = player(id);
    return r ? r->next : 0;
}

int32_t CommServerThread::player_at(int32_t index) const
{
    return index >= 0 && index < player_count_ ? ids_[index] : 0;
}

bool CommServerThread::peer_address(int32_t id, uint32_t* address, uint16_t* port) const
{
    const PlayerRecord* r = player(id);
    if (!r)
        return false;
    if (address)
        *address = r->address;
    if (port)
        *port = r->port;
    return true;
}

void CommServerThread::add_player(int32_t id, const plat::SockAddrIn* peer)
{
    if (id < 1)
        return;
    // Grows by 10 ids at a time, apart from the records: this array is as long as the number of
    // players, the record table as long as the highest id needs.
    if (player_count_ == player_capacity_) {
        ids_ = static_cast<int32_t*>(
            MEM_RESIZE(ids_, static_cast<uint32_t>((player_capacity_ + 10) * sizeof(int32_t))));
        player_capacity_ += 10;
    }
    if (id > highest_id_) {
        if (id >= record_capacity_) {
            // With no table yet, id 12 makes room for ids 1 to 22. The new part is zeroed so that
            // ids skipped over read as not in use.
            const int32_t capacity = id + 10;
            records_ = static_cast<uint8_t*>(
                MEM_RESIZE(records_, static_cast<uint32_t>(capacity * record_size_)));
            std::memset(records_ + static_cast<size_t>(record_capacity_) * record_size_, 0,
                        static_cast<size_t>(capacity - record_capacity_) * record_size_);
            record_capacity_ = capacity;
        }
        highest_id_ = id;
    }
    PlayerRecord* r = record(id);
    // Clears the owner's part of the record as well, so a reused id starts without its former
    // player's data.
    std::memset(r, 0, static_cast<size_t>(record_size_));
    r->in_use = 1;
    r->index = player_count_;
    r->time = plat::calendar_time();
    r->prev = last_used_;
    if (last_used_)
        record(last_used_)->next = id;
    else
        first_used_ = id;
    last_used_ = id;
    // Known before the connect callback, so that it can ask for it.
    if (peer->family == plat::af_inet) {
        r->port = peer->port;
        r->address = peer->addr;
    }
    const int32_t index = player_count_;
    ids_[index] = id;
    ++player_count_;
    // The player is fully entered by now, so the callback can look it up, write to it or
    // disconnect it. It can also move or free the records, so r is not used after it.
    if (connect_callback_)
        connect_callback_(this, id, index);
    log(302, "[a connection start, player id : %d]", id);
}

void CommServerThread::remove_player(int32_t id)
{
    PlayerRecord* r = player(id);
    if (!r)
        return;
    // While this is set, a disconnect of the same player from its own callback returns 1 and does
    // nothing, which prevents a second removal.
    removing_ = id;
    if (disconnect_callback_)
        disconnect_callback_(this, id, r->index, 0);
    removing_ = 0;
    // Looked up again because the callback may have stopped the server, which frees the table.
    r = player(id);
    if (!r)
        return;
    // The callback may have removed others, moving this one.
    const int32_t index = r->index;
    r->in_use = 0;
    r->time = plat::calendar_time();
    if (r->prev)
        record(r->prev)->next = r->next;
    else
        first_used_ = r->next;
    if (r->next)
        record(r->next)->prev = r->prev;
    else
        last_used_ = r->prev;
    r->next = r->prev = 0;
    const int32_t last = player_count_ - 1;
    // The last player fills the gap, so indexes change: with ids 7, 8, 9, removing 7 leaves 9, 8,
    // and player 9 now has index 0.
    if (index >= 0 && index < last) {
        ids_[index] = ids_[last];
        if (PlayerRecord* moved = player(ids_[index]))
            moved->index = index;
    }
    --player_count_;
}

void CommServerThread::clear_players()
{
    if (records_)
        MEM_DEL(records_);
    if (ids_)
        MEM_DEL(ids_);
    // Pointers and capacities are reset together, so the next add_player allocates both arrays
    // anew and zeroes the records from the first one.
    records_ = nullptr;
    ids_ = nullptr;
    highest_id_ = record_capacity_ = 0;
    player_count_ = player_capacity_ = 0;
    first_used_ = last_used_ = 0;
}

int CommServerThread::write(int32_t id, const void* bytes, uint32_t length)
{
    const PlayerRecord* r = player(id);
    if (!r) {
        log(106, "[cannot write, unknown player id %d]", id);
        return 0;
    }
    if (!running_ || r->index >= player_count_)
        return 0;
    // The bytes are copied into the node, so the caller may reuse its buffer at once. A result of
    // 1 means posted, not sent, and holds for messages cut to 2048 bytes too.
    post_command(kind_write, id, bytes, length);
    return 1;
}

int CommServerThread::disconnect(int32_t id)
{
    const PlayerRecord* r = player(id);
    if (!r)
        return 0;
    if (id == removing_)
        return 1; // its disconnect callback runs already
    log(302, "[disconnecting player %d]", id);
    if (!running_ || r->index >= player_count_)
        return 0;
    // The owner's callback runs inside this call, before the worker hears of it. Writes it makes
    // to this player are posted ahead of the disconnect command, so the server gets them first.
    // Messages from the player that arrive later find no record and are dropped in handle.
    remove_player(id);
    post_command(kind_disconnect, id, nullptr, 0);
    return 1;
}
