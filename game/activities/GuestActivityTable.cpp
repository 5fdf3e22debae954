/*
 * Binds each activity number to the routines that carry it out and hands the matching entry to
 * callers. The rows live in one constant array in an unnamed namespace, so outside code reaches
 * them only through guest_activity_entry. A compile-time check ties each row's position to its own
 * number, which lets the lookup index directly instead of searching. The translation from number
 * to activity code does not use the array: it asks action_for_activity. Nothing here changes at
 * run time, so the calls need no set-up and no order.
 */
#include "activities/GuestActivityTable.h"

#include "tables/TaskRes.h"
#include "units/UnitGuest.h"

namespace {

// clang-format off
constexpr GuestActivityEntry table[activity_numbers] = {
    {ACT_USE_LIFT, activity_use_lift_process, activity_use_lift_finish, nullptr},
    {ACT_USE_STAIRS, activity_use_stairs_process, activity_use_stairs_finish, nullptr},
    {ACT_GO_TO_ROOM, activity_go_to_room_process, activity_go_to_room_finish, nullptr},
    {ACT_GO_TO_FIRM, activity_go_to_firm_process, activity_go_to_firm_finish, nullptr},
    {ACT_CHANGE_CLOTHES, activity_change_clothes_process, activity_change_clothes_finish, nullptr},
    {ACT_ARRIVE_AT_DUZAV, activity_arrive_at_duzav_process, activity_arrive_at_duzav_finish, nullptr},
    {ACT_CHECK_OUT, activity_check_out_process, activity_check_out_finish, nullptr},
    {ACT_CHECK_IN, activity_check_in_process, activity_check_in_finish, nullptr},
    {9, nullptr, nullptr, nullptr},
    {ACT_SHORT_STAY, activity_short_stay_process, activity_short_stay_finish, nullptr},
    {ACT_EQUIPMENT_USE, activity_equipment_use_process, activity_equipment_use_finish, nullptr},
    {ACT_RESTAURANT_MEAL, activity_restaurant_meal_process, activity_restaurant_meal_finish, nullptr},
    {ACT_BAR_VISIT, activity_bar_visit_process, activity_bar_visit_finish, nullptr},
    {ACT_ROOM7_STAY, activity_room7_stay_process, activity_room7_stay_finish, nullptr},
    {ACT_ROOM10_STAY, activity_room10_stay_process, activity_room10_stay_finish, nullptr},
    {ACT_OWN_ROOM_STAY, activity_own_room_stay_process, activity_own_room_stay_finish, nullptr},
    {ACT_AREA15_CLOTHES_ROUTINE, activity_area15_clothes_routine_process, activity_area15_clothes_routine_finish, nullptr},
    {ACT_GO_TO_BED, activity_go_to_bed_process, activity_go_to_bed_finish, nullptr},
    {ACT_OWN_AREA15_VISIT, activity_own_area15_visit_process, activity_own_area15_visit_finish, nullptr},
    {ACT_WATCH_TV, activity_watch_tv_process, activity_watch_tv_finish, nullptr},
    {ACT_PHONE_CALL, activity_phone_call_process, activity_phone_call_finish, nullptr},
    {ACT_USE_ROOM_FIXTURE, activity_use_room_fixture_process, activity_use_room_fixture_finish, nullptr},
    {ACT_READ_BOOK, activity_read_book_process, activity_read_book_finish, nullptr},
    {ACT_EAT_SNACK, activity_eat_snack_process, activity_eat_snack_finish, nullptr},
    {ACT_DRINK, activity_drink_process, activity_drink_finish, nullptr},
    {ACT_SIT_AT_SET_A, activity_sit_at_set_a_process, activity_three_step_finish, nullptr},
    {ACT_TALK, activity_talk_process, activity_three_step_finish, nullptr},
    {ACT_HUG, activity_hug_process, activity_three_step_finish, nullptr},
    {ACT_TAKE_REST, activity_take_rest_process, activity_three_step_finish, nullptr},
    {ACT_SIT_AT_SET_B, activity_sit_at_set_b_process, activity_three_step_finish, nullptr},
    {ACT_USE_PDA, activity_use_pda_process, activity_use_pda_finish, nullptr},
    {ACT_USE_SWITCHED_DEVICE, activity_use_switched_device_process, activity_use_switched_device_finish, nullptr},
    {ACT_SIT_AT_SET_C, activity_sit_at_set_c_process, activity_three_step_finish, nullptr},
    {ACT_USE_ROOM_ITEM_A, activity_use_room_item_a_process, activity_two_step_finish, nullptr},
    {ACT_AREA_ITEM_POS5, activity_area_item_pos5_process, activity_two_step_finish, nullptr},
    {ACT_AREA_ITEM_POS4, activity_area_item_pos4_process, activity_two_step_finish, nullptr},
    {ACT_USE_ROOM_ITEM_B, activity_use_room_item_b_process, activity_two_step_finish, nullptr},
    {ACT_NO_OP, activity_no_op_process, activity_two_step_finish, nullptr},
    {ACT_AREA_ITEM_POS1, activity_area_item_pos1_process, activity_two_step_finish, nullptr},
    {ACT_ROOM_PASTIME_CHOICE, activity_room_pastime_choice_process, activity_room_pastime_choice_finish, nullptr},
    {ACT_SWIM_IN_ROOM, activity_swim_in_room_process, activity_swim_in_room_finish, nullptr},
    {ACT_SWIM_AT_FLOOR_POOL, activity_swim_at_floor_pool_process, activity_swim_at_floor_pool_finish, nullptr},
    {ACT_SWIM, activity_swim_process, activity_swim_finish, nullptr},
    {ACT_VISIT_ROOM_FACILITY, activity_visit_room_facility_process, activity_visit_room_facility_finish, nullptr},
    {ACT_VISIT_FLOOR_FACILITY, activity_visit_floor_facility_process, activity_visit_floor_facility_finish, nullptr},
    {ACT_FACILITY_STAY, activity_facility_stay_process, activity_facility_stay_finish, nullptr},
    {ACT_FACILITY_USE_22, activity_facility_use_process, activity_facility_use_finish, nullptr},
    {ACT_FACILITY_USE_23, activity_facility_use_process, activity_facility_use_finish, nullptr},
    {ACT_FACILITY_CIRCUIT_24, activity_facility_use_process, activity_facility_circuit_finish, nullptr},
    {ACT_FACILITY_ALTERNATE_25, activity_facility_use_process, activity_facility_alternate_finish, nullptr},
    {ACT_FACILITY_USE_26, activity_facility_use_process, activity_facility_use_finish, nullptr},
    {ACT_FACILITY_USE_27, activity_facility_use_process, activity_facility_use_finish, nullptr},
    {ACT_FACILITY_USE_28, activity_facility_use_process, activity_facility_use_finish, nullptr},
    {ACT_FACILITY_USE_29, activity_facility_use_process, activity_facility_use_finish, nullptr},
    {ACT_FACILITY_SEX_AREA, activity_facility_sex_area_process, activity_facility_sex_area_finish, nullptr},
    {ACT_SERVICE_ROOM_99, activity_service_room_process, activity_service_room_finish, nullptr},
    {ACT_SERVICE_ROOM_100, activity_service_room_process, activity_service_room_finish, nullptr},
    {ACT_SERVICE_ROOM_101, activity_service_room_process, activity_service_room_finish, nullptr},
    {ACT_SERVICE_ROOM_102, activity_service_room_process, activity_service_room_finish, nullptr},
    {ACT_QUEUE_AT_FLOOR_ITEM, activity_queue_at_floor_item_process, activity_queue_at_floor_item_finish, nullptr},
    {ACT_USE_FLOOR_ITEM, activity_use_floor_item_process, activity_use_floor_item_finish, nullptr},
    {ACT_STROLL, activity_stroll_process, activity_stroll_finish, activity_stroll_hook},
    {ACT_GENDER_AREA_VISIT, activity_gender_area_visit_process, activity_gender_area_visit_finish, nullptr},
    {ACT_FORM_WALKING_GROUP, activity_form_walking_group_process, activity_form_walking_group_finish, nullptr},
    {ACT_ROOM8_VISIT, activity_room8_visit_process, activity_room8_visit_finish, nullptr},
    {ACT_PLAY_POOL, activity_play_pool_process, activity_play_pool_finish, nullptr},
    {ACT_PLAY_SNOOKER, activity_play_snooker_process, activity_play_snooker_finish, nullptr},
    {ACT_PLAY_TYPE35_ITEM, activity_play_type35_item_process, activity_play_type35_item_finish, nullptr},
    {ACT_READ_SHELF_BOOK, activity_read_shelf_book_process, activity_read_shelf_book_finish, nullptr},
    {ACT_MEETING, activity_meeting_process, activity_meeting_finish, nullptr},
    {ACT_HOURLY_AREA_STAY, activity_hourly_area_stay_process, activity_hourly_area_stay_finish, nullptr},
    {ACT_MEETING_USE_ITEM, activity_meeting_use_item_process, activity_meeting_use_item_finish, nullptr},
    {ACT_MEETING_ADDRESS, activity_meeting_address_process, activity_meeting_address_finish, nullptr},
    {ACT_LOUNGE_STAY, activity_lounge_stay_process, activity_lounge_stay_finish, nullptr},
    {ACT_LOUNGE_READ, activity_lounge_read_process, activity_lounge_read_finish, nullptr},
    {ACT_LOUNGE_WATCH_TV, activity_lounge_watch_tv_process, activity_lounge_watch_tv_finish, nullptr},
    {ACT_DINE, activity_dine_process, activity_dine_finish, nullptr},
    {ACT_WANDER, activity_wander_process, activity_wander_finish, nullptr},
    {ACT_STAY_IN_FIRM, activity_stay_in_firm_process, activity_stay_in_firm_finish, nullptr},
};
// clang-format on

constexpr bool numbered_in_order()
{
    // Position i must hold number i + 1: index 0 holds 1 and index 78 holds 79. Row 9 has no
    // routines but still carries its number, because leaving it out would move ACT_SHORT_STAY from
    // index 9 to index 8, where the loop expects 9 and finds 10.
    for (int32_t i = 0; i < activity_numbers; ++i)
        if (table[i].number != i + 1)
            return false;
    // Only the numbers are compared. A row whose number is right but whose routines belong to
    // another activity still passes, so the function columns have to be checked by eye when a row
    // is edited.
    return true;
}
// The build stops here when rows are swapped, when an ACT_ constant changes its value, or when
// activity_numbers grows without a new row. In the last case the language fills the missing rows
// with zeros, and a number of 0 never equals i + 1. Too many rows are already refused by the
// array's fixed size. A new activity therefore needs its constant, the count and its row changed
// together.
static_assert(numbered_in_order(), "entry n-1 serves activity n");

} // namespace

