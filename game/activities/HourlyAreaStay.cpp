// Activity 71: a party works in a kind-31 area of a room. The leader (or a
// single guest) claims the area, the members follow it there; each works
// (activity 32), may use the area's side items and pays by the hour.
#include "activities/ActivityFrame.h"
#include "activities/AreaStays.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "activities/RoomStays.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Service.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "tables/TaskRes.h"
#include "units/UnitGuest.h"

#include "ilib/Misc.h"

namespace {

constexpr int32_t work_kind = 31;
constexpr int32_t plant_type = 62;
constexpr int32_t side_type = 156;
constexpr int32_t side_class = 52;
// Limits the walks of one guest towards an area in step 4; action.tries counts them for leaders
// and members alike.
constexpr int32_t max_walks = 10;
constexpr int32_t highest_level = 12;

// Splits the party into those who choose and claim an area and those who follow. A guest who is no
// companion counts as leading, so a single guest takes the leader's branch.
bool leads(const UnitGuest& g)
{
    return g.is_leader() || !g.is_companion();
}

// The leader still stays, below step 6; none otherwise.
UnitGuest* staying_leader(const UnitGuest& g)
{
    // Members use this in steps 3 and 4 to see where to go. A leader who has gone on to step 6 or
    // dropped the activity counts as gone, and the member's step then reports 0.
    UnitGuest* lead = g.leader();
    return lead && lead->has_action(ACT_HOURLY_AREA_STAY) &&
                   !lead->action_step_at_least(ACT_HOURLY_AREA_STAY, 6)
               ? lead
               : nullptr;
}

void enter_room_step(UnitGuest& g)
{
    // A true return means that the desk step has dealt with this tick; the code below is for a
    // member who waits for the leader.
    if (area_stay_desk_step(g, leads(g)))
        return;
    // While the leader is still at step 3 or below, nothing is reported and the member waits. A
    // leader at step 4 or 5 lets the member go on.
    const UnitGuest* lead = staying_leader(g);
    if (!lead)
        activity_report(g, 0);
    else if (lead->action_step_above(ACT_HOURLY_AREA_STAY, 3))
        activity_report(g, 1);
}

void claim_area_step(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return;
    }
    UnitAction& a = g.action;
    if (leads(g)) {
        // Arrival is tested before the walk limit, so a guest who gets there on the tenth walk
        // still claims the area. Until then the step stays open, and each try draws a random area
        // afresh.
        if (RoomArea* here = area_stay_area(g, *room); here && here->kind == work_kind) {
            area_stay_claim(g, *room, *here);
            activity_report(g, 1);
            return;
        }
        const RoomArea* area = room->random_area_of_kind(work_kind);
        if (!area) {
            g.opinion_wants_room_type(work_kind, room->layout);
            activity_report(g, 0);
            return;
        }
        // Tries 0 to 9 each allow a walk; at 10 the guest gives up.
        if (a.tries > max_walks - 1) {
            activity_report(g, 0);
            return;
        }
        area_stay_walk_into(g, *area);
        ++a.tries;
        return;
    }
    const UnitGuest* lead = staying_leader(g);
    const Room* lead_room = lead ? room_list.get(lead->room_at_position()) : nullptr;
    const RoomArea* target =
        lead_room ? room_area_list.get(lead->area_at_position(lead_room->number)) : nullptr;
    if (!target) {
        activity_report(g, 0);
        return;
    }
    // Members claim nothing; standing in the leader's area is enough. Area numbers are keys into
    // the one room_area_list, so equal numbers mean the same area.
    if (g.area_at_position(room->number) == target->number) {
        activity_report(g, 1);
        return;
    }
    if (a.tries >= max_walks) {
        activity_report(g, 0);
        return;
    }
    area_stay_walk_into(g, *target);
    ++a.tries;
}

// The level of service the area calls for, and the opinion when the firm
// offers none from it up.
void ask_service_level(UnitGuest& g, const Room& room, const LayoutArea& la)
{
    const int32_t level = area_service_level(la);
    if (level == 0)
        return;
    const Firm* f = firm_list.get(g.firm);
    // An open service of a higher level also satisfies the guest: for level 9, an open service 10
    // ends the search without an opinion. Without a firm no service is found, and the opinion is
    // given.
    for (int32_t n = level; n <= highest_level; ++n)
        if (const Service* s = f ? f->get_service(n) : nullptr; s && s->is_open())
            return;
    g.add_opinion15(level, la.number, room.layout);
}

