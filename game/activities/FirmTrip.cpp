// Activity 4: out of the current firm's building and into another firm's,
// or out into the town with target 0; activity 79 uses it to reach a firm
// and stays there.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

// Takes a guest from one firm to another in eleven steps: out of the room, to level 1, to an
// arrival cell and out of the firm (1 to 4), through grouping and fading (5 to 8), into the target
// behind the leader (9 and 10), and a last pause (11). The process function acts and reports; the
// finish function advances on a nonzero result and ends the trip on zero. Steps that may pause
// share wait_until_ms, where 0 means that no pause has been set.
constexpr int32_t idle_seat_class = 43;
constexpr int32_t max_cell_searches = 50;
constexpr uint32_t leader_wait_ms = 1000;

// These floors offer no idle seat, and a guest on one takes the lift to level 1 even if the
// floor's own level is 1.
bool open_floor(const Floor& f)
{
    const int32_t k = f.row_kind();
    return k == FloorRow::kind_outdoor || k == FloorRow::kind_land;
}

// The target firm exists and has room to place a unit, or it is the town.
bool target_ok(const UnitGuest& g)
{
    if (g.action.target == 0)
        return true;
    const Firm* f = firm_list.get(g.action.target);
    // The cell found is thrown away; just the success of the search counts here.
    int32_t floor = 0, x = 0, y = 0;
    return f && f->find_add_unit_cell(floor, x, y, 1) != 0;
}

// Stays false until maybe_use_idle_item has set the deadline, so that call must come first in each
// step that waits.
bool waited(const UnitGuest& g)
{
    return g.action.wait_until_ms != 0 && activity_deadline_reached(g.action.wait_until_ms);
}

void break_group(UnitGuest& g)
{
    if (!g.in_customer_group())
        return;
    // A leader dissolves the whole group, while a follower takes just itself out of it.
    if (g.leads_group())
        g.disband_group();
    else if (g.follows_group())
        g.leave_group();
}

} // namespace

void UnitGuest::maybe_use_idle_item()
{
    // A set deadline means this step has made its draw. The finish function resets it to 0, so the
    // chance is taken once per step and not once per tick.
    if (action.wait_until_ms != 0)
        return;
    // In percent: 3 on the way to level 1, 9 before walking out and in the last pause, none in
    // other steps.
    const int32_t chance = action.step == 2 ? 3 : (action.step == 3 || action.step == 11) ? 9 : 0;
    const Floor* f = floor_of();
    Item* it = nullptr;
    if (chance != 0 && carried_type[0] == 0 && carried_type[1] == 0 && f && !open_floor(*f) &&
        misc.random(100) < chance)
        it = item_array.get(f->choose_free_item_of_class(idle_seat_class));
    if (!it) {
        // Without a seat the deadline is the present moment, which lets the step go on without a
        // pause.
        action.wait_until_ms = unit_time_stamp(game_sys.total_game_time);
        return;
    }
    go_use_item(it->number, it->pick_interaction(2), 0);
    // The pause is 15 to 35 units of 2500 ms, so between 37,500 and 87,500 ms of game time.
    action.wait_until_ms = unit_time_stamp(
        game_sys.total_game_time + static_cast<uint32_t>(misc.random_range(10, 30) + 5) * 2500u);
}

