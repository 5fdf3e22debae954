// The game values the message centre reads. Until the game record holds
// goals and a deadline, no goal is met and no deadline nears.
#include "flow/MessageCenter.h"

namespace message_game {

bool sandbox_running()
{
    return false;
}

int32_t end_result()
{
    return 0;
}

int32_t deadline_day()
{
    return 0;
}

int32_t main_goal_count()
{
    return 0;
}

bool main_goal_met(int32_t, bool& optional, const char*& description)
{
    optional = false;
    description = nullptr;
    return false;
}

} // namespace message_game
