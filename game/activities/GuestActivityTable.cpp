#include "activities/GuestActivityTable.h"

#include "tables/TaskRes.h"
#include "units/UnitGuest.h"

namespace {

// The scripts still to come end at once as failed, so that a guest moves on
// to its next code instead of hanging on one it cannot carry out.
void activity_unbuilt_process(UnitGuest& g)
{
    g.activity_finish(0);
}
int32_t activity_unbuilt_finish(UnitGuest& g, int32_t result)
{
    return g.finish_action(static_cast<int8_t>(result));
}

constexpr GuestActivityEntry unbuilt(ActivityNumber n)
{
    return {n, activity_unbuilt_process, activity_unbuilt_finish, nullptr};
}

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
    unbuilt(ACT_EQUIPMENT_USE),
    unbuilt(ACT_RESTAURANT_MEAL),
    unbuilt(ACT_BAR_VISIT),
    unbuilt(ACT_ROOM7_STAY),
    unbuilt(ACT_ROOM10_STAY),
    {ACT_OWN_ROOM_STAY, activity_own_room_stay_process, activity_own_room_stay_finish, nullptr},
    unbuilt(ACT_AREA15_CLOTHES_ROUTINE),
    {ACT_GO_TO_BED, activity_go_to_bed_process, activity_go_to_bed_finish, nullptr},
    unbuilt(ACT_OWN_AREA15_VISIT),
    unbuilt(ACT_WATCH_TV),
    unbuilt(ACT_PHONE_CALL),
    unbuilt(ACT_USE_ROOM_FIXTURE),
    unbuilt(ACT_READ_BOOK),
    unbuilt(ACT_EAT_SNACK),
    unbuilt(ACT_DRINK),
    unbuilt(ACT_SIT_AT_SET_A),
    unbuilt(ACT_TALK),
    unbuilt(ACT_HUG),
    unbuilt(ACT_TAKE_REST),
    unbuilt(ACT_SIT_AT_SET_B),
    unbuilt(ACT_USE_PDA),
    unbuilt(ACT_USE_SWITCHED_DEVICE),
    unbuilt(ACT_SIT_AT_SET_C),
    unbuilt(ACT_USE_ROOM_ITEM_A),
    unbuilt(ACT_AREA_ITEM_POS5),
    unbuilt(ACT_AREA_ITEM_POS4),
    unbuilt(ACT_USE_ROOM_ITEM_B),
    unbuilt(ACT_NO_OP),
    unbuilt(ACT_AREA_ITEM_POS1),
    unbuilt(ACT_ROOM_PASTIME_CHOICE),
    unbuilt(ACT_SWIM_IN_ROOM),
    unbuilt(ACT_SWIM_AT_FLOOR_POOL),
    unbuilt(ACT_SWIM),
    unbuilt(ACT_VISIT_ROOM_FACILITY),
    unbuilt(ACT_VISIT_FLOOR_FACILITY),
    unbuilt(ACT_FACILITY_STAY),
    unbuilt(ACT_FACILITY_USE_22),
    unbuilt(ACT_FACILITY_USE_23),
    unbuilt(ACT_FACILITY_CIRCUIT_24),
    unbuilt(ACT_FACILITY_ALTERNATE_25),
    unbuilt(ACT_FACILITY_USE_26),
    unbuilt(ACT_FACILITY_USE_27),
    unbuilt(ACT_FACILITY_USE_28),
    unbuilt(ACT_FACILITY_USE_29),
    unbuilt(ACT_FACILITY_SEX_AREA),
    unbuilt(ACT_SERVICE_ROOM_99),
    unbuilt(ACT_SERVICE_ROOM_100),
    unbuilt(ACT_SERVICE_ROOM_101),
    unbuilt(ACT_SERVICE_ROOM_102),
    unbuilt(ACT_QUEUE_AT_FLOOR_ITEM),
    unbuilt(ACT_USE_FLOOR_ITEM),
    unbuilt(ACT_STROLL),
    unbuilt(ACT_GENDER_AREA_VISIT),
    {ACT_FORM_WALKING_GROUP, activity_form_walking_group_process, activity_form_walking_group_finish, nullptr},
    unbuilt(ACT_ROOM8_VISIT),
    unbuilt(ACT_PLAY_POOL),
    unbuilt(ACT_PLAY_SNOOKER),
    unbuilt(ACT_PLAY_TYPE35_ITEM),
    unbuilt(ACT_READ_SHELF_BOOK),
    unbuilt(ACT_MEETING),
    unbuilt(ACT_HOURLY_AREA_STAY),
    unbuilt(ACT_MEETING_USE_ITEM),
    unbuilt(ACT_MEETING_ADDRESS),
    unbuilt(ACT_LOUNGE_STAY),
    unbuilt(ACT_LOUNGE_READ),
    unbuilt(ACT_LOUNGE_WATCH_TV),
    unbuilt(ACT_DINE),
    {ACT_WANDER, activity_wander_process, activity_wander_finish, nullptr},
    {ACT_STAY_IN_FIRM, activity_stay_in_firm_process, activity_stay_in_firm_finish, nullptr},
};
// clang-format on

constexpr bool numbered_in_order()
{
    for (int32_t i = 0; i < activity_numbers; ++i)
        if (table[i].number != i + 1)
            return false;
    return true;
}
static_assert(numbered_in_order(), "entry n-1 serves activity n");

} // namespace

const GuestActivityEntry* guest_activity_entry(ActivityNumber n)
{
    if (n < 1 || n > activity_numbers || n == 9)
        return nullptr;
    return &table[n - 1];
}

ActivityCode activity_code_of(ActivityNumber n)
{
    return n > 0 ? action_for_activity(static_cast<uint32_t>(n)) : 0;
}
