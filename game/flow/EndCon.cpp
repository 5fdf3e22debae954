#include "flow/EndCon.h"

#include "en/GameClock.h"
#include "flow/AwardList.h"
#include "flow/GamePlay.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

int32_t duzav_type_choice = 0;

namespace {

struct Range
{
    int32_t min, max, typical_a, typical_b; // typical: choices 1, 2, 5 and 3, 4
};

// Goal types 1..51 at 0..50.
constexpr Range ranges[EndCon::type_count] = {
    {40, 110, 80, 40},
    {60, 90, 0, -10},
    {2, 5, 4, 3},
    {200000, 1000000, 600000, 350000},
    {50000, 250000, 140000, 100000},
    {50, 95, 75, 75},
    {10, 30, 20, 20},
    {1800, 4500, 3000, 2400},
    {60, 150, 100, 80},
    {2, 10, 10, 10},
    {10, 35, 22, 15},
    {15, 55, 35, 25},
    {10, 30, 30, 30},
    {5000, 50000, 25000, 15000},
    {5000, 45000, 25000, 15000},
    {5000, 40000, 25000, 15000},
    {5000, 20000, 25000, 15000},
    {5000, 30000, 25000, 15000},
    {1, 8, 5, 5},
    {2, 8, 3, 3},
    {10, 45, 45, 45},
    {10, 100, 50, 20},
    {10, 100, 100, 100},
    {10, 100, 100, 100},
    {10, 100, 50, 20},
    {10, 100, 100, 100},
    {10, 100, 100, 100},
    {10, 100, 100, 100},
    {10, 100, 100, 100},
    {10, 100, 100, 100},
    {10, 100, 100, 100},
    {10, 100, 100, 100},
    {1000, 30000, 25000, 15000},
    {1000, 30000, 25000, 15000},
    {1000, 30000, 25000, 15000},
    {0, 100, 80, 80},
    {0, 1000, 80, 80},
    {0, 1, 1, 1},
    {0, 1, 1, 1},
    {0, 1, 1, 1},
    {0, 1, 1, 1},
    {0, 100, 100, 100},
    {0, 1000, 1000, 1000},
    {2, 3, 3, 3},
    {1, 10, 5, 5},
    {1, 10, 5, 5},
    {1, 10, 5, 5},
    {0, 1, 1, 1},
    {0, 1, 1, 1},
    {1, 100, 10, 10},
    {1, 100, 10, 10},
};

bool special_type(int32_t t)
{
    return t == 1 || t == 3 || t == 4 || t == 5 || t == 8 || t == 9 || t == 11 || t == 12 ||
           t == 22;
}

} // namespace

int32_t EndCon::min_value(int32_t type)
{
    return valid_type(type) ? ranges[type - 1].min : 0;
}

int32_t EndCon::max_value(int32_t type)
{
    return valid_type(type) ? ranges[type - 1].max : 0;
}

int32_t EndCon::typical_value(int32_t type, int32_t choice)
{
    if (!valid_type(type))
        return 0;
    return choice == 3 || choice == 4 ? ranges[type - 1].typical_b : ranges[type - 1].typical_a;
}

void EndCon::set(GameGoal& goal, int32_t type, int32_t optional, int32_t active, int32_t first,
                 int32_t target, int32_t second)
{
    goal.type = type;
    goal.optional = static_cast<int8_t>(optional);
    goal.active = static_cast<int8_t>(active);
    goal.param1 = first;
    goal.target = target;
    goal.param2 = second;
    std::memset(goal.text, 0, sizeof goal.text);
    std::memset(goal.title, 0, sizeof goal.title);
    std::memset(goal.third_text, 0, sizeof goal.third_text);
    describe(goal, goal.text);
    make_title(goal, goal.title);
    goal.points = points(goal);
}

