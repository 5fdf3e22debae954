/*
 * Runs one connection to a server, driven by socket events. connect opens the socket and starts
 * connecting, on_event then handles connects, reads and closes, and write queues messages that go
 * out once the connection stands. Received bytes pass through receive_bytes to deliver and the
 * owner's callback. disconnect and close_all only set flags, which apply_deferred carries out when
 * no call or callback is running. After a disconnect the object can connect again.
 */
#include "ilib/CommClient.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"
#include "ilib/poll_fd_array.h"

#include "win32/Clock.h"

namespace {

bool under_way(int error)
{
    // A non-blocking connect reports these while it is still going on, so they are not failures.
    return error == plat::wsae_would_block || error == plat::wsae_in_progress ||
           error == plat::wsae_already;
}

} // namespace

CommClient::CommClient() : CommBase(16)
{
    if (plat::ws_startup() != 0)
        error_handler.fatal("cannot load winsock");
}

CommClient::~CommClient()
{
    // Sockets and events must be closed before ws_cleanup ends this client's use of the socket
    // library.
    close_all();
    frame_.free();
    plat::ws_cleanup();
}

// Returns 0 on failure, 1 while connecting, 2 when connected at once and 3 when the packer check
// fails. After a 1, the outcome arrives through on_event.
int CommClient::connect(poll_fd_array* list, const char* host, uint16_t port,
                        MessageCallback callback, void* owner, int mode)
{
    // Inside its own delivery the old connection cannot go yet.
    if (deferring())
        return 0;
    // Closing clears list_, so the new settings are stored only afterwards.
    close_all();
    message_callback_ = callback;
    owner_ = owner;
    list_ = list;
    frame_.init(mode);
    send_completions_ = 0;
    reads_ = 0;

    // A client whose packer cannot be trusted opens nothing.
    plat::Socket s = plat::invalid_socket;
    if (int opened = open_socket(s); opened != 1) {
        list_ = nullptr;
        return opened;
    }
    plat::ws_set_send_buffer(s, send_multiplier_ * 4096);
    plat::ws_set_receive_buffer(s, receive_multiplier_ * 32768);
    // A frame is one message written whole; a request must not wait for the
    // peer's delayed acknowledgement of the last one.
    plat::ws_set_no_delay(s);

    const uint32_t address = plat::ws_inet_addr(host);
    // Registers the event before ws_connect starts, so that the outcome of the connect is reported
    // through it.
    add_connection(s, address, port);
    state_ = state_new;

    // These values stand when the host is not a numeric address: no name is looked up, and the
    // failure branch below closes the socket and returns 0.
    int error = plat::wsae_addr_not_avail;
    int r = plat::socket_error;
    if (address != plat::inaddr_none) {
        r = plat::ws_connect(s, address, port);
        error = r == 0 ? 0 : plat::ws_last_error();
    }
    if (r != 0) {
        if (!under_way(error)) {
            log(3, "connect server error, errno=%d", error);
            plat::ws_close(s);
            // Still needs list_ to renew the handle there, so list_ is cleared after it.
            remove_connection();
            list_ = nullptr;
            return 0;
        }
        log(302, "[connecting server...]");
        set_state(state_connecting);
        active_ = 1;
        return 1;
    }
    log(302, "[server connected immediately]");
    set_state(state_connected);
    active_ = 2;
    return 2;
}

void CommClient::add_connection(plat::Socket s, uint32_t address, uint16_t port)
{
    connections_ = static_cast<CommConnection*>(MEM_RESIZE(
        connections_, static_cast<uint32_t>((connection_count_ + 1) * sizeof(CommConnection))));
    connections_[connection_count_].clear();
    event_ = plat::ws_create_event();
    // Selecting events also makes the socket non-blocking, which is why connect and receive can
    // report that they would block.
    plat::ws_event_select(s, event_, plat::fd_read | plat::fd_connect | plat::fd_close);
    int slot = list_ ? list_->client_slot(this) : -1;
    if (slot >= 0)
        list_->set_handle(slot, event_);
    socket_ = s;
    server_address_ = address;
    server_port_ = port;
    state_ = state_new;
    ++connection_count_;
}

