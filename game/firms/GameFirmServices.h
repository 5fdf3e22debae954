// What the shell and the engine ask of the firms: every firm's ratings for
// the fast-forward step, a firm's "firmtype" record for the music, the
// current hotel's name for the photos, and the firm exchange that the main
// loop polls.
#pragma once

#include "en/services/FirmServices.h"

class GameFirmServices final : public FirmServices
{
public:
    bool server_poll(uint32_t ms) override;
    bool client_poll(uint32_t ms) override;
    bool client_restart_requested() override;
    void client_close() override;
    void client_set_host(const char* host) override;
    // Every firm's, from the last number to the first.
    void update_ratings() override;
    int32_t firm_type(int32_t firm) override;
    // The firm of the floor the world view is focused on; none outside.
    const char* current_hotel_name() override;
};

extern GameFirmServices game_firm_services;
