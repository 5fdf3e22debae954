#include "flow/FlowTables.h"

EndConRes end_con_res;
MessageRes message_res;
GoalRes goal_res;
AwardRes award_res;
ScenarioRes scenario_res;
SandboxRes sandbox_res;

bool ScenarioRes::allows_room_type(int32_t scenario, int32_t room_type) const
{
    (void)scenario, (void)room_type;
    return false;
}
