// What the engine asks of the floors: the firm that owns a floor, whether
// the world view's focus floor exists, and its light refresh.
#pragma once

#include "en/services/FloorServices.h"

class GameFloorServices final : public FloorServices
{
public:
    bool has_current_floor() override;
    // The focus floor's reflection is made again.
    void floor_rebuild_light() override;
    // The focus floor's sector lights are applied again on the next pass.
    void floor_mark_refresh() override;
    int32_t floor_owner(int32_t floor) override;
};

extern GameFloorServices game_floor_services;
