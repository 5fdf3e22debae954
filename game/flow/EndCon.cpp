/*
 * Creates the game's goals from a built-in table of ranges and measures the player's business
 * against them. generate turns a difficulty into a target and hands it to set, which fills the
 * whole record, including its texts and points. is_met later asks current_value for a fresh
 * figure, taken from the global firm, layout, room and game state, and compares it with the
 * target. Some types are measured in doubled units, so current_value and is_met must be changed
 * together.
 */
#include "flow/EndCon.h"

#include "en/GameClock.h"
#include "ensound/Photos.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "flow/AwardList.h"
#include "flow/GamePlay.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

// 0 makes generate ignore the typical values and use only the range of the type.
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

// When a hotel type choice is set, generate builds the targets of these types around the typical
// value instead of up from the minimum.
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
    // Any choice other than 3 or 4, including 0, takes typical_a.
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
    // The buffers are cleared whole, so nothing of a longer earlier text stays behind the new one;
    // third_text remains empty.
    std::memset(goal.text, 0, sizeof goal.text);
    std::memset(goal.title, 0, sizeof goal.title);
    std::memset(goal.third_text, 0, sizeof goal.third_text);
    // The texts and points are derived from type and target, so both must be assigned before this.
    describe(goal, goal.text);
    make_title(goal, goal.title);
    // points may draw from the random generator, so setting the same goal twice can give different
    // points.
    goal.points = points(goal);
}

void EndCon::generate(GameGoal& goal, int32_t t, int32_t f, int32_t difficulty)
{
    const int32_t b = std::clamp(difficulty, 0, 100);
    // An unknown type still yields a complete record, with target 0, empty texts and 0 points.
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
    // Optional goals ask for two thirds of the climb above the minimum.
    if (f)
        first = first * 2.0f / 3.0f;
    int32_t r = 0;
    if (c != 0 && special_type(t)) {
        // Difficulty 40 gives the typical value itself. For type 1 with choice 1 (typical 80,
        // minimum 40) a required goal gets 80 plus a draw of up to 10, and at difficulty 0 it gets
        // 48 plus that draw.
        const float base = f ? typical * 2.0f / 3.0f : typical;
        r = static_cast<int32_t>(base + spread * static_cast<float>(b - 40) / 50.0f +
                                 u(spread / 4.0f));
    } else if (c != 0 && t == 2) {
        // For type 2 the typical value is an offset, 0 or -10, so choices 3 and 4 lower the target
        // by 10 before the cap.
        r = std::min(
            static_cast<int32_t>(first + static_cast<float>(rg.min) + typical + u(range / 8.0f)),
            rg.max);
    } else {
        // Type 10 (2..10) at difficulty 50 gives 4 + 2 plus a draw of up to 1; the same goal as
        // optional starts from about 4.7. The cast drops the fraction.
        r = std::min(static_cast<int32_t>(first + static_cast<float>(rg.min) + u(range / 8.0f)),
                     rg.max);
    }
    // Rounding comes after the cap and only goes down, so it cannot lift a target back over the
    // maximum.
    r = round_target(r);
    // is_met doubles the target of type 20, so a generated goal never asks for a staff level above
    // 10.
    if (t == 20 && r >= 5)
        r = 5;
    set(goal, t, f, 1, 0, r, 10 + misc.random(100 - b));
}

const char* EndCon::format_value(const EndConRow* row, int32_t value)
{
    // describe and make_title pass this result straight into a second format_text call, so
    // format_text must leave it intact during that call.
    return format_text(row && row->value_format[0] ? row->value_format : "%1,4d", value);
}

void EndCon::describe(const GameGoal& goal, char (&out)[GameGoal::text_size])
{
    // Emptied first, so a type without a long text or a table row leaves an empty string.
    out[0] = 0;
    if (goal.type < 1 || goal.type > 20)
        return;
    // The finished text goes through "%s", so a percent sign in it is not read as a format;
    // snprintf cuts what does not fit.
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
    // The step is always a hundredth of the limit: 345 is below 1000 and becomes 340, 4567 is
    // below 10000 and becomes 4500. Values of 10000000 and more come back unchanged.
    for (int32_t limit = 1000, step = 10; limit <= 10000000; limit *= 10, step *= 10)
        if (r < limit)
            return r / step * step;
    return r;
}