void activity_go_to_firm_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 11))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        if (g.firm == a.target) {
            g.finish_action(1);
            return;
        }
        // Asked again in steps 3, 4, 6 and 9, because the target can fill up or vanish while the
        // guest is on the way.
        if (!target_ok(g)) {
            activity_report(g, 0);
            return;
        }
        if (g.room_at_position() != 0 && g.firm != 0)
            start_sub_activity(g, ACT_GO_TO_ROOM, 0, 0);
        else
            activity_report(g, 1);
        return;
    case 2: {
        g.maybe_use_idle_item();
        if (!waited(g))
            return;
        const Floor* f = g.floor_of();
        if (!f || (!open_floor(*f) && f->level == 1))
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_USE_LIFT, 1, 0);
        return;
    }
    case 3: {
        g.maybe_use_idle_item();
        if (!waited(g))
            return;
        if (!target_ok(g)) {
            activity_report(g, 0);
            return;
        }
        const Firm* own = firm_list.get(g.firm);
        if (!own) {
            activity_report(g, 1);
            return;
        }
        int32_t floor = 0, x = 0, y = 0;
        if (!own->find_add_unit_cell(floor, x, y, 0)) {
            // No report is made until the 50th failed search, so the step is repeated and a cell
            // may come free in between.
            if (++a.tries >= max_cell_searches)
                activity_report(g, 0);
            return;
        }
        const Floor* f = floor_list.get(floor);
        float wx = 0, wy = 0;
        if (f)
            f->grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
        if (g.order_queue)
            g.order_queue->add(&g, ORDER_WALK, 1, 0, static_cast<int32_t>(wx),
                               static_cast<int32_t>(wy), static_cast<int32_t>(g.position.z), 1, 0,
                               0);
        // Reported when the walk is ordered, not when it is done. Step 4 checks that the guest
        // really stands in the arrival area.
        activity_report(g, 1);
        return;
    }
    case 4: {
        if (!target_ok(g)) {
            activity_report(g, 0);
            return;
        }
        const Firm* own = firm_list.get(g.firm);
        // A firm that no longer exists has no arrival area to reach, so the guest may leave at
        // once.
        if (!own || own->in_arrival_area(g.floor, g.cell_x, g.cell_y)) {
            g.exit_firm();
            activity_report(g, 1);
        } else {
            activity_report(g, 0);
        }
        return;
    }
    case 5:
        if (g.firm == 0)
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_FORM_WALKING_GROUP, 0, 0);
        return;
    case 6:
        a.text_index = 1;
        if (!target_ok(g)) {
            activity_report(g, 0);
            return;
        }
        g.leave_firm(a.target);
        activity_report(g, 1);
        return;
    case 7:
        // The group is broken up before the fade; step 8 then forms a walking group anew.
        break_group(g);
        g.fade_out(120);
        activity_report(g, 1);
        return;
    case 8:
        start_sub_activity(g, ACT_FORM_WALKING_GROUP, 0, 0);
        return;
    case 9: {
        if (a.start_ms == 0)
            a.start_ms = unit_time_stamp(game_sys.total_game_time);
        if (a.target == 0) {
            activity_report(g, 1);
            return;
        }
        const UnitGuest* lead = g.leader();
        // After at least 1000 ms the guest still holds back while the leader is in this same step
        // of the same trip. Once the leader has moved on, the guest follows.
        const bool leader_same = lead && lead->action.kind == a.kind &&
                                 lead->action.target == a.target && lead->action.step == a.step;
        if (activity_ms_since(a.start_ms) < leader_wait_ms || leader_same)
            return;
        if (!target_ok(g)) {
            activity_report(g, 0);
            return;
        }
        g.fade_in(120, 0);
        g.enter_firm(a.target, -2, -2, 0.0f);
        activity_report(g, 1);
        return;
    }
    case 10:
        break_group(g);
        if (a.target == 0)
            activity_report(g, 1);
        else
            activity_report(g, g.enter_firm_at_start(a.target) != 0 ? 1 : 0);
        return;
    default:
        g.maybe_use_idle_item();
        if (waited(g))
            activity_report(g, 1);
        return;
    }
}

int32_t activity_go_to_firm_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    if (a.step >= 1 && a.step <= 10) {
        if (result == 0)
            return g.finish_action(0);
        // Step 9 takes 0 to mean that its wait has not begun, so an old stamp must be gone by
        // then.
        if (a.step >= 3)
            a.start_ms = 0;
        ++a.step;
        a.tries = 0;
        a.wait_until_ms = 0;
        return 1;
    }
    // The last step's own result does not matter: the trip succeeded if the guest is in the target
    // firm, which for the town means firm 0.
    return g.finish_action(g.firm == a.target ? 1 : 0);
}

void activity_stay_in_firm_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 2))
        return;
    UnitAction& a = g.action;
    if (a.step != 1)
        return; // stays until its action is ended from outside
    if (g.firm == a.target)
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_FIRM, a.target, 0);
}

int32_t activity_stay_in_firm_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    if (a.step == 1) {
        // Step 2 follows whatever the trip's result was.
        a.step = 2;
        a.tries = 0;
        return 1;
    }
    return g.finish_action(static_cast<int8_t>(result));
}
