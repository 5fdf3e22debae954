// The game values the message centre reads, from the game record.
#include "flow/MessageCenter.h"

#include "flow/FlowTables.h"
#include "flow/Game.h"

#include <algorithm>

namespace message_game {

bool sandbox_running()
{
    return game.sandbox_row != 0;
}

int32_t end_result()
{
    return game.end_result;
}

int32_t deadline_day()
{
    return game.deadline;
}

int32_t main_goal_count()
{
    // Clamping keeps a negative or oversized count in the record from letting main_goal_met index
    // outside the goal array.
    return std::clamp(game.main_goal_count, 0, Game::max_goals);
}

bool main_goal_met(int32_t n, bool& optional, const char*& description)
{
    // Both outputs are reset first, so they hold defined values on each false return.
    optional = false;
    description = nullptr;
    if (n < 1 || n > main_goal_count())
        return false;
    const GameGoal& g = game.main_goals[n - 1];
    if (!game.goal_met(g))
        return false;
    optional = g.optional != 0;
    description = g.text;
    return true;
}

bool allows_room_kind(int32_t kind)
{
    // Scenario 0 allows every kind without consulting the scenario table.
    return game.scenario == 0 || scenario_res.allows_room_type(game.scenario, kind);
}

} // namespace message_game
