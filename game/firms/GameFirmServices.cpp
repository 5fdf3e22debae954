/*
 * Passes each call on to the global firm server, firm client or firm list and keeps no state of
 * its own. Lookups that lead nowhere give 0 or null.
 */
#include "firms/GameFirmServices.h"

#include "firms/FirmClient.h"
#include "firms/FirmList.h"
#include "firms/FirmServer.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "world/WorldView.h"

GameFirmServices game_firm_services;

bool GameFirmServices::server_poll(uint32_t ms)
{
    return firm_server.poll(ms);
}

bool GameFirmServices::client_poll(uint32_t ms)
{
    return firm_client.poll(ms);
}

bool GameFirmServices::client_restart_requested()
{
    return firm_client.restart_pending != 0;
}

void GameFirmServices::client_close()
{
    firm_client.close();
}

void GameFirmServices::client_set_host(const char* host)
{
    firm_client.set_host(host);
}

void GameFirmServices::update_ratings()
{
    for (int32_t n = firm_list.count(); n >= 1; --n)
        if (Firm* f = firm_list.get(n))
            f->update_ratings();
}

// A number without a firm gives type 0.
int32_t GameFirmServices::firm_type(int32_t firm)
{
    const Firm* f = firm_list.get(firm);
    return f ? f->type_id() : 0;
}

const char* GameFirmServices::current_hotel_name()
{
    // Goes from the focused floor to its firm; null if either is lacking, so callers must test the
    // result.
    const Floor* floor = floor_list.get(world_view.focus_floor);
    const Firm* f = floor ? firm_list.get(floor->firm) : nullptr;
    return f ? f->name : nullptr;
}
