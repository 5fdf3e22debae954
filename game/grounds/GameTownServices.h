// What the shell and the music ask of the towns: every town's frame step and
// customer frame step for the fast-forward step, and the current town's row.
#pragma once

#include "en/services/TownServices.h"

class GameTownServices final : public TownServices
{
public:
    void frame_step() override;
    void frame_customers() override;
    // The town row of the current town; 0 when none is current.
    int32_t current_town() override;
};

extern GameTownServices game_town_services;
