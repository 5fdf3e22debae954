// Activities 44 and 45 bring a guest to a facility room or floor and keep
// it there with activity 46, which draws the facility's sub-activities by
// weight from task group 2 until its minutes have passed; a failed draw
// lets the guest sit or walk about instead, and at the end it changes back
// into its own outfit.
#include "activities/ActivityFrame.h"
#include "activities/AwaySteps.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "firms/Firm.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "tables/TaskRes.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t facility_group = 2;
constexpr int32_t seat_class = 43;
constexpr int32_t chair_class = 11;
constexpr int32_t seat_group = 2;
constexpr int32_t changing_area_kind = 25;
constexpr int32_t near_radius = 4;

// The target room a facility row would use, 0 when the row cannot be done
// now. Only the draw records why.
int32_t facility_row_target(UnitGuest& g, int32_t kind, bool record)
{
    if (!g.can_repeat_action(kind))
        return 0;
    const int32_t k = away_area_kind(kind, g);
    // Area kind 22 is closed to male guests.
    if (k == 22 && g.gender() == 'M')
        return 0;
    // For such a firm the search covers all its rooms. Having none of the kind ends it, but if
    // rooms exist and the random pick yields 0, the guest's present room is tried below.
    if (Firm* f = away_guest_firm(g); away_firm_class5(f)) {
        if (f->count_rooms_of_kind(k) == 0) {
            if (record)
                g.opinion_room_type_missing(k);
            return 0;
        }
        if (const int32_t room = f->random_room_of_kind(k); room != 0)
            return room;
    }
    const Room* room = pastime_room(g);
    if (!room)
        return 0;
    if (!room->choose_area_for_unit(k, g.unit_number)) {
        // The wish is recorded only when the room has no area of the kind at all. One that exists
        // but cannot take the guest now leaves no opinion.
        if (record && !room->find_area_of_kind(k))
            g.opinion_wants_room_type(k, room->layout);
        return 0;
    }
    return room->number;
}

// One weighted draw over the group; only the drawn row is tried.
bool draw_facility_use(UnitGuest& g, const TaskGroup& group)
{
    if (group.weight_sum <= 0)
        return false;
    // Each row takes its weight off the draw until it falls below zero. With weights 5, 3 and 2 a
    // draw of 6 leaves 1 after the first row and -2 after the second, so the second is drawn. If
    // skipped null rows let the loop run out, nothing is drawn.
    int32_t w = misc.random(group.weight_sum);
    const TaskRow* drawn = nullptr;
    for (int32_t i = 0; i < group.count && i < TaskRes::group_rows; ++i) {
        const TaskRow* row = task_res.row(group.rows[i]);
        if (!row)
            continue;
        w -= row->weight;
        if (w < 0) {
            drawn = row;
            break;
        }
    }
    if (!drawn)
        return false;
    const int32_t kind = drawn->head.number;
    const int32_t target = facility_row_target(g, kind, true);
    if (target == 0)
        return false;
    start_sub_activity(g, kind, target, random_between_row_bounds(*drawn));
    return true;
}

bool any_facility_use(UnitGuest& g, const TaskGroup& group)
{
    // Asks whether any row at all could be done now, which tells an unlucky draw from a facility
    // with nothing to offer. Recording is off, so these trial looks leave no opinions.
    for (int32_t i = 0; i < group.count && i < TaskRes::group_rows; ++i)
        if (const TaskRow* row = task_res.row(group.rows[i]);
            row && facility_row_target(g, row->head.number, false) != 0)
            return true;
    return false;
}

// Sits down on a seat of the room, else walks a little.
void fill_time(UnitGuest& g)
{
    Room* room = pastime_room(g);
    // Without a room, or with a seat already in hand 2, nothing is started and the step simply
    // reports 1.
    if (room && !g.hand2_busy()) {
        int32_t seat = room->choose_item_of_class(seat_class, 0);
        if (seat == 0)
            seat = room->choose_item_of_class(chair_class, 0);
        if (Item* it = item_array.get(seat)) {
            // A seat that offers no interaction is passed over without a walk; the walk is only
            // for rooms where neither seat class gives an item.
            if (const int32_t n = it->pick_interaction(seat_group); n != 0)
                g.go_use_item(seat, n, 0);
        } else {
            D3DVECTOR at{};
            // A spot close by is preferred, and any free one in the room is the fallback. If both
            // fail the guest stays put, but the try is still counted.
            if (room->random_free_position_near(at, g.position.x, g.position.y, near_radius) ||
                room->random_free_position(at, 0))
                pastime_walk_to(g, at.x, at.y);
            ++g.action.tries;
        }
    }
    activity_report(g, 1);
}

