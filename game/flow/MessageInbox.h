// A firm's inbox of in-game messages: a ring of the last 200 messages shown
// and a queue of messages waiting, released one per game minute. Bound to
// its firm at the firm's init, freed at its deinit; the firm's frame step
// asks it for its next release.
#pragma once

#include "flow/Message.h"

#include <cstdint>
#include <memory>
#include <vector>

class File;

// A fixed ring of messages, the oldest dropping out when a new one comes to
// a full ring. It owns its messages.
class MessageRing
{
public:
    int16_t count = 0;
    int16_t newest = 0;  // equal to count
    int16_t current = 0; // the one the news box shows; 0 = none
    int16_t capacity = 0;

    explicit MessageRing(int16_t size);

    // Message n (1..count), none outside.
    Message* get(int32_t n) const;
    void push(std::unique_ptr<Message> message);
    // Empties the ring; the messages stay with the caller.
    void clear();
    void delete_at(int32_t n);
    // Current moves on to the next message, and to 0 past the newest.
    void advance();
    // Every message deleted, from the last.
    void delete_all();

    // The 8-byte header and messages 1..count. 1 on success; a refused
    // read leaves the ring as it was.
    int save(File& file) const;
    int load(File& file);

private:
    std::vector<std::unique_ptr<Message>> slots_; // slot n at n - 1
};

class MessageInbox
{
public:
    static constexpr int16_t ring_size = 200;
    static constexpr int32_t queue_grow_step = 20;

    int16_t active = 0;
    int16_t firm = 0;
    float last_minute = 0.0f; // of the day of the last release
    MessageRing ring{ring_size};

    MessageInbox();
    ~MessageInbox() { destroy(); }
    MessageInbox(const MessageInbox&) = delete;
    MessageInbox& operator=(const MessageInbox&) = delete;

    // Bound to the firm and active, when it was not and the firm exists.
    void init(int32_t firm_number);
    // Every message deleted and the inbox inactive.
    void free();
    void destroy() { free(); }

    // Queued, or straight into the ring.
    void receive(std::unique_ptr<Message> message, bool queued);
    // The first queued message into the ring, once per game minute.
    void deliver_next();
    void on_delivered() {}
    // A message of the type with every criterion given (text without regard
    // to case, keys) in the ring or the queue; type 0 finds nothing.
    bool contains(int32_t type, const char* text, int32_t key1, int32_t key2) const;

    Message* slot(int32_t n) const { return ring.get(n); }
    Message* get(int32_t n) const { return ring.get(n); }
    int32_t count() const { return ring.count; }
    int32_t queued_count() const { return static_cast<int32_t>(queue_.size()); }
    Message* queued(int32_t n) const
    {
        return n >= 1 && n <= queued_count() ? queue_[static_cast<size_t>(n - 1)].get() : nullptr;
    }

    // Its fields, the ring and the queue. 1 on success; a refused read
    // leaves the inbox as it was.
    int save(File& file) const;
    int load(File& file);

private:
    std::vector<std::unique_ptr<Message>> queue_;
};

// True when the message has the type and matches every criterion given.
bool message_matches(const Message& m, int32_t type, const char* text, int32_t key1, int32_t key2);
