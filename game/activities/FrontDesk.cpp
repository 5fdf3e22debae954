// Activities 6, 7, 8 and 78: arrival at the hotel, check-out, check-in and
// wandering about. All three desk activities queue at a front desk on
// level 1 in the state they need and then use it.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "rooms/Room.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "ilib/Misc.h"

namespace {

// Moves hotel guests through the front desk: to the firm, down to level 1, into a desk's line, to
// the desk and then to admission or billing. Arrival, check-out and check-in share desk_routine
// and use_desk, while their finish functions decide which step follows a failure. desk_item and
// desk_spot on the guest keep the chosen desk between steps and are cleared when a new choice is
// due or the activity is over. Wandering starts an arrival for a guest who is not a companion.
constexpr int32_t desk_class = 20;
constexpr int32_t max_desks = 10;
constexpr int32_t max_queue_tries = 51;

Floor* level1(const UnitGuest& g)
{
    const Firm* f = firm_list.get(g.firm);
    return f ? f->get_floor(1) : nullptr;
}

ItemFrontDesk* desk_of(const UnitGuest& g)
{
    // The item is looked up and its class checked on each call, so a desk that is gone reads as
    // none and desk_routine chooses another.
    Item* it = item_array.get(g.desk_item);
    return it && it->class_id() == desk_class ? dynamic_cast<ItemFrontDesk*>(it) : nullptr;
}

bool desk_in_state(const ItemFrontDesk& d, int32_t state)
{
    // Check-out asks for state 2, arrival and check-in for state 1; a value other than 2 is
    // treated as state 1.
    return state == 2 ? d.is_state2() : d.is_state1();
}

void clear_desk(UnitGuest& g)
{
    g.desk_item = 0;
    g.desk_spot = 0;
}

// Queues at a desk of the state; a try is counted for the activities that
// limit them (6 and 7), activity 8 reports at once.
void desk_routine(UnitGuest& g, int32_t state)
{
    UnitAction& a = g.action;
    Floor* f = level1(g);
    // Limited activities stay in this step and order the queue again until the guest stands at the
    // spot. Check-in orders once, reports success and leaves it to its step 5 to see whether the
    // queueing worked.
    const bool limited = a.kind != ACT_CHECK_IN;
    if (!f) {
        activity_report(g, 0);
        return;
    }
    ItemFrontDesk* desk = desk_of(g);
    // Desks are searched just when none is held, so repeated passes keep the guest at the same
    // desk. The scan runs from the last item down and draws one of at most ten matches.
    if (!desk) {
        int32_t found[max_desks];
        int32_t n = 0;
        for (int32_t i = f->item_count(); i >= 1 && n < max_desks; --i) {
            auto* d = dynamic_cast<ItemFrontDesk*>(f->get_item(i));
            if (d && d->class_id() == desk_class && desk_in_state(*d, state))
                found[n++] = d->number;
        }
        if (n == 0) {
            if (a.kind == ACT_ARRIVE_AT_DUZAV)
                g.opinion_item_class(desk_class, 0, 0);
            activity_report(g, 0);
            return;
        }
        g.desk_item = found[misc.random(n)];
        desk = desk_of(g);
        g.desk_spot = desk ? desk->pick_interaction(1) : 0;
    }
    // A desk that serves a guest now offers no free spot: the others line
    // up for its mode's first spot rather than give up their stay.
    if (desk && g.desk_spot == 0 && desk->desk_mode >= 1 &&
        desk->desk_mode < desk->interact_count())
        g.desk_spot = desk->desk_mode;
    // Gives up after 51 orders if none was completed. The test comes before the new order, so no
    // further one is added.
    if (limited && g.order_queue && g.order_queue->completed == 0 && a.tries >= max_queue_tries) {
        activity_report(g, 0);
        return;
    }
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!desk || !desk->interact_rect(g.desk_spot, f->number, x1, y1, x2, y2)) {
        activity_report(g, 0);
        return;
    }
    float x = 0, y = 0;
    f->grid_to_world(static_cast<float>(x1), static_cast<float>(y1), x, y);
    // Compares with the same corner of the rectangle that the order below walks to; with another
    // point the limited activities would not notice their arrival.
    if (g.at_xy(x, y)) {
        activity_report(g, 1);
        return;
    }
    if (g.order_queue)
        g.order_queue->add(&g, ORDER_JOIN_QUEUE, 1, 0, static_cast<int32_t>(x),
                           static_cast<int32_t>(y), 0, desk->interact_direction(g.desk_spot), 0, 0);
    if (limited)
        ++a.tries;
    else
        activity_report(g, 1);
}

void use_desk(UnitGuest& g)
{
    ItemFrontDesk* desk = desk_of(g);
    const Floor* f = desk ? floor_list.get(desk->floor) : nullptr;
    if (!desk || !f) {
        activity_report(g, 0);
        return;
    }
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Without a rectangle no order is given, yet the step still reports success.
    if (desk->interact_rect(g.desk_spot, f->number, x1, y1, x2, y2)) {
        float x = 0, y = 0;
        f->grid_to_world(static_cast<float>(misc.random_range(x1, x2)),
                         static_cast<float>(misc.random_range(y1, y2)), x, y);
        if (g.order_queue)
            g.order_queue->add(&g, ORDER_USE_ITEM, 1, 0, desk->number, g.desk_spot,
                               static_cast<int32_t>(x - desk->position.x),
                               static_cast<int32_t>(y - desk->position.y), 0, 0);
    }
    activity_report(g, 1);
}

