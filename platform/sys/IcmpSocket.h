// ICMP echo through the kernel's unprivileged ICMP datagram sockets. The
// kernel offers them only to the groups in net.ipv4.ping_group_range; where
// it refuses, this process has no echo service at all.
#pragma once

#include <cstdint>

namespace plat {

struct IcmpReply
{
    static constexpr int max_data = 64;
    uint32_t address;       // the responder, network byte order
    uint32_t round_trip_ms; // from sending to the reply's arrival
    int32_t data_size;      // bytes of echoed data
    uint8_t data[max_data];
};

class IcmpSocket
{
public:
    IcmpSocket() = default;
    ~IcmpSocket() { close(); }
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;

    // False when the kernel refuses this process an ICMP datagram socket.
    bool open();
    void close();
    bool is_open() const { return fd_ >= 0; }

    // Sends one echo carrying size bytes (at most IcmpReply::max_data) to an
    // IPv4 address (network byte order) and waits up to timeout_ms for its
    // reply: 1 with the reply filled in, 0 when none came.
    int send_echo(uint32_t address, const void* data, int size, uint32_t timeout_ms,
                  IcmpReply* reply);

private:
    int fd_ = -1;
    uint16_t sequence_ = 0;
};

// Whether this process may open ICMP datagram sockets.
bool icmp_available();

// The first IPv4 address of a host name or dotted address, network byte
// order. False for an empty name, a name without an IPv4 address and an IPv6
// address; numeric addresses are never looked up.
bool resolve_ipv4(const char* host, uint32_t* address);

} // namespace plat
