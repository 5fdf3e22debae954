// Activities 27 and 28: the party's leader talks with or hugs a companion
// that spends its time in the room, while the companion, running the same
// activity, waits for it. Both end through the three-step finish.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr uint32_t partner_wait_ms = 20000;

void choose_partner(UnitGuest& g)
{
    g.partner_unit = 0;
    int32_t found[8];
    int32_t count = 0;
    for (int32_t n = 0; n < g.companion_count() && count < 8; ++n)
        if (const UnitGuest* m = g.party_member(n);
            m && m != &g && m->has_action(ACT_OWN_ROOM_STAY))
            found[count++] = m->unit_number;
    if (count)
        g.partner_unit = found[misc.random(count)];
    activity_report(g, g.partner_unit != 0 ? 1 : 0);
}

// The same word marks a unit bound by another's slot: once the choice has
// served, the leader lets it go, unless a slot of the named unit binds it.
void forget_partner(UnitGuest& g)
{
    if (!g.bound_by_partner())
        g.partner_unit = 0;
}

void meet_partner(UnitGuest& g, int32_t kind)
{
    UnitAction& a = g.action;
    // Up from the seat first; the step runs again after the walk.
    if (g.hand2_busy() && g.walk_to_held_item())
        return;
    Unit* partner = unit_array.get(g.partner_unit);
    if (!partner || partner == &g) {
        activity_report(g, 0);
        return;
    }
    if (a.start_ms == 0) {
        a.start_ms = unit_time_stamp(game_sys.total_game_time);
    } else if (!partner->has_action(ACT_OWN_ROOM_STAY) ||
               (!partner->has_action(kind) && activity_ms_since(a.start_ms) > partner_wait_ms)) {
        activity_report(g, 0);
        return;
    }
    if (!partner->action_step_at_least(kind, 2))
        return;
    if (kind == ACT_TALK) {
        const char* name = misc.random(2) != 0 ? "Talk" : "Talk2";
        g.play_script_with_by_name(name, partner->unit_number,
                                   activity_use_ms(misc.random_range(5, 10)));
    } else {
        g.play_script_with_by_name("Hug", partner->unit_number, 0);
    }
    forget_partner(g);
    activity_report(g, 1);
}

void follow_leader(UnitGuest& g, int32_t kind)
{
    const UnitGuest* leader = g.leader();
    if (g.action.step == 1) {
        if (g.block.room == 0 || !leader || !leader->has_action(kind)) {
            activity_report(g, 0);
            return;
        }
        if (g.hand2_busy() && g.walk_to_held_item())
            return;
        activity_report(g, 1);
        return;
    }
    if (g.block.room == 0) {
        activity_report(g, 0);
        return;
    }
    activity_report(g, leader && leader->action_step_above(kind, 2) ? 1 : 0);
}

void talk_or_hug(UnitGuest& g, int32_t kind)
{
    if (g.action.step >= 3) {
        if (!g.is_companion())
            forget_partner(g);
        activity_report(g, 1);
        return;
    }
    if (g.is_companion())
        follow_leader(g, kind);
    else if (g.action.step == 1)
        choose_partner(g);
    else
        meet_partner(g, kind);
}

} // namespace

void activity_talk_process(UnitGuest& g)
{
    talk_or_hug(g, ACT_TALK);
}

void activity_hug_process(UnitGuest& g)
{
    talk_or_hug(g, ACT_HUG);
}
