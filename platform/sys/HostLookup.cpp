/*
 * Resolves a host name with getaddrinfo and writes the first IPv4 result as dotted text into the
 * caller's buffer.
 */
#include "sys/HostLookup.h"

#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace plat {

bool resolve_ipv4(const char* host, char* dotted, size_t size)
{
    if (!host || !*host || size == 0)
        return false;
    struct addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* list = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &list) != 0 || !list)
        return false;
    bool ok = false;
    for (struct addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family != AF_INET)
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        ok = ::inet_ntop(AF_INET, &in->sin_addr, dotted, static_cast<socklen_t>(size)) != nullptr;
        break;
    }
    ::freeaddrinfo(list);
    return ok;
}

} // namespace plat