void start_work_step(UnitGuest& g)
{
    g.action.start_minute = area_stay_now_minute();
    Room* room = room_list.get(g.room_at_position());
    if (room)
        if (const LayoutArea* la = area_stay_layout_area(area_stay_area(g, *room)))
            ask_service_level(g, *room, *la);
    // The row is read only if the table reaches this activity. Without a row the last argument
    // below is 0, and without a room the target is 0.
    const TaskRow* row =
        ACT_USE_SWITCHED_DEVICE <= task_res.count ? task_res.row(ACT_USE_SWITCHED_DEVICE) : nullptr;
    start_sub_activity(g, ACT_USE_SWITCHED_DEVICE, room ? room->number : 0,
                       row ? random_between_row_bounds(*row) : 0);
}

// Steps 6 to 8: now and then a side item of the area, or its opinion.
void side_step(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    const RoomArea* area = room ? area_stay_area(g, *room) : nullptr;
    if (!area) {
        activity_report(g, 1);
        return;
    }
    // A single draw decides the step. The added 1 makes the limits 40 and 20 below read as
    // percentages.
    const int32_t r = misc.random(100) + 1;
    switch (g.action.step) {
    case 6:
        // The plant is only looked for, not used: the guest has an opinion if it is missing and
        // does nothing if it is there.
        if (r <= 40 && !item_array.get(room->find_item_for_activity(area->number, plant_type)))
            g.opinion_item_type(plant_type, area->layout_area, room->layout);
        break;
    case 7:
        if (r <= 20) {
            const int32_t item = room->find_item_for_activity(area->number, side_type);
            if (item_array.get(item))
                g.go_use_item(item, 1, 0);
            else
                g.opinion_item_type(side_type, area->layout_area, room->layout);
        }
        break;
    default:
        if (r <= 20) {
            const int32_t item =
                room->choose_item_of_class_for_area(area->number, side_class, 0, nullptr, 0);
            if (item_array.get(item))
                g.go_use_item(item, 1, 0);
            else
                g.opinion_item_class(side_class, area->layout_area, room->layout);
        }
        break;
    }
    // Reports 1 whether an item was used, missing or not wanted, since side items must not end the
    // stay.
    activity_report(g, 1);
}

void pay_step(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    if (room) {
        const RoomArea* area = area_stay_area(g, *room);
        const Layout* l = room->layout_of();
        // The area under the guest decides first, and the layout's kind only stands in when there
        // is no area. A guest in an area of kind 30 pays nothing here, even if the layout is of
        // kind 31.
        const int32_t kind = area ? area->kind : l ? l->kind : 0;
        if (kind == work_kind)
            area_stay_pay(g, *room, work_kind);
    }
    activity_report(g, 1);
}

} // namespace

// Runs the part that belongs to the current step and leaves the choice of the next one to the
// finish routine. Step 10, reached after payment or after an early failure, falls to the default
// branch.
void activity_hourly_area_stay_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
    case 2:
        room_visit_reach(g);
        return;
    case 3:
        enter_room_step(g);
        return;
    case 4:
        claim_area_step(g);
        return;
    case 5:
        start_work_step(g);
        return;
    case 6:
    case 7:
    case 8:
        side_step(g);
        return;
    case 9:
        pay_step(g);
        return;
    default:
        room_visit_leave(g);
        return;
    }
}

int32_t activity_hourly_area_stay_finish(UnitGuest& g, int32_t result)
{
    const int32_t step = g.action.step;
    // A failure on the way in skips work and payment: step 2 with result 0 goes to 10, while step
    // 4 with result 1 goes to 5.
    if (step <= 4)
        return pastime_next(g, result == 0 ? 10 : step + 1);
    // Step 9 leads to 10 here, so the normal course and the failures leave through the same step.
    if (step <= 9)
        return pastime_next(g, step + 1);
    return room_visit_end(g, result);
}
