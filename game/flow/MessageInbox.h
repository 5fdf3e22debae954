// A firm's inbox of in-game messages: bound to its firm at the firm's init,
// freed at its deinit, and asked once a frame to show its next queued
// message. The game flow fills the messages; until then an inbox is only
// bound and holds none.
#pragma once

#include <cstdint>

class MessageInbox
{
public:
    int16_t active = 0;
    int16_t firm = 0;

    // Bound to the firm and active, when it was not.
    void init(int32_t firm_number)
    {
        if (active)
            return;
        firm = static_cast<int16_t>(firm_number);
        active = 1;
    }
    void free() { active = 0; }
    void destroy() { free(); }
    void deliver_next() {}
    int32_t count() const { return 0; }
    int32_t queued_count() const { return 0; }
};
