// Activities 1 and 2: a ride to another level of the building, by lift or
// by stairs, one flight at a time. The target is the level to reach.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorTables.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ensound/SoundFx.h"
#include "ilib/Misc.h"

#include <cstdlib>

namespace {

constexpr uint32_t lift_give_up_ms = 90000;
// Tested as tries++ > 10, so the counts 0 to 10 pass: eleven boardings are accepted and the
// twelfth gives up.
constexpr int32_t max_boarding_tries = 10;
// Tested before counting, so ten passes without a free spot are waited out and the eleventh
// reports 0.
constexpr int32_t max_stair_waits = 10;

// Outdoor and land floors have no levels to change.
bool open_floor(const Floor& f)
{
    const int32_t k = f.row_kind();
    return k == FloorRow::kind_outdoor || k == FloorRow::kind_land;
}

bool arrived(const UnitGuest& g)
{
    // Without a floor the guest has not arrived, which is also the case while it is on a stair.
    const Floor* f = g.floor_of();
    return f && (open_floor(*f) || f->level == g.action.target);
}

Lift* valid_lift(const UnitGuest& g)
{
    // A lift number kept from another firm counts as no lift, so the guest chooses again after
    // changing firms.
    Lift* l = lift_list.get(g.lift);
    return l && l->firm == g.firm ? l : nullptr;
}

// The guest presses the call button, and it sounds where the guest stands.
void press_button(UnitGuest& g)
{
    g.play_script_by_name("PressLiftButton", 0);
    sound_fx.play_named("LIFT_BUTTON", g.position);
}

// The stair that starts on the floor.
Stair* stair_from(int32_t floor_number)
{
    return floor_number ? stair_list.find_by_floor(floor_number) : nullptr;
}

void lift_door_step(UnitGuest& g)
{
    // Brings the guest to the door of a lift, choosing the lift first if it has no valid one. It
    // can also hand the whole trip over to the stairs, or end it when the level is already right.
    UnitAction& a = g.action;
    const Floor* f = g.floor_of();
    if (!f) {
        activity_report(g, 0);
        return;
    }
    // This ends the activity itself and not just the step, as there is nothing to ride.
    if (open_floor(*f) || f->level == a.target) {
        g.finish_action(1);
        return;
    }
    // tries is not 0 once a walk to the door has been ordered. If the queue has completed nothing
    // since, the door was not reached and the step fails.
    if (g.order_queue && g.order_queue->completed == 0 && a.tries != 0) {
        activity_report(g, 0);
        return;
    }
    bool stairs = false;
    if (!valid_lift(g)) {
        g.lift = 0;
        // A companion takes over its leader's lift, so the two wait at the same door. The firms
        // must match, because valid_lift(*lead) checks the lift against the leader's firm only.
        const UnitGuest* lead = g.is_companion() ? g.leader() : nullptr;
        if (lead && valid_lift(*lead) && lead->firm == g.firm) {
            g.lift = lead->lift;
        } else if (const Firm* firm = firm_list.get(g.firm)) {
            g.lift = firm->random_lift();
        }
        if (!valid_lift(g)) {
            stairs = true;
        } else if (stair_from(g.floor)) {
            // The chance of walking falls with distance: one level gives random(2) == 1, one in
            // two, and four levels give one in five. It is drawn only when a lift has just been
            // chosen, so a guest that keeps its lift does not draw again.
            const int32_t d = std::abs(a.target - f->level);
            stairs = misc.random(d + 1) == 1;
        }
    }
    if (stairs) {
        start_sub_activity(g, ACT_USE_STAIRS, a.target, 0);
        return;
    }
    float x = 0, y = 0;
    int32_t direction = 0;
    // The lift is valid here, as a failed choice has set stairs and returned above.
    if (!valid_lift(g)->door_interact_position(f->level, x, y, direction)) {
        g.finish_action(0);
        return;
    }
    if (g.at_xy(x, y)) {
        activity_report(g, 1);
        return;
    }
    if (g.order_queue)
        g.order_queue->add(&g, ORDER_JOIN_QUEUE, 1, 0, static_cast<int32_t>(x),
                           static_cast<int32_t>(y), 0, direction, 0, 0);
    // Counts the ordered walk, which the queue test above relies on in the next pass.
    ++a.tries;
}

void lift_ride_step(UnitGuest& g)
{
    // Waits at the door, calls the lift, boards it and reports 1 on the target level. Passes that
    // return without a report leave the guest in this step.
    UnitAction& a = g.action;
    if (arrived(g)) {
        activity_report(g, 1);
        return;
    }
    Lift* l = valid_lift(g);
    const Floor* f = g.floor_of();
    if (!l || !f)
        return;
    const int32_t level = f->level;
    if (l->current_floor == level) {
        // Boarding waits until the riders who get out here have left the car.
        if (l->doors == Lift::doors_open && l->leaving_count == 0) {
            const int32_t slot = l->board(g.unit_number);
            if (slot == 0)
                return; // full, or the doors are not open to it
            // Only boardings that got a slot are counted. The slot is given back before the
            // failure is reported; otherwise the car would keep a place for a guest that has left.
            if (a.tries++ > max_boarding_tries) {
                l->remove_rider(g.unit_number);
                activity_report(g, 0);
                return;
            }
            float x = 0, y = 0;
            l->rider_position(slot, x, y);
            g.lift_level = a.target;
            const Item* car = item_array.get(l->car_item);
            // The order takes the height of the car's item, or 0 if the car has none.
            const int32_t z = car ? static_cast<int32_t>(car->position.z) : 0;
            if (g.order_queue)
                g.order_queue->add(&g, ORDER_WAIT_FOR_LIFT, 1, 0, static_cast<int32_t>(x),
                                   static_cast<int32_t>(y), z, l->number, a.target, 0);
            return;
        }
        if (l->doors == Lift::doors_opening)
            return;
        // The lift is here but its doors are not opening, or riders are still leaving. A call is
        // set once per level, so guests waiting together do not repeat it, and the button is left
        // alone while riders get out.
        if (!l->has_call(level)) {
            l->set_call(level, 1);
            if (l->leaving_count == 0)
                press_button(g);
        }
        return;
    }
    if (!l->has_call(level)) {
        l->set_call(level, 1);
        press_button(g);
        // Pressing the button starts the wait afresh, also when an earlier call was used up by a
        // lift that left without the guest.
        a.start_ms = unit_time_stamp(game_sys.total_game_time);
    } else if (a.start_ms == 0) {
        // Another guest pressed the button: this one's wait starts now.
        a.start_ms = unit_time_stamp(game_sys.total_game_time);
    }
    // The wait is measured from the guest's own stamp, so one who joins others at the door still
    // gets its full 90 seconds.
    if (activity_ms_since(a.start_ms) >= lift_give_up_ms)
        activity_report(g, 0);
}

} // namespace