void EndCon::generate(GameGoal& goal, int32_t t, int32_t f, int32_t difficulty)
{
    const int32_t b = std::clamp(difficulty, 0, 100);
    if (!valid_type(t)) {
        set(goal, t, f, 1, 0, 0, 10 + misc.random(100 - b));
        return;
    }
    const Range& rg = ranges[t - 1];
    const int32_t c = duzav_type_choice;
    const float range = static_cast<float>(rg.max - rg.min);
    const float typical = static_cast<float>(typical_value(t, c));
    const float spread = std::fabs(typical - static_cast<float>(rg.min));
    auto u = [](float x) { return misc.random_frange(0.0f, x); };
    float first = range * static_cast<float>(b) / 100.0f;
    if (f)
        first = first * 2.0f / 3.0f;
    int32_t r = 0;
    if (c != 0 && special_type(t)) {
        const float base = f ? typical * 2.0f / 3.0f : typical;
        r = static_cast<int32_t>(base + spread * static_cast<float>(b - 40) / 50.0f +
                                 u(spread / 4.0f));
    } else if (c != 0 && t == 2) {
        r = std::min(
            static_cast<int32_t>(first + static_cast<float>(rg.min) + typical + u(range / 8.0f)),
            rg.max);
    } else {
        r = std::min(static_cast<int32_t>(first + static_cast<float>(rg.min) + u(range / 8.0f)),
                     rg.max);
    }
    r = round_target(r);
    if (t == 20 && r >= 5)
        r = 5;
    set(goal, t, f, 1, 0, r, 10 + misc.random(100 - b));
}

const char* EndCon::format_value(const EndConRow* row, int32_t value)
{
    return format_text(row && row->value_format[0] ? row->value_format : "%1,4d", value);
}

void EndCon::describe(const GameGoal& goal, char (&out)[GameGoal::text_size])
{
    out[0] = 0;
    if (goal.type < 1 || goal.type > 20)
        return;
    if (const EndConRow* row = end_con_res.row(goal.type))
        std::snprintf(out, sizeof out, "%s",
                      format_text(row->long_text, format_value(row, goal.target)));
}

void EndCon::make_title(const GameGoal& goal, char (&out)[GameGoal::title_size])
{
    out[0] = 0;
    if (!valid_type(goal.type))
        return;
    if (const EndConRow* row = end_con_res.row(goal.type))
        std::snprintf(out, sizeof out, "%s",
                      format_text(row->short_text, format_value(row, goal.target)));
}

int32_t EndCon::round_target(int32_t r)
{
    if (r <= 100)
        return r;
    for (int32_t limit = 1000, step = 10; limit <= 10000000; limit *= 10, step *= 10)
        if (r < limit)
            return r / step * step;
    return r;
}

int32_t EndCon::points(const GameGoal& goal)
{
    if (goal.type == 1 || !valid_type(goal.type))
        return 0;
    const Range& rg = ranges[goal.type - 1];
    int32_t p = (goal.target - rg.min) * 20 / (rg.max - rg.min);
    if (game.goal_period < 12)
        p += 1 + misc.random(5);
    return std::clamp(p, 3, 20);
}

int32_t EndCon::current_value(const GameGoal& goal, int32_t type)
{
    const int32_t t = type < 0 ? goal.type : type;
    if (!valid_type(t))
        return 0;
    switch (t) {
    case 1:
        return static_cast<int32_t>(std::lround(game_play.rating(0, 1)));
    case 2:
        return static_cast<int32_t>(std::lround(game_play.rating(1, 0)));
    case 3:
        return static_cast<int32_t>(std::lround(2.0f * game_play.rating(2, 0)));
    case 4:
        return static_cast<int32_t>(game_play.rating(3, 0));
    case 5:
        return static_cast<int32_t>(game_play.rating(4, 0));
    case 19:
        return award_list.count();
    case 36:
        return game.guests_moved;
    case 37:
        return game.wishes_granted;
    default:
        // The other measures read firm, layout and staff figures the firms
        // do not keep yet.
        return 0;
    }
}

bool EndCon::is_met(const GameGoal& goal)
{
    const int32_t v = current_value(goal);
    const int32_t t = goal.type;
    if (t == 3 || t == 20)
        return v >= 2 * goal.target;
    if (t >= 1 && t <= 20)
        return v >= goal.target;
    if (t <= 21)
        return v < goal.target;
    return v >= goal.target;
}
