// What the shell asks of the firms: their ratings, and the firm exchange
// client and server that the main loop polls.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include <cstdint>

class FirmServices
{
public:
    virtual ~FirmServices() = default;

    // Serves the server's transport for at most ms; true when it did work.
    virtual bool server_poll(uint32_t ms) = 0;
    // The same for the client.
    virtual bool client_poll(uint32_t ms) = 0;
    // True when a fetched firm needs a new game.
    virtual bool client_restart_requested() = 0;
    // Closes the client and deletes its downloaded state.
    virtual void client_close() = 0;
    // The exchange server's host, at most 64 characters.
    virtual void client_set_host(const char* host) = 0;
    // Every firm's ratings, from the last firm to the first.
    virtual void update_ratings() = 0;
    // Firm type record number of firm n; 0 when none.
    virtual int32_t firm_type(int32_t firm) = 0;
    // The current hotel's name as the hotel list keeps it; null when the
    // game has no current hotel.
    virtual const char* current_hotel_name() = 0;
};

// The installed one; the null one by default.
FirmServices& firm_services();
// nullptr puts the null one back.
void install_firm_services(FirmServices* services);
