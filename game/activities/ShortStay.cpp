// Activity 10, a short stay: check in, carry out three drawn activity codes
// in random rooms of their kinds, check out and ask to leave. Activity 64
// gathers a party into a walking group before it travels through the town.
#include "activities/ActivityFrame.h"
#include "activities/ActivityRecord.h"
#include "activities/ActivityTables.h"
#include "activities/GuestActivityTable.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "tables/TaskRes.h"
#include "units/UnitGuest.h"

namespace {

constexpr uint32_t group_wait_ms = 30000;
// The square of 128, compared with a squared distance to spare the root.
constexpr float join_distance2 = 16384.0f;
// Added for a draw that started an activity; with the one the finish adds, it weighs 11 tries
// against 1 for a failed draw.
constexpr int32_t started_tries = 10;
constexpr int32_t last_draw_tries = 29;

void draw_step(UnitGuest& g)
{
    if (!g.activity_record) {
        const Customer* c = g.get_customer();
        // This has to leave an activity record behind, since the code below dereferences it
        // unchecked.
        g.release_order(c ? c->nights : 0);
    }
    ActivityRecord& rec = *g.activity_record;
    // A pending code goes before a new choice and is cleared once taken, so it is carried out at
    // most once.
    ActivityCode code = rec.pending_code;
    if (code != 0)
        rec.pending_code = 0;
    else
        code = rec.choose_activity(0, 0, 0);
    rec.set(code);
    const int32_t script = activity_script_for_code(code);
    const Firm* f = firm_list.get(g.firm);
    const int32_t room = f ? f->random_room_of_kind(activity_room_kind(code)) : 0;
    // A code no script carries out counts as a draw that found no room.
    const TaskRow* row = script ? task_res.row(script) : nullptr;
    if (room == 0 || script == 0) {
        activity_report(g, 0);
        return;
    }
    // Once the sub-activity has started, g.action belongs to it and the stay lies on top of the
    // suspended actions. The tries must be added there, or they would be counted for the wrong
    // activity.
    if (start_sub_activity(g, script, room, row ? random_between_row_bounds(*row) : 0))
        g.suspended_actions[g.suspended_count - 1].tries += started_tries;
}

} // namespace

void activity_short_stay_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 3))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        start_sub_activity(g, ACT_CHECK_IN, a.target, 0);
        return;
    case 2:
        draw_step(g);
        return;
    default:
        start_sub_activity(g, ACT_CHECK_OUT, 0, 0);
        return;
    }
}

int32_t activity_short_stay_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        a.step = 2;
        // Step 2 uses the tries as its budget of draws, so it must begin at zero.
        a.tries = 0;
        return 1;
    case 2:
        // Three started activities use up the budget: the values tested are 10, 21 and 32, and
        // only the last exceeds 29. If every draw fails, the 31st ends the step.
        if (a.tries++ > last_draw_tries) {
            a.step = 3;
            a.tries = 0;
        }
        return 1;
    default:
        g.block.hold = 1; // the leave request
        return g.finish_action(static_cast<int8_t>(result));
    }
}

// The leader goes through steps 1, 2 and 5, a companion through 1, 3, 4 and 5, or from 3 straight
// to 5 when it cannot join. A return without a report leaves the step as it is, to be tested again
// on the next call.
void activity_form_walking_group_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 5))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        if (g.travels_alone()) {
            activity_report(g, 0);
        } else if (g.is_leader()) {
            g.start_group();
            activity_report(g, 1);
        } else {
            g.stamp_group_time();
            activity_report(g, 2);
        }
        return;
    case 2: {
        int32_t travelling = 0;
        for (int32_t i = 0; i < g.companion_count(); ++i)
            if (const UnitGuest* m = g.party_member(i); m && m->has_action(ACT_GO_TO_FIRM))
                ++travelling;
        const int32_t members = g.group_member_count();
        // The leader waits only for companions that are travelling too, and at most 30 seconds:
        // with three travelling and two in the group it waits on, then leaves with those two.
        if (!g.group_time_passed(group_wait_ms) && members < travelling)
            return;
        if (members > 0) {
            g.clear_group_time();
            activity_report(g, 1);
        } else {
            g.disband_group();
            activity_report(g, 0);
        }
        return;
    }
    case 3: {
        if (g.group_time_passed(group_wait_ms)) {
            g.clear_group_time();
            activity_report(g, 0);
            return;
        }
        UnitGuest* lead = g.leader();
        if (!lead || !lead->has_action(ACT_GO_TO_FIRM)) {
            g.clear_group_time();
            activity_report(g, 0);
            return;
        }
        // The leader has not opened its group yet; the companion keeps waiting, since there is
        // nothing to join.
        if (!lead->action_step_at_least(ACT_FORM_WALKING_GROUP, 2) || !lead->in_customer_group())
            return;
        const float dx = g.position.x - lead->position.x;
        const float dy = g.position.y - lead->position.y;
        // Offsets of 100 and 80 give 16400, which is too far; 100 and 79 give 16241, and the guest
        // joins.
        if (dx * dx + dy * dy > join_distance2) {
            g.clear_group_time();
            activity_report(g, 0);
            return;
        }
        g.join_group(lead->unit_number);
        activity_report(g, 1);
        return;
    }
    case 4:
        // Joining does not clear the group time here, so this waits out the rest of the 30 seconds
        // stamped in step 1 rather than a new span.
        if (g.group_time_passed(group_wait_ms))
            activity_report(g, 1);
        return;
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_form_walking_group_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    const auto next = [&](int32_t step) {
        a.step = step;
        a.tries = 0;
        return 1;
    };
    switch (a.step) {
    case 1:
        // The results of step 1 name the role: 1 the leader, 2 a companion, 0 a guest travelling
        // alone, which goes to the wait in step 4.
        return next(result == 1 ? 2 : result == 2 ? 3 : 4);
    case 2:
    case 4:
        return next(5);
    case 3:
        return next(result == 0 ? 5 : 4);
    default:
        // Ends as done even when no group came about, so a failed gathering is not passed on as a
        // failure.
        return g.finish_action(1);
    }
}
