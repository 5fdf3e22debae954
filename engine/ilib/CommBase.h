// What the TCP client and server share: the frame codec, the send side (a
// queue per connection flushed through overlapped sends, send nodes with
// their free lists and completions), delivery of received bytes, numbered
// log texts and the scratch ring.
//
// Owner callbacks may close, disconnect or wait alertably. While one runs
// (or while a call of ours is under way further up the stack) closes and
// disconnects are only noted; they take effect when the outermost of our
// calls returns, so no record is freed under a caller that still holds it.
//
// Nodes the platform still holds are on a live list. When their connection
// goes they are detached (they match no connection); when their owner
// closes they are orphaned and only free themselves at completion, so a late
// completion never reaches a freed object.
#pragma once

#include "ilib/CommConnection.h"
#include "ilib/CommFrame.h"
#include "ilib/ScratchRing.h"

#include <cstdarg>
#include <cstdint>

class CommBase
{
public:
    using LogCallback = void (*)(const char* text);

    // Unsent bytes a connection's queue holds at most: the longest frame
    // fits 125 times, the firm exchange's longest message 249 times. The
    // game's traffic stays far below it (the exchange answers request by
    // request, the bug report is one message of at most 2101 bytes), so a
    // peer that lets more pile up before the next wait has stopped reading
    // and is closed.
    static constexpr uint32_t max_queued = 256 * 1024;

    // Sends of one connection whose completion has not yet run, at most:
    // further frames wait in the queue, so the send nodes in flight, and
    // with them the free lists, stay small.
    static constexpr uint32_t max_sends_in_flight = 8;

    // Flush reasons; each names the send in the log texts.
    static constexpr int reason_write = 0;
    static constexpr int reason_connect = 1;
    static constexpr int reason_event = 2;
    static constexpr int reason_completion = 3;

    virtual ~CommBase();
    CommBase(const CommBase&) = delete;
    CommBase& operator=(const CommBase&) = delete;

    // Texts reach the callback when the level is above their threshold.
    void set_log_callback(LogCallback callback) { log_callback_ = callback; }
    void set_log_level(int32_t level) { log_level_ = level; }
    LogCallback log_callback() const { return log_callback_; }
    int32_t log_level() const { return log_level_; }
    // Formats one log text, cut to 255 characters, and hands it to callback.
    static void log_text(LogCallback callback, const char* format, va_list args)
        __attribute__((format(printf, 2, 0)));

    // Socket buffers and free-list bounds scale with these (default 1).
    void set_multipliers(int32_t send, int32_t receive);
    int32_t send_multiplier() const { return send_multiplier_; }
    int32_t receive_multiplier() const { return receive_multiplier_; }

    // Send nodes and their bytes in flight, receive nodes and their bytes.
    void get_stats(int32_t* send_nodes, int32_t* send_bytes, int32_t* receive_nodes,
                   int32_t* receive_bytes) const;
    int32_t send_completions() const { return send_completions_; }
    int mode() const { return frame_.mode(); }

protected:
    // spare_send_factor: spare send nodes kept, per send multiplier.
    explicit CommBase(int32_t spare_send_factor);

    void log(int32_t threshold, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The socket a connect or listen starts from: 3 when the packer cannot be
    // trusted (nothing opens), 0 when there is no socket, else 1 with s set.
    int open_socket(plat::Socket& s);

    // The connection a node belongs to, or null when it is gone.
    virtual CommConnection* connection_of(const SendNode* node) = 0;
    // One message (modes 1 and 2) or one read (modes 0 and 3) for the owner.
    virtual void deliver(int32_t player, const uint8_t* bytes, int length) = 0;

    enum class Queued
    {
        yes,
        too_long, // longer than a frame of this mode holds
        full,     // the queue holds max_queued already: the peer stopped reading
    };
    // Queues one message as a frame.
    Queued queue_message(CommConnection& c, const void* bytes, uint32_t length);
    // Starts sends for queued frames until one is outstanding or refused.
    void flush(CommConnection& c, plat::Socket s, int32_t player, int reason);
    // Hands received bytes on (framed in modes 1 and 2). True when this was
    // the outermost delivery and a disconnect was asked for meanwhile; a
    // faulty frame asks for one itself.
    bool receive_bytes(CommConnection& c, int32_t player, const uint8_t* bytes, int n);

    SendNode* new_node(bool receive, plat::Socket s, int32_t player);
    void release_node(SendNode* node);
    // The socket was closed: its nodes match no connection any more.
    void detach_nodes(plat::Socket s);
    // The owner closes: every node in flight frees itself at completion.
    void orphan_nodes();
    void free_spare_nodes();

    static SendNode* node_of(plat::Overlapped* overlapped);
    static void send_completion(uint32_t error, uint32_t bytes, plat::Overlapped* overlapped,
                                uint32_t flags);
    void on_send_done(SendNode* node, uint32_t error);
    // A completion whose owner closed: drop the node's reference.
    static void drop_orphan(SendNode* node);

    // Marks one of our calls as under way; the outermost one, at its end,
    // carries out the closes noted meanwhile.
    class Entry
    {
    public:
        explicit Entry(CommBase& b) : b_(b) { ++b_.entry_depth_; }
        ~Entry()
        {
            if (--b_.entry_depth_ == 0 && b_.callback_depth_ == 0)
                b_.run_deferred();
        }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        CommBase& b_;
    };
    // Marks an owner callback as running.
    class OwnerCall
    {
    public:
        explicit OwnerCall(CommBase& b) : b_(b) { ++b_.callback_depth_; }
        ~OwnerCall() { --b_.callback_depth_; }
        OwnerCall(const OwnerCall&) = delete;
        OwnerCall& operator=(const OwnerCall&) = delete;

    private:
        CommBase& b_;
    };
    // True while closes must wait: a call of ours or an owner callback runs.
    bool deferring() const { return entry_depth_ > 0 || callback_depth_ > 0; }
    // Carries out the closes and disconnects noted while deferring; what
    // the callbacks it calls ask for is noted and served in the same run.
    void run_deferred()
    {
        ++entry_depth_;
        apply_deferred();
        --entry_depth_;
    }
    virtual void apply_deferred() = 0;

    CommFrame frame_;
    ScratchRing scratch_;
    int32_t send_multiplier_ = 1;
    int32_t receive_multiplier_ = 1;
    LogCallback log_callback_ = nullptr;
    int32_t log_level_ = 300;
    int32_t send_completions_ = 0;
    int32_t send_nodes_ = 0;
    int32_t send_bytes_ = 0;
    int32_t receive_nodes_ = 0;
    int32_t receive_bytes_ = 0;
    int32_t entry_depth_ = 0;
    int32_t callback_depth_ = 0;

private:
    struct DeliverContext
    {
        CommBase* self;
        int32_t player;
    };
    static void deliver_frame(void* context, const uint8_t* bytes, int length);

    int32_t spare_send_factor_;
    SendNode* spare_send_ = nullptr;
    int32_t spare_send_count_ = 0;
    SendNode* spare_receive_ = nullptr;
    int32_t spare_receive_count_ = 0;
    SendNode* live_ = nullptr;
};
