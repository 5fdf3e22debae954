/*
 * Runs a TCP server on its owner's thread. The listening event leads to on_accept, one event
 * shared by the connections leads to on_disconnect, and data arrives through completions of
 * overlapped receives. Connections sit without gaps in three parallel arrays, sockets_, ids_ and
 * records_, so an index can change; the player table maps a lasting id to the current index.
 * Removal is usually only marked with disconnect_asked and carried out by apply_deferred, so that
 * indexes and records hold still while a callback or an Entry is active.
 */
#include "ilib/CommServer.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"
#include "ilib/poll_fd_array.h"

#include "win32/Clock.h"

#include <cstring>

namespace {

bool is_reset(uint32_t error)
{
    return error == plat::wsae_conn_aborted || error == plat::wsae_conn_reset;
}

// Zeroes only the added tail. The block may move, so pointers taken into the array before a growth
// are stale after it.
template <typename T> T* grow_array(T* array, int32_t old_count, int32_t new_count)
{
    auto* p = static_cast<T*>(MEM_RESIZE(array, static_cast<uint32_t>(new_count * sizeof(T))));
    std::memset(static_cast<void*>(p + old_count), 0,
                static_cast<size_t>(new_count - old_count) * sizeof(T));
    return p;
}

} // namespace

// record_size is also the stride of the player table: 12 is raised to 20, 64 stays 64.
CommServer::CommServer(int32_t record_size)
    : CommBase(32), record_size_(record_size > 20 ? record_size : 20)
{
    if (plat::ws_startup() != 0)
        error_handler.fatal("cannot load winsock");
}

CommServer::~CommServer()
{
    // Sockets and events have to be closed while Winsock is still loaded, so this comes before
    // ws_cleanup.
    close();
    frame_.free();
    plat::ws_cleanup();
}

int CommServer::listen(poll_fd_array* list, uint16_t port, ConnectCallback on_connect,
                       MessageCallback on_message, DisconnectCallback on_disconnect, void* owner,
                       int mode)
{
    close();
    connect_callback_ = on_connect;
    message_callback_ = on_message;
    disconnect_callback_ = on_disconnect;
    owner_ = owner;
    list_ = list;
    frame_.init(mode);
    send_completions_ = receive_completions_ = 0;

    // A server whose packer cannot be trusted opens nothing.
    plat::Socket s = plat::invalid_socket;
    if (int opened = open_socket(s); opened != 1) {
        list_ = nullptr;
        return opened;
    }
    plat::ws_set_linger_off(s);
    // Set on the listening socket, whose buffer sizes accepted sockets take over. A multiplier of
    // 2 gives 16384 bytes for sending and 32768 for receiving.
    plat::ws_set_send_buffer(s, send_multiplier_ * 8192);
    plat::ws_set_receive_buffer(s, receive_multiplier_ * 16384);

    log(301, "[attempt binding TCP port %d]", port);
    if (plat::ws_bind(s, bind_address_, port) != 0) {
        log(3, "bind error");
        plat::ws_close(s);
        list_ = nullptr;
        return 0;
    }
    // With port 0 the system picks the port during the bind, so the real number is read back.
    port_ = plat::ws_local_port(s);
    log(302, "[success binding TCP port %d]", port_);

    if (plat::ws_listen(s, backlog_) != 0) {
        log(4, "fail listen");
        plat::ws_close(s);
        list_ = nullptr;
        return 0;
    }
    log(303, "[success listen TCP port %d]", port_);

    const int slot = list_ ? list_->server_slot(this) : -1;
    if (slot < 0) {
        log(1, "This CommServer not registered in poll_fd_array");
        plat::ws_close(s);
        list_ = nullptr;
        return 0;
    }
    // The event is created only once a slot is known, so every failure above has just the socket
    // to close. running_ is set last, which makes close() a no-op after a failed listen.
    listen_event_ = plat::ws_create_event();
    plat::ws_event_select(s, listen_event_, plat::fd_accept | plat::fd_close);
    list_->set_handle(slot, listen_event_);
    listen_socket_ = s;
    running_ = 1;
    return 1;
}

