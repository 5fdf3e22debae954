// The routines of the 79 activity numbers: entry n-1 serves activity n
// with its process routine (the script's per-tick body), its finish routine
// (the script's transitions) and, for one activity, a hook that runs every
// tick before the process routine. Entry 9 is empty.
#pragma once

#include "activities/ActivityTypes.h"

#include <cstdint>

// A forward declaration is enough because the routines take the guest by reference. Code that
// reads the guest's members, such as a script body, has to include units/UnitGuest.h itself.
class UnitGuest;

// One row of the activity table, a plain aggregate filled in by position. The order of the members
// is therefore part of the contract: the rows list number, process, finish and hook without naming
// them, so moving or inserting a member means changing the rows too. The pointers refer to free
// functions and own nothing; state that must last between ticks belongs in the guest, for instance
// in its action.
struct GuestActivityEntry
{
    // Repeats the row's position plus one. The lookup never reads it; it is there so that the
    // order of the rows can be proved when the program is built.
    ActivityNumber number;
    // Returns nothing, so a script passes on its outcome by other means, such as activity_report
    // with 1 or 0. It may also return without a report, which leaves the step open for a later
    // tick. Null only in entry 9.
    void (*process)(UnitGuest&);
    // Takes the guest and the result of the step that ended. The script reads g.action.step to see
    // which step that was, so one function covers the transitions of all its steps. What a result
    // means is up to the script: one step may branch on 0 while another ignores it. Null only in
    // entry 9.
    int32_t (*finish)(UnitGuest&, int32_t);
    // Null is the normal case here, also in entries with both other routines, so it has to be
    // tested before the call. Only ACT_STROLL sets it.
    void (*hook)(UnitGuest&);
};

// The entry of activity n; none outside 1..79 and for the empty entry 9.
const GuestActivityEntry* guest_activity_entry(ActivityNumber n);

// The activity code an activity number carries out; 0 for the others.
ActivityCode activity_code_of(ActivityNumber n);

// ---- the scripts
void activity_use_lift_process(UnitGuest& g);
int32_t activity_use_lift_finish(UnitGuest& g, int32_t result);
void activity_use_stairs_process(UnitGuest& g);
int32_t activity_use_stairs_finish(UnitGuest& g, int32_t result);
void activity_go_to_room_process(UnitGuest& g);
int32_t activity_go_to_room_finish(UnitGuest& g, int32_t result);
void activity_go_to_firm_process(UnitGuest& g);
int32_t activity_go_to_firm_finish(UnitGuest& g, int32_t result);
void activity_arrive_at_duzav_process(UnitGuest& g);
int32_t activity_arrive_at_duzav_finish(UnitGuest& g, int32_t result);
void activity_check_out_process(UnitGuest& g);
int32_t activity_check_out_finish(UnitGuest& g, int32_t result);
void activity_check_in_process(UnitGuest& g);
int32_t activity_check_in_finish(UnitGuest& g, int32_t result);
void activity_own_room_stay_process(UnitGuest& g);
int32_t activity_own_room_stay_finish(UnitGuest& g, int32_t result);
void activity_go_to_bed_process(UnitGuest& g);
int32_t activity_go_to_bed_finish(UnitGuest& g, int32_t result);
void activity_wander_process(UnitGuest& g);
int32_t activity_wander_finish(UnitGuest& g, int32_t result);
void activity_stay_in_firm_process(UnitGuest& g);
int32_t activity_stay_in_firm_finish(UnitGuest& g, int32_t result);
void activity_change_clothes_process(UnitGuest& g);
int32_t activity_change_clothes_finish(UnitGuest& g, int32_t result);
void activity_short_stay_process(UnitGuest& g);
int32_t activity_short_stay_finish(UnitGuest& g, int32_t result);
void activity_form_walking_group_process(UnitGuest& g);
int32_t activity_form_walking_group_finish(UnitGuest& g, int32_t result);

