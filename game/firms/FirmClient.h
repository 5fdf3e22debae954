// The firm exchange client: the host it fetches firms from (set from the
// command line), whether its connection is up, and its transport. The firm
// exchange builds the connection and the protocol; until then it never
// connects.
#pragma once

#include <cstdint>

class CommClient;

class FirmClient
{
public:
    static constexpr int host_size = 64;

    char host[host_size + 1] = {}; // empty: no server
    uint8_t connected = 0;         // set while a connection is up
    CommClient* transport = nullptr;

    // Connects to the host and port for the firm (the main menu passes 0);
    // on failure the client stays unconnected, without a transport.
    void connect(int32_t firm, const char* server, int32_t port)
    {
        (void)firm, (void)server, (void)port;
    }
    // Closes the connection; the client is unconnected afterwards.
    void close() {}
    // Serves the transport for at most ms; true when it did work.
    bool poll(uint32_t ms)
    {
        (void)ms;
        return false;
    }
    // Set when fetched user data packs need a new game cycle.
    uint8_t restart_pending = 0;
    // At most host_size characters.
    void set_host(const char* name);
};

extern FirmClient firm_client;