// Turns a number into its row in constant time. The pointer refers to static constant storage, so
// it stays valid for the whole run, must not be freed, and is the same for each call with the same
// number. Several activities share routines, so compare the number, not the function pointers, to
// tell them apart.
const GuestActivityEntry* guest_activity_entry(ActivityNumber n)
{
    // The range is tested before the subtraction below, as 0 would otherwise give index -1 and 80
    // would give index 79, one past the end. Number 9 is turned away by hand because its row
    // exists but holds null routines; callers get one null entry to test instead of null members.
    if (n < 1 || n > activity_numbers || n == 9)
        return nullptr;
    // For example, n = 71 reads index 70, the ACT_HOURLY_AREA_STAY row, and n = 79 reads the last
    // one, index 78. After the test above, process and finish of the returned row are non-null,
    // while hook is null except for ACT_STROLL.
    return &table[n - 1];
}

// Works on the bare number and is independent of the array, so a number can be passed here without
// having an entry. Number 9 shows the difference: guest_activity_entry returns null for it, while
// here it goes on to action_for_activity like other positive numbers.
ActivityCode activity_code_of(ActivityNumber n)
{
    // The sign is tested before the cast because -1 would turn into 4294967295 as an unsigned
    // value. Only the lower bound is decided here; what a number above the last activity yields is
    // up to action_for_activity.
    return n > 0 ? action_for_activity(static_cast<uint32_t>(n)) : 0;
}