// ---- the pastimes of the guest room and of other rooms
int32_t activity_three_step_finish(UnitGuest& g, int32_t result);
// Shared by the six activities 34 to 39, which have a process routine each and no finish routine
// of their own. A change here alters all six, so a transition meant for one of them needs a
// separate function and a new pointer in that row.
int32_t activity_two_step_finish(UnitGuest& g, int32_t result);
void activity_equipment_use_process(UnitGuest& g);
int32_t activity_equipment_use_finish(UnitGuest& g, int32_t result);
void activity_area15_clothes_routine_process(UnitGuest& g);
int32_t activity_area15_clothes_routine_finish(UnitGuest& g, int32_t result);
void activity_own_area15_visit_process(UnitGuest& g);
int32_t activity_own_area15_visit_finish(UnitGuest& g, int32_t result);
void activity_watch_tv_process(UnitGuest& g);
int32_t activity_watch_tv_finish(UnitGuest& g, int32_t result);
void activity_phone_call_process(UnitGuest& g);
int32_t activity_phone_call_finish(UnitGuest& g, int32_t result);
void activity_use_room_fixture_process(UnitGuest& g);
int32_t activity_use_room_fixture_finish(UnitGuest& g, int32_t result);
void activity_read_book_process(UnitGuest& g);
int32_t activity_read_book_finish(UnitGuest& g, int32_t result);
void activity_eat_snack_process(UnitGuest& g);
int32_t activity_eat_snack_finish(UnitGuest& g, int32_t result);
void activity_drink_process(UnitGuest& g);
int32_t activity_drink_finish(UnitGuest& g, int32_t result);
// Has no finish routine beside it because its row uses activity_three_step_finish. The same holds
// for talk, hug, take rest and the sets B and C: six activities, numbers 26 to 30 and 33, which
// differ in their process routine only and must keep to the steps that the shared finish expects.
void activity_sit_at_set_a_process(UnitGuest& g);
void activity_talk_process(UnitGuest& g);
void activity_hug_process(UnitGuest& g);
void activity_take_rest_process(UnitGuest& g);
void activity_sit_at_set_b_process(UnitGuest& g);
void activity_use_pda_process(UnitGuest& g);
int32_t activity_use_pda_finish(UnitGuest& g, int32_t result);
void activity_use_switched_device_process(UnitGuest& g);
// Activity 32. It also serves as a sub-activity: the hourly area stay starts it in step 5 as the
// work itself, so a change here reaches that script as well.
int32_t activity_use_switched_device_finish(UnitGuest& g, int32_t result);
void activity_sit_at_set_c_process(UnitGuest& g);
void activity_use_room_item_a_process(UnitGuest& g);
void activity_area_item_pos5_process(UnitGuest& g);
void activity_area_item_pos4_process(UnitGuest& g);
void activity_use_room_item_b_process(UnitGuest& g);
// Even an activity without an action has a routine, so its entry has no null process that a caller
// would have to treat specially.
void activity_no_op_process(UnitGuest& g);
void activity_area_item_pos1_process(UnitGuest& g);
void activity_room_pastime_choice_process(UnitGuest& g);
int32_t activity_room_pastime_choice_finish(UnitGuest& g, int32_t result);
void activity_gender_area_visit_process(UnitGuest& g);
int32_t activity_gender_area_visit_finish(UnitGuest& g, int32_t result);
void activity_play_type35_item_process(UnitGuest& g);
int32_t activity_play_type35_item_finish(UnitGuest& g, int32_t result);
void activity_read_shelf_book_process(UnitGuest& g);
int32_t activity_read_shelf_book_finish(UnitGuest& g, int32_t result);

// ---- meals, drinks, games and stays in the firm's rooms
void activity_restaurant_meal_process(UnitGuest& g);
int32_t activity_restaurant_meal_finish(UnitGuest& g, int32_t result);
void activity_bar_visit_process(UnitGuest& g);
int32_t activity_bar_visit_finish(UnitGuest& g, int32_t result);
void activity_dine_process(UnitGuest& g);
int32_t activity_dine_finish(UnitGuest& g, int32_t result);
void activity_room7_stay_process(UnitGuest& g);
int32_t activity_room7_stay_finish(UnitGuest& g, int32_t result);
void activity_room10_stay_process(UnitGuest& g);
int32_t activity_room10_stay_finish(UnitGuest& g, int32_t result);
void activity_play_pool_process(UnitGuest& g);
int32_t activity_play_pool_finish(UnitGuest& g, int32_t result);
void activity_play_snooker_process(UnitGuest& g);
int32_t activity_play_snooker_finish(UnitGuest& g, int32_t result);
void activity_room8_visit_process(UnitGuest& g);
int32_t activity_room8_visit_finish(UnitGuest& g, int32_t result);
void activity_swim_in_room_process(UnitGuest& g);
int32_t activity_swim_in_room_finish(UnitGuest& g, int32_t result);
void activity_swim_at_floor_pool_process(UnitGuest& g);
int32_t activity_swim_at_floor_pool_finish(UnitGuest& g, int32_t result);
void activity_swim_process(UnitGuest& g);
int32_t activity_swim_finish(UnitGuest& g, int32_t result);

