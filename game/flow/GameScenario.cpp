/*
 * Fixed answers: scenario 0, and no room type allowed whatever the arguments.
 */
#include "flow/GameScenario.h"

int32_t current_scenario_number()
{
    return 0;
}

bool scenario_allows_room_type(int32_t, int32_t)
{
    return false;
}