bool on_level1(const UnitGuest& g)
{
    const Floor* f = g.floor_of();
    // The test of f matters: a guest without a floor and a firm without a level 1 would both give
    // null and compare as equal.
    return f && f == level1(g);
}

// A look round the lobby: ends at once now and then, else after an item.
void look_round(UnitGuest& g)
{
    // Draws of 1 to 30 out of 1 to 100 end the look at once, so 30 percent of passes use no item.
    if (misc.random_range(1, 100) < 31) {
        g.opinion_room_light(0);
        activity_report(g, 1);
        return;
    }
    static constexpr int32_t choices[5] = {59, 104, 103, 156, 179};
    const int32_t type = choices[misc.random(5)];
    Floor* f = level1(g);
    if (f) {
        // For 179 a seat of class 52 is sought in place of an item of the drawn type.
        if (type == 179) {
            const int32_t item = f->choose_free_item_of_class(52);
            if (!item)
                g.opinion_item_class(52, 0, 0);
            else
                g.go_use_item(item, 1, 0);
        } else {
            const int32_t item = f->choose_free_item_of_type(type);
            if (!item)
                g.opinion_item_type(type, 0, 0);
            else if (!(type == 156 && g.shows_hand_item()))
                g.go_use_item(item, 1, 0);
        }
    }
    // Half of the remaining passes end here; the others make no report and the step runs again
    // with a new draw. A pass therefore ends the look with a chance of 0.3 + 0.7 * 0.5, or 65
    // percent.
    if (misc.random_range(0, 1) == 1) {
        g.opinion_room_light(0);
        activity_report(g, 1);
    }
}

void judge_room(UnitGuest& g)
{
    // A guest who stands in no room has no opinion to give, but the step succeeds all the same.
    if (const Room* r = room_list.get(g.room_at_position())) {
        g.opinion_room_crowded(r->layout);
        g.opinion_room_light(r->layout);
    }
    activity_report(g, 1);
}

void to_firm_then(UnitGuest& g, int32_t firm)
{
    if (g.firm == firm)
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_FIRM, firm, 0);
}

void to_level1(UnitGuest& g)
{
    if (on_level1(g))
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_USE_LIFT, 1, 0);
}

// The guest leaves into the town, and its party with it.
void party_leaves(UnitGuest& g)
{
    g.group_start_action(ACT_GO_TO_FIRM, 0, 0);
    start_sub_activity(g, ACT_GO_TO_FIRM, 0, 0);
}

int32_t end_and_leave(UnitGuest& g, int32_t result)
{
    g.block.hold = 1; // the leave request: the firm sends the party away
    clear_desk(g);
    return g.finish_action(static_cast<int8_t>(result));
}

// The firm takes the guest in; done either way.
void admit(UnitGuest& g)
{
    if (Firm* f = firm_list.get(g.firm))
        f->admit_guest(g.unit_number);
    activity_report(g, 1);
}

void next(UnitAction& a, int32_t step)
{
    a.step = step;
    // The limit in desk_routine counts tries within one step, so a count carried over from an
    // earlier step would cut the queueing short.
    a.tries = 0;
}

} // namespace

void activity_arrive_at_duzav_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 12))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        to_firm_then(g, a.target);
        return;
    case 2:
        to_level1(g);
        return;
    case 3:
        desk_routine(g, 1);
        return;
    case 5:
        use_desk(g);
        return;
    case 6:
        admit(g);
        return;
    case 7:
        look_round(g);
        return;
    case 8:
        // The room comes with the admission. Without one the step fails, which sends a leader away
        // but lets a companion try again.
        if (!room_list.get(g.block.room))
            activity_report(g, 0);
        else if (!g.is_in_room(g.block.room))
            start_sub_activity(g, ACT_GO_TO_ROOM, g.block.room, 0);
        else
            activity_report(g, 1);
        return;
    case 9:
        judge_room(g);
        return;
    case 12:
        party_leaves(g);
        return;
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_arrive_at_duzav_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    // A good arrival runs through 9 and 10 and ends with its plain result. Failures go to 11 and
    // then 12, where the party leaves for the town and the leave request is set.
    switch (a.step) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        next(a, result == 0 ? 11 : a.step + 1);
        return 1;
    case 2:
        if (result == 0) {
            next(a, 11);
        } else if (g.is_companion()) {
            next(a, 7); // companions are admitted with their leader
        } else {
            clear_desk(g);
            next(a, 3);
        }
        return 1;
    case 8:
        if (result == 0) {
            if (!g.is_companion())
                next(a, 11);
            else
                a.tries = 0;
        } else {
            clear_desk(g);
            next(a, 9);
        }
        return 1;
    case 9:
        next(a, 10);
        return 1;
    case 10:
        if (result == 0) {
            next(a, 11);
            return 1;
        }
        return g.finish_action(static_cast<int8_t>(result));
    case 11:
        next(a, 12);
        return 1;
    default:
        return end_and_leave(g, result);
    }
}

