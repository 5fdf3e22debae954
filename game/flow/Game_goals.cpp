// The game's goals: drawn at random for a difficulty, judged, and the end
// test that decides the game.
#include "flow/EndCon.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "ilib/Date.h"
#include "ilib/Misc.h"

#include <algorithm>

// Fills the main and side goal lists, sets the period they must be met in, and decides from them
// whether the game is won, lost or still open. Goals come from random draws, from a scenario's
// lists, or from the present goals generated again for another level. All these paths write into
// the same fixed arrays and counters, and the deadline has to be recomputed whenever the period
// changes. Harder levels and fewer required goals both shorten the period.
int32_t Game::town_count = 1;

namespace {

constexpr int32_t max_period = 36;

bool same_type(int32_t a, int32_t b)
{
    // Types 4 and 5 count as one type, so a game never draws both as main goals.
    auto norm = [](int32_t t) { return t == 5 ? 4 : t; };
    return norm(a) == norm(b);
}

bool in_money_kinds(int32_t t)
{
    return t >= 14 && t <= 18;
}

// Whether a drawn type may join the main goals; type 10 only among the
// optional ones.
bool acceptable(const Game& g, int32_t t, bool optional)
{
    // Type 13 is never drawn, not even as an optional goal.
    if (t == 13 || (t == 10 && !optional))
        return false;
    if (g.has_main_goal_type(t))
        return false;
    // Types 8 and 9 exclude each other.
    if ((t == 8 && g.has_main_goal_type(9)) || (t == 9 && g.has_main_goal_type(8)))
        return false;
    // At most one goal of the types 14 to 18 is drawn.
    if (in_money_kinds(t))
        for (int32_t k = 14; k <= 18; ++k)
            if (g.has_main_goal_type(k))
                return false;
    return true;
}

} // namespace

int32_t Game::town_count_of(int32_t level)
{
    static constexpr int32_t counts[8] = {1, 1, 1, 2, 2, 2, 3, 3};
    return counts[std::clamp(level, 1, 8) - 1];
}

bool Game::add_main_goal(int32_t type, int32_t optional, int32_t difficulty)
{
    // A full list refuses the goal and stays as it was; the test also keeps the index below within
    // the array.
    if (main_goal_count < 0 || main_goal_count >= max_goals)
        return false;
    EndCon::generate(main_goals[main_goal_count], type, optional, difficulty);
    ++main_goal_count;
    return true;
}

bool Game::add_side_goal(int32_t type, int32_t optional, int32_t difficulty)
{
    if (side_goal_count < 0 || side_goal_count >= max_goals)
        return false;
    EndCon::generate(side_goals[side_goal_count], type, optional, difficulty);
    ++side_goal_count;
    return true;
}

bool Game::has_main_goal_type(int32_t type) const
{
    // The count can come from a loaded block, so it is clamped before it bounds the loop.
    const int32_t n = std::clamp(main_goal_count, 0, max_goals);
    for (int32_t i = 0; i < n; ++i)
        if (same_type(main_goals[i].type, type))
            return true;
    return false;
}

bool Game::has_side_goal_type(int32_t type) const
{
    const int32_t n = std::clamp(side_goal_count, 0, max_goals);
    // Compares types exactly; the merging of 4 and 5 holds for main goals only.
    for (int32_t i = 0; i < n; ++i)
        if (side_goals[i].type == type)
            return true;
    return false;
}

void Game::random_main_goals(int32_t level)
{
    all_goals_required = 1;
    const int32_t n = 1 + misc.random(3);
    // Level 4 with two required goals: 50 - 20 = 30, and the period below becomes 21 + 6 = 27
    // months plus 0 to 2. At level 1 the difference is negative, so d is 0 and the period reaches
    // the cap of 36.
    const float d = std::max(0.0f, static_cast<float>(level * 100 / 8 - 10 * n));
    goal_period = std::min(
        static_cast<int32_t>((100.0f - d) * 30.0f / 100.0f + 6.0f) + misc.random(3), max_period);
    // A first goal of type 1 gets harder with each goal added after it, by 0.7 of the new goal's
    // points: 100 points raise the target by 70. It reads the last entry, so it must run right
    // after add_main_goal.
    auto grow_first = [this] {
        if (main_goal_count > 1 && main_goals[0].type == 1)
            main_goals[0].target = static_cast<int32_t>(
                static_cast<float>(main_goals[0].target) +
                0.7f * static_cast<float>(main_goals[main_goal_count - 1].points));
    };
    for (int32_t i = 0; i < n; ++i) {
        // The first goal is type 1 without a draw; later types are drawn until one is acceptable
        // beside those already in the list.
        int32_t t = 1;
        if (i > 0)
            do
                t = 1 + misc.random(20);
            while (!acceptable(*this, t, false));
        add_main_goal(t, 0, static_cast<int32_t>(d));
        if (i > 0)
            grow_first();
    }
    // Two to four optional goals, fewer if the array has less room left.
    const int32_t m = std::min(2 + misc.random(3), max_goals - main_goal_count);
    for (int32_t i = 0; i < m; ++i) {
        int32_t t = 0;
        do
            t = 1 + misc.random(20);
        while (!acceptable(*this, t, true));
        // Optional goals are generated one level harder and without the deduction for the number
        // of goals: level 4 gives 62.
        add_main_goal(t, 1, (level + 1) * 100 / 8);
        grow_first();
    }
    rewrite_first_goal();
}

