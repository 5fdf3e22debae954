/*
 * Forwards each town service call to the global town_array, turning a missing current town into
 * row 0.
 */
#include "grounds/GameTownServices.h"

#include "grounds/Town.h"

GameTownServices game_town_services;

void GameTownServices::frame_step()
{
    town_array.frame_step();
}

void GameTownServices::frame_customers()
{
    town_array.frame_customers();
}

int32_t GameTownServices::current_town()
{
    const Town* t = town_array.current_town();
    return t ? t->town_row : 0;
}