int32_t EndCon::points(const GameGoal& goal)
{
    if (goal.type == 1 || !valid_type(goal.type))
        return 0;
    // Points grow linearly over the range: for type 10 (2..10) a target of 6 gives 4 * 20 / 8 =
    // 10. Each table row must keep max above min, or this divides by zero.
    const Range& rg = ranges[goal.type - 1];
    // Widened: a target of many millions times 20 overflows 32 bits.
    int64_t p = (int64_t{goal.target} - rg.min) * 20 / (int64_t{rg.max} - rg.min);
    // A goal period below 12 adds a bonus of 1 to 5 points, still subject to the cap of 20.
    if (game.goal_period < 12)
        p += 1 + misc.random(5);
    return static_cast<int32_t>(std::clamp<int64_t>(p, 3, 20));
}

namespace {

int32_t rounded(float v)
{
    return static_cast<int32_t>(std::lround(v));
}

const Group* player_group()
{
    return group_list.get(group_list.player_group_number);
}

// Every firm of the player's group, the firm list walked whole.
template <typename F> void for_player_firms(F&& f)
{
    const int32_t player = group_list.player_group_number;
    // Without this exit, firms whose group is 0 would match a missing player group.
    if (player == 0)
        return;
    for (int32_t n = 1; n <= firm_list.count(); ++n)
        if (const Firm* firm = firm_list.get(n); firm && firm->group == player)
            f(*firm);
}

// Every layout of the firm of that room kind that has rooms.
template <typename F> void for_layouts_of_kind(const Firm& firm, int32_t kind, F&& f)
{
    for (int32_t n = 1; n <= firm.layout_count(); ++n)
        if (const Layout* l = firm.get_layout(n); l && l->kind == kind && l->room_count() >= 1)
            f(*l);
}

// The average over today and the six days before of the second daily
// figure as a share of the first.
int32_t week_share()
{
    const Group* g = player_group();
    if (!g)
        return 0;
    float sum = 0.0f;
    for (int32_t offset = 0; offset >= -6; --offset) {
        int32_t a = 0, b = 0, c = 0, d = 0;
        g->daily_stats(offset, a, b, c, d);
        if (a != 0)
            sum += static_cast<float>(b) * 100.0f / static_cast<float>(a);
    }
    // The divisor stays 7, so a day whose first figure is 0 counts as 0 percent: three days at 70
    // and four such days give 30.
    return rounded(sum / 7.0f);
}

int32_t margin_share()
{
    const Group* g = player_group();
    const float x = g ? g->income_30_days() : 0.0f;
    // Covers both a missing group and a month without income, which would divide by zero.
    if (x == 0.0f)
        return 0;
    // Income of 200000 and expenses of 150000 give 25; the result is negative when expenses exceed
    // income.
    return rounded((x - g->expense_30_days()) * 100.0f / x);
}

// The hotels' staff levels, averaged over the hotels, in tens.
int32_t staff_level()
{
    float sum = 0.0f;
    int32_t hotels = 0;
    for_player_firms([&](const Firm& f) {
        if (!FirmType::is_duzav_type(f.firm_row))
            return;
        // A hotel without a roster still counts in the divisor and so lowers the average.
        ++hotels;
        if (f.staff_roster)
            sum += f.staff_roster->average_skill;
    });
    // Two hotels with average skills of 60 and 80 give 140 / 2 / 10 = 7.
    return hotels ? rounded(sum / static_cast<float>(hotels) / 10.0f) : 0;
}

// Some room of the kind holds an area of each kind the test asks for.
template <typename F> int32_t some_room_has_areas(int32_t kind, F&& complete)
{
    for (int32_t n = 1; n <= room_list.count(); ++n) {
        const Room* r = room_list.get(n);
        if (!r || r->type_code != kind)
            continue;
        // Started afresh for each room, so the areas must all be in one room. Kinds outside 0..32
        // are skipped because they would index past the array.
        std::array<bool, 33> present{};
        for (int32_t i = 1; i <= r->area_count(); ++i)
            if (const RoomArea* a = r->get_area(i); a && a->kind >= 0 && a->kind <= 32)
                present[static_cast<size_t>(a->kind)] = true;
        if (complete(present))
            return 1;
    }
    return 0;
}

int32_t layout_kind_of_type(int32_t type)
{
    // Goal types 22..31.
    static constexpr int32_t kinds[] = {1, 6, 5, 2, 4, 3, 7, 8, 10, 9};
    // The type is not checked here; current_value calls this just for 22..31. Type 24, for
    // example, gives kind 5.
    return kinds[type - 22];
}

} // namespace