// Expects the caller to have closed the socket already. active_ is left alone, so a later
// close_all still frees the spare nodes.
void CommClient::remove_connection()
{
    if (connection_count_ == 0)
        return;
    state_ = state_disconnected;
    connections_[0].free();
    // Has to run while socket_ still holds the old value.
    detach_nodes(socket_);
    plat::ws_close_event(event_);
    event_ = nullptr;
    int slot = list_ ? list_->client_slot(this) : -1;
    // The event handle was just closed, so the list must not go on holding it.
    if (slot >= 0)
        list_->renew_handle(slot);
    socket_ = plat::invalid_socket;
    connection_count_ = 0;
    MEM_DEL(connections_);
    connections_ = nullptr;
}

void CommClient::set_state(int32_t state)
{
    const int32_t old = state_;
    state_ = state;
    // On the change to connected, this sends what write queued while the connection was being
    // made.
    if (state == state_connected && old != state_connected && connection_count_ > 0)
        flush(connections_[0], socket_, 0, reason_connect);
}

int32_t CommClient::state() const
{
    // Without a connection the answer is state_failed, even after an orderly disconnect.
    return connection_count_ > 0 ? state_ : state_failed;
}

// A result of 1 means the message was queued, not that it has been sent or received.
int CommClient::write(const void* bytes, uint16_t length)
{
    if (connection_count_ == 0) {
        log(106, "[cannot write, invalid server]");
        return 0;
    }
    switch (state_) {
    case state_failed:
        log(201, "[cannot write, connection failed]");
        return 0;
    case state_disconnected:
        log(201, "[cannot write, connection disconnected]");
        return 0;
    case state_new:
        log(201, "[cannot write, connection not initiated]");
        return 0;
    case state_connecting:
        log(201, "[socket not connected, queueing out whole message]");
        break;
    case state_connected:
        break;
    default:
        return 0;
    }
    CommConnection& c = connections_[0];
    // A reset or bad connection sends nothing more, so a message is refused rather than queued in
    // vain.
    if ((state_ == state_connected && c.reset) || c.bad)
        return 0;
    switch (queue_message(c, bytes, length)) {
    case Queued::yes:
        break;
    case Queued::too_long:
        log(106, "[cannot write, message of %d bytes too long]", static_cast<int>(length));
        return 0;
    case Queued::full:
        log(201, "[server stopped reading, %u bytes waiting, closing connection]", c.queue.queued);
        // The record must be finished with before disconnect, which may free it at once when
        // nothing is deferring.
        c.bad = 1;
        c.queue.drop_all();
        disconnect();
        return 0;
    }
    if (state_ == state_connected)
        flush(c, socket_, 0, reason_write);
    return 1;
}

int CommClient::disconnect()
{
    if (connection_count_ == 0)
        return 0;
    CommConnection& c = connections_[0];
    // Outside any call, the Entry below takes the depth from 0 to 1 and back, and its destructor
    // runs apply_deferred. Inside one, the flag waits for the outermost call to end.
    c.delivery |= CommConnection::disconnect_asked;
    if (!deferring()) {
        Entry entry(*this); // disconnects at its end
    }
    return 1;
}

void CommClient::apply_deferred()
{
    // A close includes the disconnect, so it goes first and leaves nothing for the second test.
    if (close_asked_) {
        close_now();
        return;
    }
    if (connection_count_ > 0 && (connections_[0].delivery & CommConnection::disconnect_asked)) {
        log(302, "[disconnecting from server]");
        plat::ws_close(socket_);
        remove_connection();
    }
}

void CommClient::close_all()
{
    if (!active_ && connection_count_ == 0)
        return;
    close_asked_ = true;
    if (!deferring())
        run_deferred();
}

void CommClient::close_now()
{
    close_asked_ = false;

    if (connection_count_ > 0) {
        state_ = state_disconnected;
        connections_[0].free();
        // Event reporting is cancelled before the event handle is closed, so the socket never
        // refers to a closed event.
        plat::ws_event_select(socket_, nullptr, 0);
        plat::ws_close_event(event_);
        event_ = nullptr;
        int slot = list_ ? list_->client_slot(this) : -1;
        if (slot >= 0)
            list_->renew_handle(slot);
        plat::ws_close(socket_);
        // From here on, completions find no connection and only give their node back.
        detach_nodes(socket_);
        socket_ = plat::invalid_socket;
    }
    connection_count_ = 0;
    // Completions of the cancelled sends run now, while the client still lives.
    plat::sleep_ex(2, true);
    // Comes after the wait, because completions that ran in it may have put nodes on the spare
    // lists.
    free_spare_nodes();
    if (connections_)
        MEM_DEL(connections_);
    connections_ = nullptr;
    // Sends whose completion did not run during the wait are left to free their own nodes.
    orphan_nodes();
    list_ = nullptr;
    active_ = 0;
}

