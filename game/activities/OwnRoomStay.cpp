// Activities 16 and 18: a stay in the guest's booked room filled with room
// pastimes drawn by weight, and the evening routine: night clothes, the
// lights off, a night in a bed (shared with the companion's double bed),
// the lights on and the usual clothes again.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "firms/Firm.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"
#include "units/UnitHand.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t bed_class = 7;
constexpr int32_t light_switch_type = 86;
constexpr int32_t max_switch_tries = 10;
constexpr int32_t night_clothes = 5;

bool is_night()
{
    // Both bounds are exclusive: minutes 360 and 1080 themselves count as day.
    return game_clock.minute < 360.0f || game_clock.minute > 1080.0f;
}

bool in_target_room(const UnitGuest& g)
{
    // Room number 0 stands for being in no room, so without the first test a guest outside would
    // match an unset target.
    return g.action.target != 0 && g.room_at_position() == g.action.target;
}

// Steps 1 and 2 of both: into the target room's firm, then the room.
void reach_room(UnitGuest& g)
{
    UnitAction& a = g.action;
    const Room* r = room_list.get(a.target);
    const Layout* l = r ? layout_list.get(r->layout) : nullptr;
    if (a.step == 1) {
        const int32_t firm = l ? l->firm : 0;
        if (firm == g.firm)
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_GO_TO_FIRM, firm, 0);
        return;
    }
    if (in_target_room(g))
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_ROOM, a.target, 0);
}

// A row of group 1 the guest may take now.
bool allowed(const UnitGuest& g, int32_t row)
{
    // Companions do not draw talk or hug themselves; they join their leader's through the partner
    // check in stay_step.
    if ((row == ACT_TALK || row == ACT_HUG) && g.is_companion())
        return false;
    if (row == ACT_SIT_AT_SET_A || row == ACT_USE_ROOM_ITEM_B || row == ACT_NO_OP)
        return g.gender() != 'M' && !is_night();
    return true;
}

void sit_or_walk(UnitGuest& g, Room& room)
{
    if (g.hand2_busy())
        return;
    // Class 43 is preferred to class 11, and a walk to a random free position is the last resort.
    int32_t seat = room.choose_item_of_class(43, 0);
    if (!seat)
        seat = room.choose_item_of_class(11, 0);
    if (Item* it = item_array.get(seat)) {
        const int32_t n = it->pick_interaction(2);
        g.go_use_item(seat, n, 0);
        return;
    }
    D3DVECTOR at{};
    if (room.random_free_position(at, 0) && g.order_queue) {
        g.order_queue->add(&g, ORDER_WALK, 1, 0, static_cast<int32_t>(at.x),
                           static_cast<int32_t>(at.y), static_cast<int32_t>(g.position.z), 1, 0, 0);
        ++g.action.tries;
    }
}