void stay_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    // Stamped only once, so the planned minutes cover the whole series of sub-activities and not
    // just the latest one.
    if (a.start_ms == 0)
        a.start_ms = unit_time_stamp(game_sys.total_game_time);
    const TaskGroup* group = task_res.group(facility_group);
    if (group && draw_facility_use(g, *group))
        return;
    // Result 2 tells the finish method to end the stay early because nothing can be done here.
    // Rows that are possible but were not drawn lead to fill_time, which reports 1 and lets the
    // stay go on.
    if (!group || !any_facility_use(g, *group)) {
        activity_report(g, 2);
        return;
    }
    fill_time(g);
}

// Out of the changing area's way, then back into its outfit.
void change_back_step(UnitGuest& g)
{
    if (Room* room = pastime_room(g)) {
        const RoomArea* here = pastime_area(g, *room);
        if (here && here->kind == changing_area_kind) {
            const int32_t changing = g.gender() == 'M' ? 20 : 21;
            D3DVECTOR at{};
            // The guest walks off only if the room has no area of the kind for its gender, 20 for
            // male and 21 otherwise, and a free position was found.
            if (!room->random_area_of_kind(changing) && room->random_free_position(at, 0))
                pastime_walk_to(g, at.x, at.y);
        }
    }
    // Outfit kind 0 means there is nothing to change into, so the step reports at once instead of
    // starting a sub-activity.
    if (const int32_t outfit = g.outfit_kind(); outfit != 0)
        start_sub_activity(g, ACT_CHANGE_CLOTHES, outfit, 0);
    else
        activity_report(g, 1);
}

// Steps 3 to 5, 39 and 40 of the two visits.
void visit_common_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 3:
        if (const Room* room = pastime_room(g)) {
            g.opinion_room_crowded(room->layout);
            g.opinion_room_light(room->layout);
        }
        activity_report(g, 1);
        return;
    case 4:
        // The visit's own value is handed on as the minutes of the stay.
        start_sub_activity(g, ACT_FACILITY_STAY, 0, a.value);
        return;
    case 5:
        activity_report(g, 1);
        return;
    case 39:
        activity_away_duration_step(g);
        return;
    default:
        activity_away_close_step(g, true, false);
        return;
    }
}

int32_t visit_common_finish(UnitGuest& g, int32_t result)
{
    // The normal way is 3, 4, 5 and 40. Step 39 joins it at 40, and the default branch closes the
    // visit from there.
    switch (g.action.step) {
    case 3:
        return pastime_next(g, result == 0 ? 5 : 4);
    case 4:
        return pastime_next(g, 5);
    case 5:
    case 39:
        return pastime_next(g, 40);
    default:
        return activity_away_close_finish(g, result);
    }
}

} // namespace

// The two visits differ only in how the guest gets there, in steps 1 and 2; everything from step 3
// on is shared.
void activity_visit_room_facility_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        activity_go_to_room_firm_step(g);
        return;
    case 2:
        activity_go_to_target_room_step(g);
        return;
    default:
        visit_common_step(g);
        return;
    }
}

int32_t activity_visit_room_facility_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return activity_away_into_firm(g, result);
    case 2:
        return activity_away_inside(g, result, 3);
    default:
        return visit_common_finish(g, result);
    }
}

void activity_visit_floor_facility_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        activity_go_to_floor_firm_or_town_step(g);
        return;
    case 2:
        activity_leave_room_step(g);
        return;
    default:
        visit_common_step(g);
        return;
    }
}

int32_t activity_visit_floor_facility_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        if (result != 1)
            return pastime_next(g, 40);
        // Success without a target room leads to the duration step 39, so the stay of step 4 is
        // left out.
        if (a.target == 0)
            return pastime_next(g, 39);
        a.text_index = 1;
        return pastime_next(g, 2);
    case 2:
        return pastime_next(g, result == 1 ? 3 : 40);
    default:
        return visit_common_finish(g, result);
    }
}

void activity_facility_stay_process(UnitGuest& g)
{
    if (g.action.step == 1)
        stay_step(g);
    else
        change_back_step(g);
}

int32_t activity_facility_stay_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    if (a.step != 1)
        return g.finish_action(1);
    // While neither condition holds, step 1 stays set and the next pass draws again. The minutes
    // are tested only here, between rounds, and step 2 then changes the guest back.
    if (result == 2 || activity_minutes_passed(a.start_ms, a.value)) {
        a.step = 2;
        // Cleared because fill_time has been counting its walks in this field during step 1.
        a.tries = 0;
    }
    return 1;
}