void Game::rewrite_first_goal()
{
    // Its target grew with the goals after it; the title says it too.
    if (main_goal_count < 1)
        return;
    EndCon::describe(main_goals[0], main_goals[0].text);
    EndCon::make_title(main_goals[0], main_goals[0].title);
}

void Game::goals_from_scenario(const ScenarioRow* record)
{
    if (!record)
        return;
    main_goal_count = side_goal_count = 0;
    goal_period = record->time_limit;
    const ScenarioLists* l = scenario_res.lists(*record);
    const int32_t n = std::clamp<int32_t>(record->goal_count, 0, max_goals);
    for (int32_t i = 0; l && i < n; ++i) {
        // A record may count more goals than its lists hold; the shorter of the two ends the loop.
        const auto at = static_cast<size_t>(i);
        if (at >= l->goal_types.size())
            break;
        GameGoal& g = main_goals[main_goal_count++];
        // A side goal of the scenario is an optional main goal.
        EndCon::set(g, l->goal_types[at], l->goal_kinds[at], 1, 0, l->goal_targets[at],
                    l->goal_params[at]);
        // Negative points mean that the record gives none, and those left by EndCon::set stand.
        if (l->goal_points[at] >= 0)
            g.points = l->goal_points[at];
    }
}

void Game::random_side_goals(int32_t level)
{
    int32_t k = 0;
    for (int32_t tries = 0; tries < 10; ++tries) {
        k = 1 + misc.random(1);
        if (!has_side_goal_type(k + 21))
            break;
        k = 0;
    }
    add_side_goal(k, 0, level * 100 / 8);
}

void Game::set_goals(int32_t level)
{
    if (level == -1) {
        const int32_t l =
            std::clamp<int32_t>(static_cast<int8_t>(game_settings.cfg.difficulty), 1, 8);
        town_count = town_count_of(l);
        clear_goals();
        random_main_goals(l);
        random_side_goals(l);
    } else {
        town_count = town_count_of(level);
        game_settings.cfg.difficulty = static_cast<uint8_t>(level);
        // The current goals' types again, for the new level.
        GameGoal old_main[max_goals];
        // Copies are needed because add_main_goal and add_side_goal write over the very arrays the
        // types are read from.
        GameGoal old_side[max_goals];
        const int32_t nm = std::clamp(main_goal_count, 0, max_goals);
        const int32_t ns = std::clamp(side_goal_count, 0, max_goals);
        std::copy(main_goals, main_goals + nm, old_main);
        std::copy(side_goals, side_goals + ns, old_side);
        int32_t required = 0;
        for (int32_t i = 0; i < nm; ++i)
            required += old_main[i].optional ? 0 : 1;
        // The same rule as in random_main_goals, with the required goals counted instead of drawn:
        // level 8 with one gives 90 and a period of 9 to 11 months.
        const float d = std::max(0.0f, static_cast<float>(level * 100 / 8 - 10 * required));
        goal_period = std::min(static_cast<int32_t>((100.0f - d) * 30.0f / 100.0f + 6.0f +
                                                    static_cast<float>(misc.random(3))),
                               max_period);
        // Starts the list at slot 0 again; the goals keep their order, so the first one stays
        // first.
        main_goal_count = 0;
        for (int32_t i = 0; i < nm; ++i) {
            if (old_main[i].optional)
                add_main_goal(old_main[i].type, 1, (level * 100 + 100) / 8);
            else
                add_main_goal(old_main[i].type, 0, static_cast<int32_t>(d));
            // Index 0 is left out so that the first goal does not grow by its own points.
            if (i > 0 && main_goals[0].type == 1)
                main_goals[0].target = static_cast<int32_t>(
                    static_cast<float>(main_goals[0].target) +
                    0.7f * static_cast<float>(main_goals[main_goal_count - 1].points));
        }
        rewrite_first_goal();
        side_goal_count = 0;
        for (int32_t i = 0; i < ns; ++i)
            add_side_goal(old_side[i].type, old_side[i].optional, level * 10 + 10);
    }
    // Both branches have changed goal_period, so the deadline follows at the end.
    update_deadline();
}

void Game::update_deadline()
{
    // The period counts from the current day, not from the start of the game.
    deadline = goal_period != 0 ? date.add_months(game_clock.day, goal_period) : 0;
}

bool Game::goal_met(const GameGoal& goal) const
{
    return EndCon::is_met(goal);
}

// Returns -1 for lost, 0 for undecided and 1 for won. The date is tested first, so goals met after
// the deadline no longer win, while the deadline day itself still counts.
int32_t Game::evaluate_end() const
{
    // A deadline of 0 is none: such a game is not lost before it shows.
    if (deadline != 0 && game_clock.day > deadline)
        return -1;
    const int32_t n = std::clamp(main_goal_count, 0, max_goals);
    for (int32_t i = 0; i < n; ++i) {
        const GameGoal& g = main_goals[i];
        if (g.optional)
            continue;
        const bool met = goal_met(g);
        // When one goal is enough, the first one met wins; when all are required, the first one
        // unmet leaves the game open.
        if (!all_goals_required && met)
            return 1;
        if (all_goals_required && !met)
            return 0;
    }
    // With all required, nothing was unmet, which also holds for a list without required goals;
    // otherwise nothing was met.
    return all_goals_required ? 1 : 0;
}