void CommServer::on_accept()
{
    if (listen_socket_ == plat::invalid_socket || close_asked_)
        return;
    Entry entry(*this);
    // Reading the events also resets listen_event_. One connection is taken per call; accepting it
    // re-arms the accept notification, so another waiting client signals the event again.
    plat::NetworkEvents ne{};
    if (plat::ws_enum_network_events(listen_socket_, listen_event_, &ne) != 0)
        return;
    if (!(ne.events & plat::fd_accept))
        return;
    if (ne.error_code[plat::fd_accept_bit] != 0) {
        log(102, "[accept error %d]", ne.error_code[plat::fd_accept_bit]);
        return;
    }
    plat::SockAddrIn peer{};
    plat::Socket s = plat::ws_accept(listen_socket_, &peer);
    if (s == plat::invalid_socket) {
        log(102, "[accept error %d]", plat::ws_last_error());
        return;
    }
    // The limit is tested after accepting, because a refused client must still be taken out of the
    // backlog before it can be closed.
    if (count_ >= max_connections_) {
        log(201, "[connection refused, %d connections open]", count_);
        plat::ws_close(s);
        return;
    }
    log(302, "[accept connection success]");
    // Answers of several frames go out as written, not held back for the
    // client's delayed acknowledgement.
    plat::ws_set_no_delay(s);
    const int32_t index = add_connection(s);
    const int32_t id = ids_[index];
    log(302, "[a connection start, player id : %d]", id);
    // Closed by its own connect callback: it goes when this call ends.
    if (records_[index]->delivery & CommConnection::disconnect_asked)
        return;
    // Several receives stay outstanding, 16 for a multiplier of 1, each with its own node.
    // on_receive_done posts a new one for each that completes while the connection is to stay.
    for (int32_t i = 0; i < 16 * receive_multiplier_; ++i) {
        int error = 0;
        if (!post_receive(id, s, &error)) {
            log(103, "[read returns fail, errno is %d]", error);
            break;
        }
    }
}

int32_t CommServer::add_connection(plat::Socket s)
{
    // After a close capacity_ is 0, so the first connection passes here too and the server's block
    // in the list exists before its handle is set below.
    if (count_ == capacity_) {
        list_->resize_server_block(this, 1);
        sockets_ = grow_array(sockets_, capacity_, capacity_ + 10);
        ids_ = grow_array(ids_, capacity_, capacity_ + 10);
        records_ = grow_array(records_, capacity_, capacity_ + 10);
        capacity_ += 10;
    }
    // All connections share this event; it lives from the first connection until remove_connection
    // takes the last.
    if (count_ == 0) {
        connection_event_ = plat::ws_create_event();
        list_->set_handle(list_->server_block(this), connection_event_);
    }
    // Only the close is asked for, since data comes through the overlapped receives.
    plat::ws_event_select(s, connection_event_, plat::fd_close);
    auto* c = static_cast<CommConnection*>(MEM_GET(static_cast<uint32_t>(sizeof(CommConnection))));
    c->clear();
    const int32_t index = count_;
    sockets_[index] = s;
    records_[index] = c;
    ids_[index] = 0;
    const int32_t id = new_player(index);
    ids_[index] = id;
    // Counted before the callback runs: write and disconnect reject an index that is not below
    // count_, and the callback may already use the new id.
    ++count_;
    // A disconnect asked for by the callback waits until the connection is set up.
    if (connect_callback_) {
        OwnerCall call(*this);
        connect_callback_(this, id, index);
    }
    return index;
}

// Expects the socket to be closed already, as close_connection does. The callback comes first,
// while id, index and record are all still valid; its last argument is 0 here and 1 when the whole
// server closes.
void CommServer::remove_connection(int32_t index)
{
    const int32_t id = ids_[index];
    CommConnection* c = records_[index];
    // What the callback asks for waits, so index still names this connection.
    c->delivery |= CommConnection::disconnect_asked;
    if (disconnect_callback_) {
        OwnerCall call(*this);
        disconnect_callback_(this, id, index, 0);
    }
    c->free();
    // Receives and sends still held by the platform lose their socket here, so their late
    // completions no longer match a connection, even if the system reuses the socket value.
    detach_nodes(sockets_[index]);
    free_player(id);
    MEM_DEL(c);
    if (count_ == 1) {
        plat::ws_close_event(connection_event_);
        connection_event_ = nullptr;
        // The list's slot must not go on holding the event just closed.
        list_->renew_handle(list_->server_block(this));
    } else if (index != count_ - 1) {
        // The last connection fills the gap. With four connections, removing index 1 moves index 3
        // to 1 and updates that player's record; its id does not change.
        const int32_t last = count_ - 1;
        sockets_[index] = sockets_[last];
        ids_[index] = ids_[last];
        records_[index] = records_[last];
        move_player(ids_[index], index);
    }
    --count_;
    sockets_[count_] = plat::invalid_socket;
    ids_[count_] = 0;
    records_[count_] = nullptr;
}

