/*
 * Moves messages between connection queues and overlapped socket sends, and hands received bytes
 * to the derived class. queue_message frames a message into the connection's queue, and flush
 * copies pieces of that queue into send nodes and starts the sends. When a send completes,
 * send_completion finds the node again and on_send_done gives it back, lowers the connection's
 * pending counts and flushes once more, so a queue drains by itself. receive_bytes goes the other
 * way, cutting stored bytes into frames in the framed modes. Nodes move between the live list and
 * two bounded spare lists.
 */
#include "ilib/CommBase.h"

#include "ilib/Mem.h"

#include "win32/Clock.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

const char* reason_text(int reason)
{
    switch (reason) {
    case CommBase::reason_connect:
        return "send message after connect";
    case CommBase::reason_event:
        return "send during event";
    case CommBase::reason_completion:
        return "flush send message";
    default:
        return "sending message";
    }
}

bool is_reset(uint32_t error)
{
    return error == plat::wsae_conn_aborted || error == plat::wsae_conn_reset;
}

} // namespace

CommBase::CommBase(int32_t spare_send_factor) : spare_send_factor_(spare_send_factor) {}

CommBase::~CommBase()
{
    // Nodes in flight are still held by the platform and cannot be freed here, so they only lose
    // their owner; the spare ones can go at once.
    orphan_nodes();
    free_spare_nodes();
}

void CommBase::set_multipliers(int32_t send, int32_t receive)
{
    send_multiplier_ = send > 0 ? send : 1;
    receive_multiplier_ = receive > 0 ? receive : 1;
}

void CommBase::get_stats(int32_t* send_nodes, int32_t* send_bytes, int32_t* receive_nodes,
                         int32_t* receive_bytes) const
{
    if (send_nodes)
        *send_nodes = send_nodes_;
    if (send_bytes)
        *send_bytes = send_bytes_;
    if (receive_nodes)
        *receive_nodes = receive_nodes_;
    if (receive_bytes)
        *receive_bytes = receive_bytes_;
}

void CommBase::log(int32_t threshold, const char* format, ...)
{
    // The level must be strictly above the threshold: at the default of 300, texts of 201 come out
    // while those of 302 and 501 do not.
    if (!log_callback_ || log_level_ <= threshold)
        return;
    va_list args;
    va_start(args, format);
    log_text(log_callback_, format, args);
    va_end(args);
}

int CommBase::open_socket(plat::Socket& s)
{
    if (!frame_lzo_check())
        return 3;
    s = plat::ws_socket();
    if (s == plat::invalid_socket) {
        log(2, "socket error");
        return 0;
    }
    return 1;
}

void CommBase::log_text(LogCallback callback, const char* format, va_list args)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    callback(text);
}

CommBase::Queued CommBase::queue_message(CommConnection& c, const void* bytes, uint32_t length)
{
    // Tested before the new frame is added, so the last accepted message may take the queue past
    // the limit by one frame.
    if (c.queue.queued >= max_queued)
        return Queued::full;
    if (!frame_.encode(c.queue, static_cast<const uint8_t*>(bytes), length))
        return Queued::too_long;
    return Queued::yes;
}

void CommBase::flush(CommConnection& c, plat::Socket s, int32_t player, int reason)
{
    const char* what = reason_text(reason);
    for (;;) {
        // busy means a send is pending or was refused; on_send_done clears it and calls flush
        // again.
        if (c.busy || c.pending_sends >= max_sends_in_flight)
            return;
        uint32_t n = 0;
        const uint8_t* frame = c.queue.head(&n);
        if (!frame)
            return;
        // At most one send node's worth; the rest of the queue node goes next.
        if (n > SendNode::data_size)
            n = SendNode::data_size;
        // The node gets its own copy because the platform may read the bytes until completion,
        // after the queue has let go of them.
        SendNode* node = new_node(false, s, player);
        std::memcpy(node->data, frame, n);
        node->length = n;
        uint32_t sent = 0;
        int r =
            plat::ws_send_overlapped(s, node->data, n, &sent, &node->overlapped, send_completion);
        int error = r == 0 ? 0 : plat::ws_last_error();
        // new_node preset this to pending. A 0 stored here lets on_send_done tell a send that
        // finished at once from one that finished later.
        if (node->intact())
            node->last_error = error;
        if (r == 0) {
            // A send that finishes at once still gets its completion call, so the node is not
            // released here and counts as pending until then.
            c.queue.consume(n);
            if (sent < n)
                log(201, "[%s, finish partially, queue out partial message]", what);
            else
                log(501, "[%s, finish immediately]", what);
            c.last_send = plat::get_tick_count();
            c.pending_bytes += sent;
            c.pending_sends += 1;
            continue;
        }
        if (error == plat::wsa_io_pending) {
            // The platform has accepted the bytes, so they leave the queue now; leaving them there
            // would send them twice.
            c.queue.consume(n);
            log(202, "[%s, pend success]", what);
            c.last_send = plat::get_tick_count();
            c.pending_bytes += n;
            c.pending_sends += 1;
            c.busy = 1;
            return;
        }
        // A refused send gets no completion, so the node is given back here. Its bytes were not
        // consumed and remain at the head of the queue.
        release_node(node);
        if (error == plat::wsae_would_block) {
            log(201, "[%s busy, too many messages pending]", what);
            c.busy = 1;
            return;
        }
        if (is_reset(static_cast<uint32_t>(error))) {
            log(103, "[%s fail, connection reset]", what);
            // Nothing more can be sent on a reset connection, so the waiting frames are dropped.
            c.queue.drop_all();
            c.reset = 1;
            return;
        }
        // The frame stays queued and busy is unchanged, so a later flush tries it again.
        log(103, "[%s fail, errno=%d]", what, error);
        return;
    }
}

