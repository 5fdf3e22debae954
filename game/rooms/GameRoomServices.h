// What the engine asks of the rooms and layouts: the layouts' ratings of
// the frame's draw step and the fast-forward step, and the light refresh of
// the current floor's rooms and room areas.
#pragma once

#include "en/services/RoomServices.h"

class GameRoomServices final : public RoomServices
{
public:
    void layouts_refresh_ratings() override;
    // Every room and room area of the world view's floor refreshes its
    // reflection.
    void rooms_refresh_light() override;
    // ... or is marked to light its surfaces again.
    void rooms_mark_refresh() override;
};

extern GameRoomServices game_room_services;
