/*
 * Sends one ICMP echo per request on a separate thread and reports through a shared result.
 * Ping::ping readies the service if needed, fills a request and starts the thread;
 * PingRequest::run then opens a socket, resolves the host, sends and checks the reply. Each path
 * through run calls finish once, so a waiter is always released when run returns.
 */
#include "ilib/Ping.h"

#include "sys/IcmpSocket.h"
#include "win32/Clock.h"

#include <cstdio>
#include <cstring>

namespace {
std::atomic<uint32_t> next_request_id{0x50494E00};

void put_le32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
} // namespace

void PingRequest::init(const char* host_text, uint32_t timeout)
{
    std::snprintf(host, sizeof host, "%s", host_text ? host_text : "");
    timeout_ms = timeout;
    // The atomic increment gives requests started on different threads different ids.
    id = ++next_request_id;
}

void PingRequest::run()
{
    plat::IcmpSocket socket;
    if (!socket.open()) {
        result->finish(ping_no_handle);
        return;
    }
    uint32_t address = 0;
    if (!plat::resolve_ipv4(host, &address)) {
        result->finish(ping_no_ipv4);
        return;
    }
    uint8_t data[8];
    put_le32(data, id);
    put_le32(data + 4, plat::get_tick_count());
    plat::IcmpReply reply;
    // The reply must echo the id, so an answer to another request is not counted as this one's.
    if (!socket.send_echo(address, data, sizeof data, timeout_ms, &reply) || reply.data_size < 4 ||
        std::memcmp(reply.data, data, 4) != 0) {
        result->finish(ping_no_reply);
        return;
    }
    result->finish(static_cast<int32_t>(reply.round_trip_ms));
}

void Ping::init()
{
    if (ready_)
        return;
    ready_ = plat::icmp_available() ? 1 : 0;
}

void Ping::release()
{
    ready_ = 0;
}

std::shared_ptr<PingResult> Ping::ping(const char* host, uint32_t timeout_ms)
{
    auto result = std::make_shared<PingResult>();
    if (!ready_)
        init();
    if (!ready_) {
        result->finish(ping_no_library);
        return result;
    }
    auto request = std::make_shared<PingRequest>();
    request->init(host, timeout_ms);
    // Must be set before the thread starts, since run uses it without a check.
    request->result = result;
    // The thread object may go at once: the thread keeps running and holds
    // the request, which holds the result.
    plat::Thread thread;
    // Without a thread nobody else would finish the result.
    if (!thread.start([request] { request->run(); }))
        result->finish(ping_no_handle);
    return result;
}
