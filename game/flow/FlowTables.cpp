#include "flow/FlowTables.h"

EndConRes end_con_res;
MessageRes message_res;
GoalRes goal_res;
AwardRes award_res;
ScenarioRes scenario_res;
SandboxRes sandbox_res;