void CommBase::deliver_frame(void* context, const uint8_t* bytes, int length)
{
    auto* d = static_cast<DeliverContext*>(context);
    d->self->deliver(d->player, bytes, length);
}

bool CommBase::receive_bytes(CommConnection& c, int32_t player, const uint8_t* bytes, int n)
{
    // A message callback that waits alertably may bring more bytes of the
    // same connection; only the outermost delivery ends it.
    const bool outermost = !(c.delivery & CommConnection::delivering);
    c.delivery |= CommConnection::delivering;
    // After a bad frame the frame boundaries are lost, so all further bytes of this connection are
    // ignored.
    if (!c.bad) {
        const int mode = frame_.mode();
        if (mode == frame_mode_plain || mode == frame_mode_packed) {
            // Stands when append fails; otherwise the result of cut replaces it.
            FrameFault fault = FrameFault::store_full;
            if (c.store.append(bytes, n)) {
                DeliverContext context{this, player};
                fault = frame_.cut(c.store, deliver_frame, &context, scratch_);
            }
            if (fault != FrameFault::none) {
                c.bad = 1;
                c.delivery |= CommConnection::disconnect_asked;
                log(104, "[bad frame, %s, closing connection]", frame_fault_text(fault));
            }
        } else {
            deliver(player, bytes, n);
        }
    }
    if (!outermost)
        return false;
    // Only the delivering bit is cleared. The request to disconnect stays set for the code that
    // carries it out.
    c.delivery &= static_cast<uint8_t>(~CommConnection::delivering);
    return (c.delivery & CommConnection::disconnect_asked) != 0;
}

SendNode* CommBase::new_node(bool receive, plat::Socket s, int32_t player)
{
    SendNode*& spare = receive ? spare_receive_ : spare_send_;
    int32_t& spare_count = receive ? spare_receive_count_ : spare_send_count_;
    SendNode* node = spare;
    if (node) {
        spare = node->link;
        --spare_count;
    } else {
        node = static_cast<SendNode*>(MEM_GET(static_cast<uint32_t>(sizeof(SendNode))));
    }
    // Clears the fields in front of the data and leaves the payload bytes as they were, so a
    // reused node still holds old data past its length.
    std::memset(node, 0, offsetof(SendNode, data));
    // The start marker also records the kind of node: release_node reads it to choose the list and
    // the counters.
    node->start_marker = receive ? SendNode::receive_start : SendNode::send_start;
    node->end_marker = receive ? SendNode::receive_end : SendNode::send_end;
    node->refs = 1;
    node->owner = this;
    node->last_error = plat::wsa_io_pending;
    node->capacity = SendNode::data_size;
    node->socket = s;
    node->player = player;
    node->buffer = node->data;
    node->live_next = live_;
    if (live_)
        live_->live_prev = node;
    live_ = node;
    if (receive) {
        ++receive_nodes_;
        // Counts the whole node, not the payload, so that release_node can subtract the same
        // amount.
        receive_bytes_ += static_cast<int32_t>(sizeof(SendNode));
    } else {
        ++send_nodes_;
        send_bytes_ += static_cast<int32_t>(sizeof(SendNode));
    }
    return node;
}