int CommClient::on_event()
{
    if (!active_ || connection_count_ == 0 || close_asked_)
        return 0;
    int r = 0;
    {
        // The inner block ends before the return is evaluated, so the deferred close has already
        // run when connection_count_ is tested.
        Entry entry(*this);
        r = handle_event();
    }
    // A close or disconnect the delivery asked for ended the connection.
    return r == 0 && connection_count_ == 0 ? -1 : r;
}

int CommClient::handle_event()
{
    plat::NetworkEvents ne{};
    if (plat::ws_enum_network_events(socket_, event_, &ne) != 0)
        return 0;
    CommConnection* c = &connections_[0];
    // A local copy: the steps below add fd_close to it when a connect or read fails, so that one
    // branch at the end does the closing.
    uint32_t events = ne.events;
    int close_error = ne.error_code[plat::fd_close_bit];

    if ((events & plat::fd_connect) && state_ == state_connecting) {
        const int e = ne.error_code[plat::fd_connect_bit];
        if (e == 0) {
            log(302, "[server connected]");
            set_state(state_connected);
        } else if (!under_way(e)) {
            state_ = state_failed;
            log(102, "connect server error, errno=%d", e);
            // When the event reports a close itself, its own error code is kept for the log.
            if (!(events & plat::fd_close)) {
                events |= plat::fd_close;
                close_error = plat::wsae_conn_aborted;
            }
        }
    }

    if (events & plat::fd_read) {
        uint8_t* buffer = scratch_.get(ScratchRing::slot_size);
        int e = ne.error_code[plat::fd_read_bit];
        // Stays negative when the event carries a read error, so no receive is tried and the
        // branches on e decide.
        int n = -1;
        if (e == 0) {
            // One receive per event is enough: if bytes remain, the platform signals the read
            // event again.
            n = plat::ws_recv(socket_, buffer, static_cast<int>(ScratchRing::slot_size));
            if (n < 0)
                e = plat::ws_last_error();
        }
        if (n > 0) {
            ++reads_;
            receive_bytes(*c, 0, buffer, n);
        } else if (n == 0) {
            // A receive of 0 bytes means the peer has ended the stream.
            if (!(events & plat::fd_close)) {
                events |= plat::fd_close;
                close_error = plat::wsae_conn_reset;
            }
        } else if (e == plat::wsae_would_block) {
        } else if (e == plat::wsae_not_conn) {
            if (!(events & plat::fd_close)) {
                log(203, "[read before connection established]");
                events |= plat::fd_close;
                close_error = plat::wsae_conn_aborted;
            }
        } else if (e == plat::wsae_conn_reset) {
            log(103, "[read return errno is %d, disconnect now]", e);
            if (!(events & plat::fd_close)) {
                events |= plat::fd_close;
                close_error = plat::wsae_conn_reset;
            }
        } else {
            log(103, "[read returns fail, errno is %d]", e);
        }
        scratch_.release(buffer);
        // c is still valid after the callbacks, because the caller's Entry holds back closes. The
        // buffer is released before this return.
        if (c->delivery & CommConnection::disconnect_asked)
            return -1; // ends when this call does
    }

    // Retries frames that an earlier flush left in the queue; pointless when the connection is
    // about to close.
    if (state_ == state_connected && !(events & plat::fd_close))
        flush(*c, socket_, 0, reason_event);

    if (events & plat::fd_close) {
        // Inside a delivery of this connection (a callback that waited):
        // the delivery ends it when it returns.
        if (entry_depth_ > 1 || callback_depth_ > 0) {
            c->delivery |= CommConnection::disconnect_asked;
            return 0;
        }
        log(302, "[server disconnect, %d]", close_error);
        plat::ws_close(socket_);
        remove_connection();
        return -1;
    }
    return 0;
}

CommConnection* CommClient::connection_of(const SendNode* node)
{
    // A detached node carries invalid_socket, so socket_ is tested for that value too, or the two
    // would match.
    if (connection_count_ == 0 || socket_ == plat::invalid_socket || node->socket != socket_)
        return nullptr;
    return &connections_[0];
}

void CommClient::deliver(int32_t, const uint8_t* bytes, int length)
{
    if (!message_callback_)
        return;
    // While this object lives, disconnect and close_all called from the callback are only noted
    // and connect returns 0.
    OwnerCall call(*this);
    message_callback_(this, bytes, length);
}
