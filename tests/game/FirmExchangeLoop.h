// Loopback peers for the firm exchange tests: a raw client that records the
// server's answers and a raw host that feeds the firm exchange client what
// the test writes, each with its own event wait list, and bounded pumping.
#pragma once

#include "firms/FirmClient.h"
#include "firms/FirmExchange.h"
#include "firms/FirmServer.h"
#include "ilib/CommClient.h"
#include "ilib/CommFrame.h"
#include "ilib/CommServer.h"
#include "ilib/poll_fd_array.h"
#include "winsock/WinSock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace exchange_test {

using namespace firm_exchange;

template <class T> std::string bytes_of(const T& v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T> T head_of(const std::string& m)
{
    T v{};
    std::memcpy(&v, m.data(), std::min(sizeof v, m.size()));
    return v;
}

inline std::string entry(int32_t id, int32_t size, const std::string& name)
{
    FileEntryHead h;
    h.name_length = static_cast<int16_t>(name.size() + 1);
    h.id = id;
    h.size = size;
    return bytes_of(h) + name + std::string(1, '\0');
}

inline std::string chunk(int32_t id, int32_t k, const std::string& data)
{
    ChunkHead h;
    h.id = id;
    h.chunk = h.chunk_again = k;
    h.n = static_cast<int32_t>(data.size());
    return bytes_of(h) + data;
}

inline std::string chunk_request(int32_t id, int32_t first, int32_t last)
{
    ChunkRequest r;
    r.id = id, r.first = first, r.last = last;
    return bytes_of(r);
}

// A client of the firm server that records every message it gets.
class RawClient
{
public:
    poll_fd_array list;
    CommClient client;
    std::vector<std::string> got;

    explicit RawClient(uint16_t port)
    {
        CommClient* cs[] = {&client};
        list.init(1, cs, 0, nullptr, 0, nullptr);
        client.connect(&list, "127.0.0.1", port, on_message, this, frame_mode_plain);
    }
    ~RawClient() { client.close_all(); }
    static void on_message(CommClient* c, const uint8_t* b, int n)
    {
        static_cast<RawClient*>(c->owner())
            ->got.emplace_back(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
    }
    void send(const std::string& m) { client.write(m.data(), static_cast<uint16_t>(m.size())); }
};

// A host that the firm exchange client connects to; the test writes to it.
class RawHost
{
public:
    poll_fd_array list;
    CommServer server;
    std::vector<std::string> got;
    int32_t player = 0;

    explicit RawHost(int mode = frame_mode_plain)
    {
        CommServer* ss[] = {&server};
        list.init(0, nullptr, 1, ss, 0, nullptr);
        server.set_bind_address(plat::ws_inet_addr("127.0.0.1"));
        server.listen(&list, 0, on_connect, on_message, on_gone, this, mode);
    }
    ~RawHost() { server.close(); }
    static void on_connect(CommServer* s, int32_t id, int32_t)
    {
        static_cast<RawHost*>(s->owner())->player = id;
    }
    static void on_message(CommServer* s, int32_t, const uint8_t* b, int n)
    {
        static_cast<RawHost*>(s->owner())
            ->got.emplace_back(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
    }
    static void on_gone(CommServer* s, int32_t, int32_t, int32_t)
    {
        static_cast<RawHost*>(s->owner())->player = 0;
    }
    void send(const std::string& m)
    {
        server.write(player, m.data(), static_cast<uint16_t>(m.size()));
    }
};

// A peer below the transport: a bare loopback socket that connects and
// sends only what the test writes, so it can stay silent or trickle a
// frame that never ends.
class BarePeer
{
public:
    explicit BarePeer(uint16_t port, const char* address = "127.0.0.1")
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0)
            return;
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &a.sin_addr);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~BarePeer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    BarePeer(const BarePeer&) = delete;
    BarePeer& operator=(const BarePeer&) = delete;

    void send(const std::string& bytes)
    {
        (void)::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // True once the server has closed the connection.
    bool closed()
    {
        char c = 0;
        const ssize_t n = ::recv(fd_, &c, 1, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINPROGRESS);
    }

private:
    int fd_ = -1;
};

// Pumps the lists until done holds or the time is up; each runs every round.
inline bool pump_for(std::vector<poll_fd_array*> lists, const std::function<bool()>& done,
                     std::chrono::milliseconds limit, const std::function<void()>& each = {})
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until) {
        if (each)
            each();
        for (poll_fd_array* l : lists)
            if (l)
                l->wait(1);
    }
    return done();
}

// Pumps the lists (and steps the client when given) until done holds.
inline bool pump(std::vector<poll_fd_array*> lists, const std::function<bool()>& done,
                 FirmClient* stepped = nullptr, int rounds = 2000)
{
    for (int i = 0; i < rounds && !done(); ++i) {
        if (stepped)
            stepped->step();
        for (poll_fd_array* l : lists)
            if (l)
                l->wait(1);
    }
    return done();
}

} // namespace exchange_test