void stay_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    // Stamped once; activity_own_room_stay_finish measures the length of the stay from here.
    if (a.start_ms == 0)
        a.start_ms = unit_time_stamp(game_sys.total_game_time);
    // A companion joins the talk or hug its leader chose it for.
    if (const UnitGuest* l = g.leader(); l && l->partner_unit == g.unit_number) {
        // When the leader has both activities, talk wins. With neither, the companion goes on to
        // its own draw below.
        const bool hug = l->has_action(ACT_HUG) && !l->has_action(ACT_TALK);
        if (hug || l->has_action(ACT_TALK)) {
            start_sub_activity(g, hug ? ACT_HUG : ACT_TALK, a.target, 0);
            return;
        }
    }
    const TaskGroup* group = task_res.group(1);
    const TaskRow* row17 = task_res.row(ACT_AREA15_CLOTHES_ROUTINE);
    const bool night = is_night();
    // Three quarters of the clothes routine's weight, added to that row at night and taken off by
    // day. A weight of 40 gives 30, so the row counts 70 at night and 10 by day. The start value
    // of the draw is shifted by the same amount, which keeps its upper end in line with the
    // changed sum.
    const int32_t h = row17 ? static_cast<int32_t>(static_cast<float>(row17->weight) * 0.75f) : 0;
    bool any = false;
    if (group && group->weight_sum > 0) {
        int32_t r = misc.random(group->weight_sum) + (night ? h : -h);
        for (int32_t k = 0; k < group->count; ++k) {
            const int32_t n = group->rows[k];
            const TaskRow* t = task_res.row(n);
            if (!t)
                continue;
            if (g.can_repeat_action(n) && allowed(g, n))
                any = true;
            int32_t w = t->weight;
            if (n == ACT_AREA15_CLOTHES_ROUTINE)
                w += night ? h : -h;
            r -= w;
            if (r >= 0)
                continue;
            // A drawn row that cannot be repeated ends the pass without a report, and the next
            // pass draws again. A row that allowed refuses leads instead to sitting or walking,
            // provided some other row could be taken.
            if (!g.can_repeat_action(n))
                return;
            if (allowed(g, n)) {
                start_sub_activity(g, n, a.target, random_between_row_bounds(*t));
                return;
            }
            break;
        }
        // Whether anything at all could have been drawn.
        for (int32_t k = 0; k < group->count && !any; ++k)
            any = g.can_repeat_action(group->rows[k]) && allowed(g, group->rows[k]);
    }
    if (!any) {
        // Finish does not read the result in step 3, so even with nothing to draw the stay goes on
        // until its minutes are over or the guest is out of the room.
        activity_report(g, 2);
        return;
    }
    if (Room* room = room_list.get(a.target))
        sit_or_walk(g, *room);
    activity_report(g, 1);
}

// The companion the guest spends the night with.
UnitGuest* night_companion(const UnitGuest& g)
{
    // For a guest that is no companion this is the first party member only, and it may be null,
    // which bed_step tests.
    if (g.is_companion())
        return g.leader();
    return g.party_member(0);
}

// Step 6 (off) and step 8 (on): a light switch, and after ten tries the
// lights set directly before the night only.
void lights_step(UnitGuest& g, bool on)
{
    UnitAction& a = g.action;
    Room* room = room_list.get(g.room_at_position());
    if (!room || (room->lights_on != 0) == on) {
        activity_report(g, 1);
        return;
    }
    // The test uses the old count, so passes with tries 0 to 9 go for the switch and the eleventh
    // gives up. Giving up still reports 1: the routine goes on whatever the lights are.
    if (a.tries++ >= max_switch_tries) {
        if (!on)
            room->set_lights(false);
        activity_report(g, 1);
        return;
    }
    Item* sw = item_array.get(room->find_item_for_unit(light_switch_type, 1));
    if (!sw) {
        g.opinion_item_type(light_switch_type, 0, room->layout);
        activity_report(g, 1);
        return;
    }
    const int32_t n = sw->pick_interaction_group1();
    if (n == 0) {
        activity_report(g, 1);
        return;
    }
    // No report follows the use; the next pass either finds the lights in the wanted state and
    // reports, or tries again.
    g.go_use_item(sw->number, n, 0);
}

bool shared_bed_type(const Item& it)
{
    const int32_t t = it.type_id();
    return t >= 21 && t <= 23;
}

void bed_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    const int32_t duration = activity_use_ms(a.value);
    UnitGuest* c = night_companion(g);
    // The guest that comes second joins the first: it takes the bed in the other's hand 1 or,
    // failing that, the one the other has reserved, but only of types 21 to 23 and only if an
    // interaction can still be picked. Otherwise it looks for a bed itself below.
    if (c) {
        Item* bed = nullptr;
        if (c->hand1_holds_class7())
            bed = item_array.get(UnitHand::item_of(*c, 1));
        else if (Item* it = item_array.get(c->reserved_item);
                 it && it->class_id() == bed_class && shared_bed_type(*it))
            bed = it;
        if (bed && shared_bed_type(*bed)) {
            if (const int32_t n = bed->pick_interaction(1)) {
                g.go_use_item(bed->number, n, duration);
                activity_report(g, 1);
                return;
            }
        }
    }
    // The cast gives null for a missing room as well as for one of another kind; bed then stays 0
    // and the search fails. With a companion the room is asked first with 2 and the companion's
    // number, then with 1 as for a single guest.
    const auto* own = dynamic_cast<const RoomKind1*>(room_list.get(g.block.room));
    int32_t bed = 0;
    if (own) {
        bed = c ? own->choose_class7_item(2, c->unit_number) : 0;
        if (!bed)
            bed = own->choose_class7_item(1, 0);
    }
    Item* it = item_array.get(bed);
    if (!it) {
        activity_report(g, 0);
        return;
    }
    g.used_item = 0;
    const int32_t n = it->pick_interaction(1);
    if (n != 0)
        g.go_use_item(bed, n, duration);
    activity_report(g, 1);
}

} // namespace

