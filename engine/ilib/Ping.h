// One ICMP echo to a host, sent on a short-lived thread of its own. The
// outcome goes into a result object that the caller and the request share,
// so that either may let go first: a caller that stops waiting leaves
// nothing behind for the thread to write into.
#pragma once

#include "win32/Sync.h"

#include <atomic>
#include <cstdint>
#include <memory>

constexpr int32_t ping_pending = -999;
constexpr int32_t ping_no_library = -1; // no usable ICMP echo service
constexpr int32_t ping_no_handle = -2;  // the echo socket was not created
constexpr int32_t ping_no_ipv4 = -3;    // the host gave no IPv4 address
constexpr int32_t ping_no_reply = -4;   // no reply within the time-out
// 0 or more: the round-trip time in milliseconds.

struct PingResult
{
    std::atomic<int32_t> value{ping_pending};
    plat::Event done{true, false}; // set once value has left ping_pending

    void finish(int32_t v)
    {
        value = v;
        done.set();
    }
};

struct PingRequest
{
    static constexpr int host_size = 64;

    char host[host_size] = {}; // the first 63 characters of the host text
    uint32_t timeout_ms = 0;
    uint32_t id = 0; // first four data bytes of the echo; unique among requests
    std::shared_ptr<PingResult> result;

    void init(const char* host_text, uint32_t timeout);
    // The request thread's work: one echo, then the result.
    void run();
};

class Ping
{
public:
    Ping() = default;
    ~Ping() { release(); }
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    // Ready when this process may send ICMP echoes.
    void init();
    void release();
    bool ready() const { return ready_ != 0; }

    // Returns at once with a result that reads ping_pending until the
    // request ends; done is set then. Runs init first when not ready.
    std::shared_ptr<PingResult> ping(const char* host, uint32_t timeout_ms);

private:
    int32_t ready_ = 0;
};
