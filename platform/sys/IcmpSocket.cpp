/*
 * Sends ICMP echo requests over a datagram socket and waits for the matching reply, and turns host
 * names into IPv4 addresses for it. An IcmpSocket owns one descriptor: open must succeed before
 * send_echo, which otherwise returns 0. Each request takes a new sequence number, by which its
 * reply is told from late replies to earlier ones.
 */
#include "sys/IcmpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace plat {

namespace {
constexpr int echo_header = 8; // type, code, checksum, identifier, sequence
using Clock = std::chrono::steady_clock;

// Drops fractions of a millisecond; negative when b is earlier than a.
int ms_between(Clock::time_point a, Clock::time_point b)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
}
} // namespace

bool IcmpSocket::open()
{
    // Opening again releases the earlier descriptor first.
    close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    return fd_ >= 0;
}

void IcmpSocket::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

int IcmpSocket::send_echo(uint32_t address, const void* data, int size, uint32_t timeout_ms,
                          IcmpReply* reply)
{
    if (fd_ < 0 || size < 0 || size > IcmpReply::max_data || (size > 0 && !data))
        return 0;
    // The kernel fills in the identifier (the socket's own) and the checksum.
    uint8_t packet[echo_header + IcmpReply::max_data] = {};
    // Wraps from 65535 to 0. It goes out high byte first: 258 becomes the bytes 1 and 2.
    const uint16_t seq = ++sequence_;
    packet[0] = ICMP_ECHO;
    packet[6] = static_cast<uint8_t>(seq >> 8);
    packet[7] = static_cast<uint8_t>(seq);
    if (size > 0)
        std::memcpy(packet + echo_header, data, static_cast<size_t>(size));

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    const Clock::time_point sent = Clock::now();
    if (::sendto(fd_, packet, static_cast<size_t>(echo_header + size), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return 0;

    const Clock::time_point deadline = sent + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Recomputed on each pass, so interruptions and unrelated packets do not extend the total
        // wait.
        int left = ms_between(Clock::now(), deadline);
        if (left < 0)
            left = 0;
        pollfd p = {fd_, POLLIN, 0};
        int r = ::poll(&p, 1, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return 0;
        uint8_t in[echo_header + 512];
        sockaddr_in from{};
        socklen_t from_len = sizeof from;
        // MSG_DONTWAIT matters when poll reports data that is then gone: a blocking read could
        // wait past the deadline.
        ssize_t n = ::recvfrom(fd_, in, sizeof in, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                               &from_len);
        const Clock::time_point arrived = Clock::now();
        // Only our own echo reply counts; anything else is waited past.
        if (n >= echo_header && in[0] == ICMP_ECHOREPLY && in[6] == packet[6] &&
            in[7] == packet[7]) {
            if (reply) {
                int got = static_cast<int>(n) - echo_header;
                if (got > IcmpReply::max_data)
                    got = IcmpReply::max_data;
                reply->address = from.sin_addr.s_addr;
                reply->round_trip_ms = static_cast<uint32_t>(ms_between(sent, arrived));
                reply->data_size = got;
                std::memcpy(reply->data, in + echo_header, static_cast<size_t>(got));
            }
            return 1;
        }
        // Without this check, a steady flow of unrelated packets could keep the loop going after
        // the deadline, since poll with a zero timeout still reports them.
        if (ms_between(arrived, deadline) <= 0)
            return 0;
    }
}

bool icmp_available()
{
    IcmpSocket s;
    return s.open();
}

bool resolve_ipv4(const char* host, uint32_t* address)
{
    if (!host || !host[0])
        return false;
    in6_addr v6;
    // Numeric IPv6 text is refused here, before getaddrinfo sees it.
    if (::inet_pton(AF_INET6, host, &v6) == 1)
        return false;
    in_addr v4;
    // Dotted text is converted directly. A null address pointer is accepted and makes the call a
    // mere test.
    if (::inet_pton(AF_INET, host, &v4) == 1) {
        if (address)
            *address = v4.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &list) != 0 || !list)
        return false;
    bool found = false;
    for (addrinfo* a = list; a && !found; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr) {
            if (address)
                *address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            found = true;
        }
    }
    ::freeaddrinfo(list);
    return found;
}

} // namespace plat