void activity_use_lift_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 5))
        return;
    switch (g.action.step) {
    case 1:
        // Steps 1 and 2 have no work of their own: one report is made for each before the door
        // step runs, two from step 1 and one from step 2.
        activity_report(g, 1);
        activity_report(g, 1);
        lift_door_step(g);
        break;
    case 2:
        activity_report(g, 1);
        lift_door_step(g);
        break;
    case 3:
        lift_door_step(g);
        break;
    case 4:
        lift_ride_step(g);
        break;
    default:
        activity_report(g, 1);
        break;
    }
}

int32_t activity_use_lift_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    if (a.step >= 1 && a.step <= 4) {
        // A failure skips to step 5, where the guest's floor decides the outcome. The tries are
        // reset because the door step counts walks and the ride step counts boardings.
        a.step = result != 0 ? a.step + 1 : 5;
        a.tries = 0;
        return 1;
    }
    // A failed ride ends well only where the guest may stay.
    return g.finish_action(arrived(g) ? 1 : 0);
}

void activity_use_stairs_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 3))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1: {
        const Floor* f = g.floor_of();
        if (!f) {
            activity_report(g, 0);
            return;
        }
        // The direction is worked out again for each flight from the floor the guest is on now.
        const bool up = a.target > f->level;
        const Firm* firm = firm_list.get(g.firm);
        // A stair is found by the floor it starts on. Going up that is the guest's own floor;
        // going from level 3 down to 2 it is the floor of level 2, and the guest enters at the
        // stair's exit.
        const Floor* there = up ? f : (firm ? firm->get_floor(a.target) : nullptr);
        Stair* s = there ? stair_from(there->number) : nullptr;
        const int32_t spot = s ? (up ? s->free_entry() : s->free_exit()) : 0;
        // No stair and no free spot are treated alike: both are waited on until the passes run
        // out.
        if (spot == 0) {
            if (a.tries < max_stair_waits)
                ++a.tries;
            else
                activity_report(g, 0);
            return;
        }
        const Item* item = item_array.get(up ? s->lower_item : s->upper_item);
        if (!item) {
            activity_report(g, 0);
            return;
        }
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // A random cell of the spot's rectangle is taken, so guests do not all stand on the same
        // point. It is turned into world coordinates and given to the order as an offset from the
        // item.
        item->interact_rect(spot, item->floor, x1, y1, x2, y2);
        const int32_t cx = misc.random_range(x1, x2);
        const int32_t cy = misc.random_range(y1, y2);
        float wx = 0, wy = 0;
        f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
        // Being listed at the stair's end is what completes the step; until then the order to
        // enter is given.
        if (up ? s->has_unit_at_entry(g.unit_number) : s->has_unit_at_exit(g.unit_number)) {
            activity_report(g, 1);
            return;
        }
        g.stair = s->number;
        if (g.order_queue)
            g.order_queue->add(&g, ORDER_ENTER_STAIR, 1, 0, item->number, spot,
                               static_cast<int32_t>(wx - item->position.x),
                               static_cast<int32_t>(wy - item->position.y), 0, a.target - f->level);
        return;
    }
    case 2: {
        Stair* s = stair_list.get(g.stair);
        const Floor* f = g.floor_of();
        if (!s || !f) {
            activity_report(g, 0);
            return;
        }
        const bool up = a.target > f->level;
        // The floor is still needed here for the direction, so the guest joins the list before its
        // floor is cleared below.
        if (!(up ? s->add_up_user(g.unit_number) : s->add_down_user(g.unit_number)))
            return; // its list is full: wait
        // On the stair the guest belongs to no floor. Step 3 uses this to see that the flight is
        // not over yet.
        g.set_floor_index(0);
        g.set_floor(nullptr);
        g.stop_path_search();
        activity_report(g, 1);
        return;
    }
    default: {
        const Floor* f = g.floor_of();
        if (!f)
            return;
        // The step is set directly, without a report, so the finish function is not involved. With
        // one level to a flight, a climb from 2 to 5 comes back to step 1 on levels 3 and 4 and
        // reports on 5.
        if (f->level == a.target || open_floor(*f))
            activity_report(g, 1);
        else
            a.step = 1; // the next flight
        return;
    }
    }
}

int32_t activity_use_stairs_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    if (a.step == 1) {
        if (result == 0)
            return g.finish_action(0);
        a.step = 2;
        a.tries = 0;
        return 1;
    }
    // Either result leads to step 3, which goes by the floor the guest is on.
    if (a.step == 2) {
        a.step = 3;
        a.tries = 0;
        return 1;
    }
    return g.finish_action(static_cast<int8_t>(result));
}
