// The firm exchange server, which hands this game's firm to another
// player's client. The firm exchange builds its transport and protocol;
// until then it never listens.
#pragma once

#include <cstdint>

class FirmServer
{
public:
    // Serves the transport for at most ms; true when it did work.
    bool poll(uint32_t ms)
    {
        (void)ms;
        return false;
    }
    // Closes the file it sends.
    void close_file() {}
};

extern FirmServer firm_server;