void activity_check_out_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 10))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        to_firm_then(g, g.home_firm);
        return;
    case 2:
        if (g.is_in_room(g.block.room))
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_GO_TO_ROOM, g.block.room, 0);
        return;
    case 3:
        g.go_to_carry_item_spot();
        activity_report(g, 1);
        return;
    case 4:
        if (g.room_at_position() == 0)
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_GO_TO_ROOM, 0, 0);
        return;
    case 5:
        // Forgets a desk held from before, so that step 6 looks for one in the check-out state.
        clear_desk(g);
        // A guest still in a room, or on no floor, cannot queue. The failure leads to step 9, not
        // to the end.
        if (g.room_at_position() != 0 || !g.floor_of())
            activity_report(g, 0);
        else
            to_level1(g);
        return;
    case 6: {
        const Firm* f = firm_list.get(g.firm);
        if (!f || !FirmType::is_duzav_kind(f->firm_row))
            activity_report(g, 0);
        else
            desk_routine(g, 2);
        return;
    }
    case 8:
        use_desk(g);
        return;
    case 9: {
        // The stay is billed once; a room the first call left is let go.
        if (Firm* f = firm_list.get(g.firm)) {
            f->guest_leaves(g.unit_number, 1);
            if (room_list.get(g.block.room))
                f->guest_leaves(g.unit_number, 0);
        }
        activity_report(g, 1);
        return;
    }
    case 10:
        party_leaves(g);
        return;
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_check_out_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 5:
    case 6:
        // Failing to reach level 1 or a desk skips the desk steps but not step 9, so the guest is
        // billed in either case.
        next(a, result == 0 ? 9 : a.step + 1);
        return 1;
    case 10:
        return end_and_leave(g, result);
    default:
        // These steps advance whatever their result, so a guest who cannot get to the room or the
        // luggage still checks out.
        if (a.step >= 1 && a.step <= 9) {
            next(a, a.step + 1);
            return 1;
        }
        return end_and_leave(g, result);
    }
}

void activity_check_in_process(UnitGuest& g)
{
    // Steps 8 and 9 are not the check-in's.
    if (g.action.step == 8 || g.action.step == 9) {
        activity_end_unknown_step(g);
        return;
    }
    if (activity_unknown_step(g, 12))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        to_firm_then(g, a.target);
        return;
    case 3:
        to_level1(g);
        return;
    case 4:
        desk_routine(g, 1);
        return;
    case 5:
        // Step 4 reported as soon as it had ordered the queueing. If no order has been completed
        // by now, the guest blames the desks and the check-in fails.
        if (g.order_queue && g.order_queue->completed == 0) {
            g.opinion_item_class(desk_class, 0, 0);
            activity_report(g, 0);
        } else {
            activity_report(g, 1);
        }
        return;
    case 6:
        use_desk(g);
        return;
    case 7:
        admit(g);
        return;
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_check_in_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
        next(a, result == 0 ? 11 : a.step + 1);
        return 1;
    case 3:
        // The result of the way to level 1 is not looked at; desk_routine in step 4 finds the
        // firm's level 1 for itself.
        next(a, 4);
        return 1;
    case 7:
        if (result == 0) {
            next(a, 11);
            return 1;
        }
        // Success ends here without a leave request. Failures pass through 11 and 12 to
        // end_and_leave, which sets it.
        clear_desk(g);
        return g.finish_action(static_cast<int8_t>(result));
    case 10:
    case 11:
        next(a, a.step + 1);
        return 1;
    default:
        return end_and_leave(g, result);
    }
}

void activity_wander_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 3))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        if (!g.is_companion()) {
            // The report moves the new arrival past its first step.
            if (g.start_action(ACT_ARRIVE_AT_DUZAV, 0, 0))
                activity_report(g, 1);
        } else {
            activity_report(g, 1);
            // The finish function takes step 1 to 2 and step 2 to 3, so the two reports carry a
            // companion past the random walk to a step that does nothing.
            activity_report(g, 1);
        }
        return;
    case 2:
        // A new walk is added just when the queue is idle, or orders would pile up. The target
        // lies from 600 below to 599 above the present x and y. No report is made, so the guest
        // keeps wandering in this step.
        if (g.order_queue && !g.order_queue->busy()) {
            g.order_queue->add(&g, ORDER_WALK, 1, 0,
                               static_cast<int32_t>(g.position.x) + misc.random(1200) - 600,
                               static_cast<int32_t>(g.position.y) + misc.random(1200) - 600,
                               static_cast<int32_t>(g.position.z), 0, 0, 0);
            ++a.tries;
        }
        return;
    default:
        return;
    }
}

int32_t activity_wander_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    if (a.step == 1 || a.step == 2) {
        next(a, a.step + 1);
        return 1;
    }
    return g.finish_action(static_cast<int8_t>(result));
}