void CommServer::close_connection(int32_t index)
{
    plat::ws_close(sockets_[index]);
    remove_connection(index);
}

// The shared event does not say which socket closed, so each one is asked. write also sets this
// event without any network event; then the loop may find nothing, and the end of the Entry
// removes the connection write had marked.
void CommServer::on_disconnect()
{
    if (close_asked_)
        return;
    Entry entry(*this);
    // Noted here, removed when this call ends (or, inside a delivery, when
    // the outermost delivery ends).
    for (int32_t i = 0; i < count_; ++i) {
        plat::NetworkEvents ne{};
        if (plat::ws_enum_network_events(sockets_[i], connection_event_, &ne) == 0 &&
            (ne.events & plat::fd_close)) {
            CommConnection* c = records_[i];
            if (!(c->delivery & CommConnection::disconnect_asked))
                log(302, "[client disconnect, %d]", ne.error_code[plat::fd_close_bit]);
            c->delivery |= CommConnection::disconnect_asked;
        }
    }
}

void CommServer::apply_deferred()
{
    // close_now is already taking everything down and must not be entered again from inside
    // itself.
    if (closing_)
        return;
    for (;;) {
        if (close_asked_) {
            close_now();
            return;
        }
        // The scan starts afresh after each removal, because the disconnect callback may mark
        // further connections or ask for the whole server to close, and the removal itself moves
        // the last entry.
        int32_t i = count_ - 1;
        while (i >= 0 && !(records_[i]->delivery & CommConnection::disconnect_asked))
            --i;
        if (i < 0)
            return;
        close_connection(i);
    }
}

bool CommServer::post_receive(int32_t player, plat::Socket s, int* error)
{
    ReceiveNode* node = new_node(true, s, player);
    node->length = SendNode::data_size;
    int r = plat::ws_recv_overlapped(s, node->data, SendNode::data_size, &node->overlapped,
                                     receive_completion);
    if (r != 0) {
        int e = plat::ws_last_error();
        // Pending is the normal outcome. The completion routine also runs when the receive
        // finished at once, so the node is released here only on a real error.
        if (e != plat::wsa_io_pending) {
            release_node(node);
            *error = e;
            return false;
        }
    }
    return true;
}

void CommServer::receive_completion(uint32_t error, uint32_t bytes, plat::Overlapped* overlapped,
                                    uint32_t)
{
    ReceiveNode* node = node_of(overlapped);
    // A node without an owner has outlived its server's close; nothing but the node itself may be
    // touched.
    if (!node->owner) {
        drop_orphan(node);
        return;
    }
    static_cast<CommServer*>(node->owner)->on_receive_done(error, bytes, node);
}

void CommServer::on_receive_done(uint32_t error, uint32_t bytes, ReceiveNode* node)
{
    Entry entry(*this);
    // Copied now because the node is released before the next receive is posted.
    const int32_t id = node->player;
    const plat::Socket s = node->socket;
    CommConnection* c = record_of(id, s);
    if (error == 0 && bytes > 0) {
        log(501, "[async receive message finish]");
        ++receive_completions_;
        // The callback may ask to disconnect this very player. The removal waits for the Entry, so
        // c can still be read below.
        if (c)
            receive_bytes(*c, id, node->data, static_cast<int>(bytes));
    } else if ((error == 0 && bytes == 0) || is_reset(error)) {
        // Zero bytes without an error means the peer closed its side. The record is only flagged,
        // which stops writes and new receives; on_disconnect marks it for removal.
        if (c) {
            if (!c->reset)
                log(302, "[async receive disconnect message]");
            c->reset = 1;
        }
    } else if (c) {
        log(201, "[async send message fails, %d]", static_cast<int>(error));
    }
    release_node(node);
    if (!c)
        return;
    // A connection that is to go takes no more receives.
    if (!c->reset && !c->bad && !(c->delivery & CommConnection::disconnect_asked)) {
        int e = 0;
        post_receive(id, s, &e);
    }
}

// Id and socket must both match. The id alone could by now belong to a later connection, and a
// detached node carries invalid_socket, which never matches.
CommConnection* CommServer::record_of(int32_t player, plat::Socket s)
{
    const PlayerRecord* r = find_player(player);
    if (!r || r->index < 0 || r->index >= count_ || sockets_[r->index] != s ||
        s == plat::invalid_socket)
        return nullptr;
    return records_[r->index];
}

