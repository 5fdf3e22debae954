// The two numbering spaces of a guest's day. An activity number (1..79)
// names a script and is what a unit's current action holds; an activity
// code (1..58) is a row of the "activity" table, what a staying guest
// plans its day in.
#pragma once

#include <cstdint>

using ActivityNumber = int32_t;
using ActivityCode = int32_t;

constexpr ActivityNumber activity_numbers = 79;
constexpr ActivityCode activity_codes = 58;

// The fallback code, and the night's code with its own end rule.
constexpr ActivityCode code_own_room_stay = 47;
constexpr ActivityCode code_night = 45;

enum : ActivityNumber
{
    ACT_USE_LIFT = 1,
    ACT_USE_STAIRS = 2,
    ACT_GO_TO_ROOM = 3,
    ACT_GO_TO_FIRM = 4,
    ACT_CHANGE_CLOTHES = 5,
    ACT_ARRIVE_AT_DUZAV = 6,
    ACT_CHECK_OUT = 7,
    ACT_CHECK_IN = 8,
    ACT_SHORT_STAY = 10,
    ACT_EQUIPMENT_USE = 11,
    ACT_RESTAURANT_MEAL = 12,
    ACT_BAR_VISIT = 13,
    ACT_ROOM7_STAY = 14,
    ACT_ROOM10_STAY = 15,
    ACT_OWN_ROOM_STAY = 16,
    ACT_AREA15_CLOTHES_ROUTINE = 17,
    ACT_GO_TO_BED = 18,
    ACT_OWN_AREA15_VISIT = 19,
    ACT_WATCH_TV = 20,
    ACT_PHONE_CALL = 21,
    ACT_USE_ROOM_FIXTURE = 22,
    ACT_READ_BOOK = 23,
    ACT_EAT_SNACK = 24,
    ACT_DRINK = 25,
    ACT_SIT_AT_SET_A = 26,
    ACT_TALK = 27,
    ACT_HUG = 28,
    ACT_TAKE_REST = 29,
    ACT_SIT_AT_SET_B = 30,
    ACT_USE_PDA = 31,
    ACT_USE_SWITCHED_DEVICE = 32,
    ACT_SIT_AT_SET_C = 33,
    ACT_USE_ROOM_ITEM_A = 34,
    ACT_AREA_ITEM_POS5 = 35,
    ACT_AREA_ITEM_POS4 = 36,
    ACT_USE_ROOM_ITEM_B = 37,
    ACT_NO_OP = 38,
    ACT_AREA_ITEM_POS1 = 39,
    ACT_ROOM_PASTIME_CHOICE = 40,
    ACT_SWIM_IN_ROOM = 41,
    ACT_SWIM_AT_FLOOR_POOL = 42,
    ACT_SWIM = 43,
    ACT_VISIT_ROOM_FACILITY = 44,
    ACT_VISIT_FLOOR_FACILITY = 45,
    ACT_FACILITY_STAY = 46,
    ACT_FACILITY_USE_22 = 47,
    ACT_FACILITY_USE_23 = 48,
    ACT_FACILITY_CIRCUIT_24 = 49,
    ACT_FACILITY_ALTERNATE_25 = 50,
    ACT_FACILITY_USE_26 = 51,
    ACT_FACILITY_USE_27 = 52,
    ACT_FACILITY_USE_28 = 53,
    ACT_FACILITY_USE_29 = 54,
    ACT_FACILITY_SEX_AREA = 55,
    ACT_SERVICE_ROOM_99 = 56,
    ACT_SERVICE_ROOM_100 = 57,
    ACT_SERVICE_ROOM_101 = 58,
    ACT_SERVICE_ROOM_102 = 59,
    ACT_QUEUE_AT_FLOOR_ITEM = 60,
    ACT_USE_FLOOR_ITEM = 61,
    ACT_STROLL = 62,
    ACT_GENDER_AREA_VISIT = 63,
    ACT_FORM_WALKING_GROUP = 64,
    ACT_ROOM8_VISIT = 65,
    ACT_PLAY_POOL = 66,
    ACT_PLAY_SNOOKER = 67,
    ACT_PLAY_TYPE35_ITEM = 68,
    ACT_READ_SHELF_BOOK = 69,
    ACT_MEETING = 70,
    ACT_HOURLY_AREA_STAY = 71,
    ACT_MEETING_USE_ITEM = 72,
    ACT_MEETING_ADDRESS = 73,
    ACT_LOUNGE_STAY = 74,
    ACT_LOUNGE_READ = 75,
    ACT_LOUNGE_WATCH_TV = 76,
    ACT_DINE = 77,
    ACT_WANDER = 78,
    ACT_STAY_IN_FIRM = 79,
};
