#include "activities/PartyMeal.h"

#include "activities/ActivityFrame.h"
#include "firms/Customer.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"

namespace {

constexpr int32_t last_step = 100;

} // namespace

bool meal_single(const UnitGuest& g)
{
    return !g.is_leader() && !g.is_companion();
}

bool meal_step_older_than(const UnitGuest& g, uint32_t ms)
{
    return activity_ms_since(g.step_start_ms) > ms;
}

bool meal_poll_due(UnitGuest& g, uint32_t period)
{
    if (!activity_deadline_reached(g.poll_ms + period))
        return false;
    g.poll_ms = game_sys.total_game_time;
    return true;
}

bool meal_leader_still_at(const UnitGuest& g, ActivityNumber a)
{
    const UnitGuest* lead = g.leader();
    return lead && lead->has_action(a) && !lead->action_step_at_least(a, last_step);
}

bool meal_leader_ahead(const UnitGuest& g, ActivityNumber a)
{
    const UnitGuest* lead = g.leader();
    return lead && lead->action_step_above(a, g.action.step);
}

bool meal_party_caught_up(const UnitGuest& lead, ActivityNumber a)
{
    for (int32_t n = 0; n < lead.companion_count(); ++n) {
        const UnitGuest* m = lead.party_member(n);
        if (m && !m->action_step_at_least(a, lead.action.step))
            return false;
    }
    return true;
}

std::vector<UnitGuest*> meal_payers(UnitGuest& g)
{
    std::vector<UnitGuest*> payers{&g};
    if (!g.is_leader())
        return payers;
    const int32_t room = g.room_at_position();
    for (int32_t n = 0; n < g.companion_count(); ++n)
        if (UnitGuest* m = g.party_member(n); m && m != &g && m->room_at_position() == room)
            payers.push_back(m);
    return payers;
}

void meal_step_changed(UnitGuest& g)
{
    g.step_start_ms = game_sys.total_game_time;
    g.poll_ms = 0;
    g.served = 0;
}

void meal_reach_step(UnitGuest& g)
{
    const UnitAction& a = g.action;
    const Room* target = room_list.get(a.target);
    if (a.step == 1) {
        const Layout* l = target ? layout_list.get(target->layout) : nullptr;
        const int32_t firm = l ? l->firm : 0;
        if (!target || firm == g.firm)
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_GO_TO_FIRM, firm, 0);
        return;
    }
    if (!target || g.room_at_position() == a.target)
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_ROOM, a.target, 0);
}

void meal_last_step(UnitGuest& g)
{
    g.set_target_item(0);
    const Customer* c = g.get_customer();
    if (!c || !c->is_waiting())
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_FIRM, 0, 0);
}

int32_t meal_end(UnitGuest& g, int32_t result)
{
    if (const Customer* c = g.get_customer(); c && c->is_waiting())
        g.block.hold = 1;
    return g.finish_action(static_cast<int8_t>(result));
}