CommConnection* CommServer::connection_of(const SendNode* node)
{
    return record_of(node->player, node->socket);
}

void CommServer::deliver(int32_t player, const uint8_t* bytes, int length)
{
    if (!message_callback_)
        return;
    OwnerCall call(*this);
    message_callback_(this, player, bytes, length);
}

// 1 means the message was queued; how much has been sent by then is up to flush. 0 covers an
// unknown player, a connection that is ending, a message too long and a full queue.
int CommServer::write(int32_t player, const void* bytes, uint16_t length)
{
    const PlayerRecord* r = find_player(player);
    if (!r) {
        log(106, "[cannot write, unknown player id %d]", player);
        return 0;
    }
    if (r->index < 0 || r->index >= count_)
        return 0;
    CommConnection& c = *records_[r->index];
    if (c.reset || c.bad)
        return 0;
    switch (queue_message(c, bytes, length)) {
    case Queued::yes:
        break;
    case Queued::too_long:
        log(106, "[cannot write, message of %d bytes too long]", static_cast<int>(length));
        return 0;
    case Queued::full:
        log(201, "[player %d stopped reading, %u bytes waiting, closing connection]", player,
            c.queue.queued);
        // bad turns away further writes and receives from now on, before the connection is
        // actually removed.
        c.bad = 1;
        c.queue.drop_all();
        c.delivery |= CommConnection::disconnect_asked;
        // The owner may be walking its players: the close comes with the next wait.
        if (!deferring() && connection_event_)
            connection_event_->set();
        return 0;
    }
    flush(c, sockets_[r->index], player, reason_write);
    return 1;
}

// Outside a callback or Entry the disconnect callback has run and the id is free when this
// returns; inside one, both happen later. Asking twice is harmless and returns 1 again.
int CommServer::disconnect(int32_t player)
{
    const PlayerRecord* r = find_player(player);
    if (!r || r->index < 0 || r->index >= count_)
        return 0;
    CommConnection* c = records_[r->index];
    if (!(c->delivery & CommConnection::disconnect_asked))
        log(302, "[disconnecting player %d]", player);
    c->delivery |= CommConnection::disconnect_asked;
    if (!deferring()) {
        Entry entry(*this); // removes it at its end
    }
    return 1;
}

// The listening socket stays open, so new clients can still connect.
int CommServer::disconnect_all()
{
    log(302, "[disconnecting all players]");
    for (int32_t i = count_ - 1; i >= 0; --i)
        records_[i]->delivery |= CommConnection::disconnect_asked;
    if (!deferring()) {
        Entry entry(*this);
    }
    return 1;
}

// Does nothing when not listening or already closing. Inside a callback it only leaves the
// request, which apply_deferred puts ahead of single disconnects.
void CommServer::close()
{
    if (!running_ || closing_)
        return;
    close_asked_ = true;
    if (!deferring())
        run_deferred();
}

// Works in a fixed order: callbacks while every player can still be looked up, then the player
// table, the sockets and records, a short wait for completions, and last the events and the
// listening socket.
void CommServer::close_now()
{
    closing_ = true;
    ++entry_depth_;
    for (int32_t i = count_ - 1; i >= 0; --i) {
        records_[i]->delivery |= CommConnection::disconnect_asked;
        if (disconnect_callback_) {
            OwnerCall call(*this);
            disconnect_callback_(this, ids_[i], i, 1);
        }
    }
    if (records_table_)
        MEM_DEL(records_table_);
    records_table_ = nullptr;
    // With no records left find_player returns null for every id, so completions that run during
    // the wait below find no connection.
    record_count_ = record_capacity_ = 0;
    first_used_ = last_used_ = first_free_ = last_free_ = 0;

    for (int32_t i = 0; i < count_; ++i) {
        plat::ws_close(sockets_[i]);
        detach_nodes(sockets_[i]);
        records_[i]->free();
        MEM_DEL(records_[i]);
    }
    count_ = 0;
    // Completions of the cancelled receives and sends run now, while the
    // server still lives.
    plat::sleep_ex(2, true);
    if (list_)
        list_->resize_server_block(this, 0); // closes the shared connection event
    connection_event_ = nullptr;
    if (sockets_)
        MEM_DEL(sockets_);
    if (ids_)
        MEM_DEL(ids_);
    if (records_)
        MEM_DEL(records_);
    sockets_ = nullptr;
    ids_ = nullptr;
    records_ = nullptr;
    capacity_ = 0;

    // The socket is separated from its event before that event is closed.
    plat::ws_event_select(listen_socket_, nullptr, 0);
    plat::ws_close_event(listen_event_);
    listen_event_ = nullptr;
    if (list_) {
        const int slot = list_->server_slot(this);
        if (slot >= 0)
            list_->renew_handle(slot);
    }
    list_ = nullptr;
    plat::ws_close(listen_socket_);
    listen_socket_ = plat::invalid_socket;
    // Nodes whose completions did not come during the wait lose their owner, and
    // receive_completion then drops them on arrival.
    orphan_nodes();
    free_spare_nodes();
    running_ = 0;
    --entry_depth_;
    close_asked_ = closing_ = false;
}