void CommBase::release_node(SendNode* node)
{
    if (node->refs > 1) {
        --node->refs;
        return;
    }
    // Must be read before the markers are cleared below.
    const bool receive = node->start_marker == SendNode::receive_start;
    node->refs = 0;
    node->start_marker = node->end_marker = 0;
    if (node->live_prev)
        node->live_prev->live_next = node->live_next;
    else if (live_ == node)
        live_ = node->live_next;
    if (node->live_next)
        node->live_next->live_prev = node->live_prev;
    node->live_prev = node->live_next = nullptr;
    SendNode*& spare = receive ? spare_receive_ : spare_send_;
    int32_t& spare_count = receive ? spare_receive_count_ : spare_send_count_;
    // With a spare_send_factor_ of 16 and a send multiplier of 2, up to 32 send nodes are kept;
    // beyond that they are freed.
    int32_t keep = receive ? 16 * receive_multiplier_ : spare_send_factor_ * send_multiplier_;
    if (receive) {
        --receive_nodes_;
        receive_bytes_ -= static_cast<int32_t>(sizeof(SendNode));
    } else {
        --send_nodes_;
        send_bytes_ -= static_cast<int32_t>(sizeof(SendNode));
    }
    if (spare_count < keep) {
        node->link = spare;
        spare = node;
        ++spare_count;
    } else {
        MEM_DEL(node);
    }
}

void CommBase::detach_nodes(plat::Socket s)
{
    for (SendNode* n = live_; n; n = n->live_next) {
        if (n->socket == s) {
            // The node stays on the live list until its completion. Without a socket it cannot be
            // matched to a later connection whose socket has the same value.
            n->socket = plat::invalid_socket;
            n->player = 0;
        }
    }
}

void CommBase::orphan_nodes()
{
    SendNode* n = live_;
    while (n) {
        // Saved first, because the links are cleared before the loop moves on.
        SendNode* next = n->live_next;
        // A null owner is what send_completion tests to keep away from the closed object.
        n->owner = nullptr;
        n->live_prev = n->live_next = nullptr;
        n = next;
    }
    live_ = nullptr;
}

void CommBase::free_spare_nodes()
{
    for (SendNode** list : {&spare_send_, &spare_receive_}) {
        while (*list) {
            SendNode* next = (*list)->link;
            MEM_DEL(*list);
            *list = next;
        }
    }
    spare_send_count_ = spare_receive_count_ = 0;
}

SendNode* CommBase::node_of(plat::Overlapped* overlapped)
{
    // The overlapped structure is embedded in the node, so taking its offset from its address
    // gives the node's start.
    return reinterpret_cast<SendNode*>(reinterpret_cast<char*>(overlapped) -
                                       offsetof(SendNode, overlapped));
}

void CommBase::drop_orphan(SendNode* node)
{
    if (node->refs > 1) {
        --node->refs;
        return;
    }
    node->refs = 0;
    node->start_marker = node->end_marker = 0;
    // With no owner there are no spare lists or counters to update, so the memory is freed
    // directly.
    MEM_DEL(node);
}

void CommBase::send_completion(uint32_t error, uint32_t, plat::Overlapped* overlapped, uint32_t)
{
    SendNode* node = node_of(overlapped);
    if (!node->owner) {
        drop_orphan(node);
        return;
    }
    node->owner->on_send_done(node, error);
}

void CommBase::on_send_done(SendNode* node, uint32_t error)
{
    // Everything needed is read before release_node, which may free the node or put it up for
    // reuse; connection_of needs the node's socket too.
    const int32_t stored_error = node->last_error;
    const uint32_t length = node->length;
    const plat::Socket s = node->socket;
    const int32_t player = node->player;
    CommConnection* c = connection_of(node);
    release_node(node);
    if (c) {
        c->pending_bytes -= length;
        c->pending_sends -= 1;
        // The cast makes a count that went below zero show as negative. With no sends left, the
        // byte count is set to zero as well, so no remainder carries over.
        if (static_cast<int32_t>(c->pending_sends) < 1)
            c->pending_bytes = c->pending_sends = 0;
    }
    if (error == 0) {
        ++send_completions_;
        // Zero means flush already logged this send as finished.
        if (stored_error != 0)
            log(501, "[async send message finish]");
        if (c) {
            c->busy = 0;
            c->last_completion = plat::get_tick_count();
            // The node was released above, so this flush can take it again from the spare list.
            flush(*c, s, player, reason_completion);
        }
    } else if (is_reset(error)) {
        if (c) {
            c->queue.drop_all();
            c->reset = 1;
        }
        log(201, "[async send message fails, connection reset]");
    } else {
        // Sending is allowed again, but nothing is started here; the next flush from a write or an
        // event does that.
        if (c)
            c->busy = 0;
        log(201, "[async send message fails, %d]", static_cast<int>(error));
    }
}