int32_t EndCon::current_value(const GameGoal& goal, int32_t type)
{
    // A type of 0 or more replaces the goal's own, so a caller can measure any type without
    // preparing a goal for it.
    const int32_t t = type < 0 ? goal.type : type;
    if (!valid_type(t))
        return 0;
    const Group* g = player_group();
    // The lambdas below add to this by reference; with no matching firm it stays 0.
    int32_t sum = 0;
    switch (t) {
    case 1:
        return rounded(game_play.rating(0, 1));
    case 2:
        return rounded(game_play.rating(1, 0));
    case 3:
        // Doubled before rounding to keep half steps: 3.5 becomes 7, which is_met compares with 8
        // for a target of 4.
        return rounded(2.0f * game_play.rating(2, 0));
    case 4:
        // The cast truncates, so 599999.9 does not yet reach a target of 600000.
        return static_cast<int32_t>(game_play.rating(3, 0));
    case 5:
        return static_cast<int32_t>(game_play.rating(4, 0));
    case 6:
        return week_share();
    case 7:
        return margin_share();
    case 8:
        for_player_firms([&](const Firm& f) { sum += f.popularity(); });
        return sum;
    case 9:
        for_player_firms([&](const Firm& f) { sum += f.guests_today(); });
        return sum;
    case 10:
        return g ? g->count_firms() : 0;
    case 11:
        for_player_firms([&](const Firm& f) {
            for_layouts_of_kind(f, 1, [&](const Layout& l) {
                // One matching item of each class qualifies the layout, and then all its rooms are
                // counted.
                if (l.count_usable_items_of_class(7) >= 1 &&
                    l.count_items_of_class_outside_areas(17) >= 1)
                    sum += l.room_count();
            });
        });
        return sum;
    case 12:
        for_player_firms([&](const Firm& f) {
            if (f.staff_roster)
                sum += f.staff_roster->total();
        });
        return sum;
    case 14:
        return rounded(layout_list.total_margin(2));
    case 15:
        return rounded(layout_list.total_margin(4));
    case 16:
        return rounded(layout_list.total_margin(5));
    case 17:
        return rounded(layout_list.total_margin(11));
    case 18:
        return rounded(layout_list.total_margin(6));
    case 19:
        return award_list.count();
    case 20:
        return staff_level();
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
        return g ? rounded(g->best_layout_score(layout_kind_of_type(t))) : 0;
    case 32:
        return g ? rounded(g->best_kind7_outdoor_rating()) : 0;
    case 33:
        return rounded(layout_list.total_margin(7));
    case 34:
        return rounded(layout_list.total_revenue(3));
    case 35:
        return rounded(layout_list.total_revenue(6));
    case 36:
        return game.guests_moved;
    case 37:
        return game.wishes_granted;
    case 38:
        return g && g->kind_has_class97_item(2) ? 1 : 0;
    case 39:
        return g && g->kind_has_class97_item(4) ? 1 : 0;
    case 40:
        for (int32_t n = 1; n <= layout_list.count(); ++n)
            if (const Layout* l = layout_list.get(n);
                l && l->kind == 1 && l->room_count() >= 1 && l->guest_room_score() == 6)
                return 1;
        return 0;
    case 45:
        return snapshots.count();
    case 48:
        // Every area kind from 18 to 29 must be present in the same room of type 5.
        return some_room_has_areas(5, [](const std::array<bool, 33>& p) {
            for (int32_t k = 18; k <= 29; ++k)
                if (!p[static_cast<size_t>(k)])
                    return false;
            return true;
        });
    case 49:
        return some_room_has_areas(
            6, [](const std::array<bool, 33>& p) { return p[30] && p[31] && p[32]; });
    case 50:
        for_player_firms([&](const Firm& f) {
            if (FirmType::is_type7(f.firm_row))
                if (Floor* o = f.get_outdoor_floor(1))
                    sum += o->rating();
        });
        return sum;
    case 51:
        for_player_firms([&](const Firm& f) {
            if (FirmType::is_type7(f.firm_row))
                sum += f.guests_today();
        });
        return sum;
    default:
        // 13, 21, 41..44, 46 and 47 measure nothing.
        return 0;
    }
}

bool EndCon::is_met(const GameGoal& goal)
{
    const int32_t v = current_value(goal);
    const int32_t t = goal.type;
    // A saved target may be any number: doubled wide.
    if (t == 3 || t == 20)
        return int64_t{v} >= 2 * int64_t{goal.target};
    if (t >= 1 && t <= 20)
        return v >= goal.target;
    // With 1..20 handled above, this takes type 21 and numbers below 1, and the comparison is
    // reversed: the value has to be under the target.
    if (t <= 21)
        return v < goal.target;
    // From type 22 up. The yes-or-no types measure 1 or 0, so a target of 1 asks for the condition
    // to hold.
    return v >= goal.target;
}