// Player table

CommServer::PlayerRecord* CommServer::record(int32_t id) const
{
    return reinterpret_cast<PlayerRecord*>(records_table_ +
                                           static_cast<size_t>(id - 1) * record_size_);
}

CommServer::PlayerRecord* CommServer::player(int32_t id)
{
    return const_cast<PlayerRecord*>(find_player(id));
}

const CommServer::PlayerRecord* CommServer::find_player(int32_t id) const
{
    if (id < 1 || id > record_count_)
        return nullptr;
    const PlayerRecord* r = record(id);
    return r->in_use ? r : nullptr;
}

// Gives 0 at the end of the list and for a freed player, so a walk that disconnects players must
// fetch the next id first.
int32_t CommServer::next_player(int32_t id) const
{
    const PlayerRecord* r = find_player(id);
    return r ? r->next : 0;
}

plat::Socket CommServer::socket_of(int32_t id) const
{
    const PlayerRecord* r = find_player(id);
    if (!r || r->index < 0 || r->index >= count_)
        return plat::invalid_socket;
    return sockets_[r->index];
}

// Serves the used and the free list alike; first and last must belong to the list that holds id.
void CommServer::unlink(int32_t id, int32_t* first, int32_t* last)
{
    PlayerRecord* r = record(id);
    if (r->prev)
        record(r->prev)->next = r->next;
    else if (*first == id)
        *first = r->next;
    if (r->next)
        record(r->next)->prev = r->prev;
    else if (*last == id)
        *last = r->prev;
    r->next = r->prev = 0;
}

void CommServer::append(int32_t id, int32_t* first, int32_t* last)
{
    PlayerRecord* r = record(id);
    r->prev = *last;
    r->next = 0;
    if (*last)
        record(*last)->next = id;
    else
        *first = id;
    *last = id;
}

int32_t CommServer::new_player(int32_t index)
{
    const int32_t now = plat::calendar_time();
    int32_t id = 0;
    // Freed ids are appended at the end, so the first is the oldest and the only one worth
    // testing. Until the delay has passed, an outdated id finds no player instead of a new one.
    if (record_count_ > 0 && first_free_ != 0 &&
        now - record(first_free_)->time > id_reuse_seconds) {
        id = first_free_;
        unlink(id, &first_free_, &last_free_);
    }
    if (!id) {
        if (record_count_ == record_capacity_) {
            // Sizes are in bytes: ten more records of 20 bytes add 200.
            records_table_ = grow_array(records_table_, record_capacity_ * record_size_,
                                        (record_capacity_ + 10) * record_size_);
            record_capacity_ += 10;
        }
        id = ++record_count_;
    }
    PlayerRecord* r = record(id);
    // Clears the links as well, so a reused id has to be out of the free list by now.
    std::memset(r, 0, static_cast<size_t>(record_size_));
    r->in_use = 1;
    r->index = index;
    r->time = now;
    append(id, &first_used_, &last_used_);
    return id;
}

void CommServer::free_player(int32_t id)
{
    PlayerRecord* r = player(id);
    if (!r)
        return;
    r->in_use = 0;
    // From here on time holds the moment of release, which new_player measures the reuse delay
    // from.
    r->time = plat::calendar_time();
    // Both lists use the same next and prev fields, so the record must leave one before it joins
    // the other.
    unlink(id, &first_used_, &last_used_);
    append(id, &first_free_, &last_free_);
}

void CommServer::move_player(int32_t id, int32_t index)
{
    PlayerRecord* r = player(id);
    if (r)
        r->index = index;
}