void activity_own_room_stay_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 3))
        return;
    if (g.action.step <= 2)
        reach_room(g);
    else
        stay_step(g);
}

int32_t activity_own_room_stay_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        if (result == 0 || !g.floor_of())
            return g.finish_action(0);
        a.step = 2;
        a.tries = 0;
        return 1;
    case 2:
        if (g.room_at_position() == 0)
            return g.finish_action(0);
        a.step = 3;
        a.tries = 0;
        a.text_index = 1;
        return 1;
    default:
        // The booked room is what counts here, not the target: a guest found anywhere else ends
        // the stay with 0, even if time is left. Returning 1 without finish_action keeps step 3
        // running.
        if (g.room_at_position() == 0 || g.room_at_position() != g.block.room)
            return g.finish_action(0);
        if (a.start_ms != 0 && activity_minutes_passed(a.start_ms, a.value))
            return g.finish_action(1);
        return 1;
    }
}

void activity_go_to_bed_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 11))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
    case 2:
        reach_room(g);
        return;
    case 3:
        if (g.can_repeat_action(ACT_AREA15_CLOTHES_ROUTINE))
            start_sub_activity(g, ACT_AREA15_CLOTHES_ROUTINE, 0, 0);
        else
            activity_report(g, 1);
        return;
    case 4:
    case 10:
        start_sub_activity(g, ACT_AREA_ITEM_POS5, 0, 0);
        return;
    case 5:
    case 9:
        // Away from the target room no clothes are changed and 0 is reported. Finish ends the
        // routine on that in step 5, but goes on from step 9 whatever the result.
        if (in_target_room(g))
            start_sub_activity(g, ACT_CHANGE_CLOTHES, a.step == 5 ? night_clothes : g.outfit_kind(),
                               0);
        else
            activity_report(g, 0);
        return;
    case 6:
        lights_step(g, false);
        return;
    case 7:
        bed_step(g);
        return;
    case 8:
        lights_step(g, true);
        return;
    default:
        if (g.gender() == 'M')
            start_sub_activity(g, ACT_AREA_ITEM_POS4, 0, 0);
        else
            activity_report(g, 1);
        return;
    }
}

int32_t activity_go_to_bed_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    // Clearing tries with each change of step gives lights_step its full ten attempts both before
    // and after the night.
    const auto next = [&](int32_t step) {
        a.step = step;
        a.tries = 0;
        return 1;
    };
    switch (a.step) {
    case 1:
        // Steps 1 and 2 are judged by where the guest is now; the reported result is not read.
        return g.floor_of() ? next(2) : g.finish_action(0);
    case 2:
        return g.room_at_position() != 0 ? next(3) : g.finish_action(0);
    case 3:
    case 4:
    case 9:
    case 10:
        return next(a.step + 1);
    case 5:
    case 6:
        return result == 0 ? g.finish_action(0) : next(a.step + 1);
    case 7:
        // The first failed search only starts the clock, and returning 1 keeps step 7 running for
        // another try. With a value of 480, failures repeat until 480 minutes after the first one
        // and then lead to step 8, so the lights and clothes are still seen to.
        if (result == 0) {
            // Without a free bed the search ends after the night's length.
            if (a.start_ms == 0)
                a.start_ms = unit_time_stamp(game_sys.total_game_time);
            else if (activity_minutes_passed(a.start_ms, a.value))
                return next(8);
            return 1;
        }
        return next(8);
    case 8:
        next(9);
        a.text_index = 3;
        return 1;
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
}