// ---- away from the own room: facilities, service rooms, floors
void activity_visit_room_facility_process(UnitGuest& g);
int32_t activity_visit_room_facility_finish(UnitGuest& g, int32_t result);
void activity_visit_floor_facility_process(UnitGuest& g);
int32_t activity_visit_floor_facility_finish(UnitGuest& g, int32_t result);
void activity_facility_stay_process(UnitGuest& g);
int32_t activity_facility_stay_finish(UnitGuest& g, int32_t result);
void activity_facility_use_process(UnitGuest& g);
// Goes with activity_facility_use_process in six rows: 47, 48 and 51 to 54. The numbers at the end
// of the ACT_FACILITY_ names are not activity numbers; ACT_FACILITY_USE_22, for example, is
// activity 47.
int32_t activity_facility_use_finish(UnitGuest& g, int32_t result);
// Finish routine of activity 49 only. It has no process routine of its own: the shared facility
// process runs the steps, and the difference lies in the transitions.
int32_t activity_facility_circuit_finish(UnitGuest& g, int32_t result);
// Does the same for activity 50. Since eight activities run through activity_facility_use_process,
// a new step there has to be handled by this function, the circuit one and the plain one.
int32_t activity_facility_alternate_finish(UnitGuest& g, int32_t result);
void activity_facility_sex_area_process(UnitGuest& g);
int32_t activity_facility_sex_area_finish(UnitGuest& g, int32_t result);
void activity_service_room_process(UnitGuest& g);
// With its process routine it serves the four activities 56 to 59. Neither receives the activity
// number as an argument, so whatever differs between the four has to be found through the guest.
int32_t activity_service_room_finish(UnitGuest& g, int32_t result);
void activity_queue_at_floor_item_process(UnitGuest& g);
int32_t activity_queue_at_floor_item_finish(UnitGuest& g, int32_t result);
void activity_use_floor_item_process(UnitGuest& g);
int32_t activity_use_floor_item_finish(UnitGuest& g, int32_t result);
void activity_stroll_process(UnitGuest& g);
int32_t activity_stroll_finish(UnitGuest& g, int32_t result);
// The one hook in the table. It has no result to return, and it runs ahead of
// activity_stroll_process in the same tick, so the process routine sees what it changed in the
// guest.
void activity_stroll_hook(UnitGuest& g);

// ---- meetings, work and lounges in the room areas of kinds 30 to 32
void activity_meeting_process(UnitGuest& g);
int32_t activity_meeting_finish(UnitGuest& g, int32_t result);
void activity_meeting_use_item_process(UnitGuest& g);
int32_t activity_meeting_use_item_finish(UnitGuest& g, int32_t result);
void activity_meeting_address_process(UnitGuest& g);
int32_t activity_meeting_address_finish(UnitGuest& g, int32_t result);
void activity_hourly_area_stay_process(UnitGuest& g);
// Sends a failure in steps 1 to 4 to step 10, where the guest leaves, and otherwise moves one step
// on up to 10. From step 5 to 9 the result is ignored, so work, side items and payment follow each
// other whatever they report.
int32_t activity_hourly_area_stay_finish(UnitGuest& g, int32_t result);
void activity_lounge_stay_process(UnitGuest& g);
int32_t activity_lounge_stay_finish(UnitGuest& g, int32_t result);
void activity_lounge_read_process(UnitGuest& g);
int32_t activity_lounge_read_finish(UnitGuest& g, int32_t result);
void activity_lounge_watch_tv_process(UnitGuest& g);
int32_t activity_lounge_watch_tv_finish(UnitGuest& g, int32_t result);
