// The unit record: the 1855 bytes a saved game stores for every unit, in
// the field order below, without gaps. Offset 0 is the game object's head
// (kind, position, three angles, scale), which the object itself holds; the
// unit's own fields from offset 32 on are listed once, in
// UNIT_RECORD_FIELDS, with their offsets. From that list come UnitFields,
// the fields as a unit holds them (natural layout, a base of Unit), and
// UnitRecordFields, the packed image of the file, with its offsets asserted.
//
// A pointer slot is a 32-bit word here; the pointers themselves live beside
// the record in Unit. A saved slot is 1 where the load rebuilds something
// (a block follows, or a part record is made again) and 0 otherwise. Words
// that the unit code does not read keep their place and are saved as they
// stand; the fields of the activities and orders that have no place in the
// base table of the record take such words, one offset each (marked "kept
// for" below).
#pragma once

#include "units/UnitAction.h"
#include "units/UnitHand.h"
#include "units/UnitPath.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The game object's part of the record.
struct UnitObjectHead
{
    int32_t kind; // 8 for units
    float x, y, z;
    float angle1; // heading
    float angle2;
    float angle3;
    float scale;
};
static_assert(sizeof(UnitObjectHead) == 32, "the object head is 32 bytes");

// One attachment slot: the item shown and the item type wanted there.
struct UnitAttachment
{
    int32_t item;
    int32_t wanted_type;
};
static_assert(sizeof(UnitAttachment) == 8);

// F(type, name, offset): a field; A(type, name, count, offset): an array;
// R(type, record type, name, offset) and RA(..., count, offset): records
// that are packed in the file and natural in memory.
#define UNIT_RECORD_FIELDS(F, A, R, RA)                                                            \
    F(int32_t, unit_type, 32) /* "unit" row */                                                     \
    F(int32_t, sql_unit, 36)  /* SQL "unit" row of the same name */                                \
    F(int32_t, attachment_source, 40)                                                              \
    F(int32_t, unit_number, 44)  /* own number in the unit list */                                 \
    F(int32_t, customer, 48)     /* in its town's customer list */                                 \
    F(int32_t, staff_record, 52) /* in the staff list */                                           \
    F(int32_t, moving, 56)       /* 1 while it walks along its path */                             \
    F(int32_t, town, 60)                                                                           \
    F(int32_t, firm, 64) /* the firm whose building it is in */                                    \
    F(int32_t, floor, 68)                                                                          \
    F(int32_t, lift, 72) /* ridden or waited for */                                                \
    F(int32_t, stair, 76)                                                                          \
    F(int32_t, linked_unit, 80) /* kept for the orders: the unit it serves or calls */             \
    F(int32_t, use_target, 84)  /* item of the last walk-to or use order */                        \
    F(int16_t, door_side, 88)   /* kept for the door passage */                                    \
    F(int16_t, door_state, 90)                                                                     \
    F(int32_t, served_by, 92)                                                                      \
    A(int32_t, needs, 2, 96)    /* kept for the staff loads */                                     \
    F(int32_t, home_firm, 104)  /* employer, or a guest's hotel */                                 \
    F(int32_t, lift_level, 108) /* kept for the lift ride: the level to leave at */                \
    F(int32_t, desk_item, 112)  /* kept for the reception counters */                              \
    F(int32_t, desk_spot, 116)                                                                     \
    F(uint32_t, step_start_ms, 120) /* kept for the activities */                                  \
    F(uint32_t, poll_ms, 124)                                                                      \
    F(int32_t, door_item, 128)      /* door item it passes */                                      \
    F(int32_t, next_door_item, 132) /* second door item it is registered with */                   \
    F(int32_t, used_item, 136)                                                                     \
    A(int32_t, pool_value, 3, 140)   /* pool-tile interaction */                                   \
    A(int32_t, carried_type, 2, 152) /* "item" row shown in hands 0 and 1 */                       \
    A(uint16_t, held_item, 2, 160)   /* per hand, the item lending a pickable */                   \
    A(uint16_t, held_pickable, 2, 164)                                                             \
    A(uint16_t, held_group, 2, 168)                                                                \
    A(uint16_t, held_group_entry, 2, 172)                                                          \
    F(int32_t, extra_attachment_type, 176)                                                         \
    F(int16_t, line_reserved_place, 180) /* kept for the waiting line */                           \
    F(int16_t, line_place, 182)                                                                    \
    F(int16_t, line_head_x, 184)                                                                   \
    F(int16_t, line_head_y, 186)                                                                   \
    F(int16_t, line_moved, 188)                                                                    \
    F(uint8_t, hidden, 190)                                                                        \
    F(int32_t, target_item, 191)                                                                   \
    F(int32_t, bound_item, 195) /* its bound item's unit is this unit */                           \
    F(int32_t, target_area, 199)                                                                   \
    F(int32_t, action_word, 203)                                                                   \
    F(uint32_t, last_request_time, 207)                                                            \
    F(int32_t, served, 211)                                                                        \
    F(float, target_heading, 215)   /* kept for the movement step */                               \
    F(int32_t, idle_timer, 219)     /* idle animation loops counted */                             \
    F(uint32_t, idle_until_ms, 223) /* kept for the activities */                                  \
    F(int32_t, used_spot, 227)      /* interaction of used_item */                                 \
    F(int32_t, pending_clothes_row, 231)                                                           \
    F(uint32_t, lounge_pause_ms, 235)                                                              \
    F(uint8_t, lounge_choice, 239)                                                                 \
    A(uint8_t, spare240, 3, 240)                                                                   \
    F(int32_t, off_floor_cells, 243) /* 1 while out of the floor's unit counters */                \
    F(int32_t, cell_x, 247)                                                                        \
    F(int32_t, cell_y, 251)                                                                        \
    F(int32_t, money, 255)                                                                         \
    F(uint32_t, last_tick_time, 259)                                                               \
    F(uint32_t, order_queue_slot, 263)                                                             \
    R(UnitAction, UnitActionRecord, action, 267)                                                   \
    RA(UnitAction, UnitActionRecord, suspended_actions, 5, 296)                                    \
    F(int32_t, suspended_count, 441)                                                               \
    A(uint8_t, action_spare, 6, 445)                                                               \
    A(int32_t, finish_count, 79, 451) /* per activity number 1..79 */                              \
    A(int32_t, last_finish_day, 79, 767)                                                           \
    A(int32_t, last_finish_minute, 79, 1083)                                                       \
    F(int32_t, walking, 1399) /* 1 while it walks a path an order asked for */                     \
    F(uint8_t, keep_path_height, 1403)                                                             \
    F(int32_t, nav_region_hint, 1404) /* run time */                                               \
    F(uint32_t, nav_cell_hint, 1408)  /* run time */                                               \
    A(int32_t, walk_runtime, 5, 1412) /* run time */                                               \
    F(UnitPathRecord, path, 1432)                                                                  \
    F(int32_t, anim_mode, 1480)                                                                    \
    F(int32_t, activity_state, 1484) /* "m_type" record */                                         \
    F(int32_t, carry_pose, 1488)     /* 0..7 */                                                    \
    F(int32_t, anim_variant, 1492)                                                                 \
    F(int32_t, anim_loop_lock, 1496)                                                               \
    F(int32_t, anim_row, 1500)                                                                     \
    F(uint32_t, anim_start_time, 1504)                                                             \
    F(uint32_t, state_flags, 1508)                                                                 \
    RA(UnitHand, UnitHandRecord, hands, 3, 1512)                                                   \
    F(int32_t, partner_unit, 1614) /* the unit it is bound to */                                   \
    F(int32_t, reserved_item, 1618)                                                                \
    F(int32_t, reserved_spot, 1622)                                                                \
    A(uint8_t, group_spare, 5, 1626)                                                               \
    F(uint32_t, group_start_time, 1631)                                                            \
    F(uint16_t, group_leader, 1635)                                                                \
    A(uint16_t, group_members, 3, 1637)                                                            \
    F(int32_t, movement_mode, 1643) /* 0..5 */                                                     \
    F(uint32_t, splash_time, 1647)  /* kept for the movement step */                               \
    A(UnitAttachment, attachments, 4, 1651)                                                        \
    F(uint32_t, actor_slot, 1683)           /* run time */                                         \
    F(uint32_t, anim_group_slot, 1687)      /* run time */                                         \
    F(int32_t, model_wanted, 1691)          /* run time */                                         \
    F(uint8_t, model_progress, 1695)        /* run time */                                         \
    F(int32_t, model_busy, 1696)            /* run time */                                         \
    F(int32_t, model_job, 1700)             /* run time */                                         \
    F(int32_t, attach_job, 1704)            /* run time */                                         \
    F(int32_t, parts_job, 1708)             /* run time */                                         \
    F(uint32_t, world_slot, 1712)           /* run time */                                         \
    F(uint32_t, world_sector_slot, 1716)    /* run time */                                         \
    F(uint32_t, scene_sector_slot, 1720)    /* run time */                                         \
    A(uint32_t, sector_link_slots, 2, 1724) /* run time */                                         \
    F(int32_t, clothes_row, 1732)                                                                  \
    F(int32_t, previous_clothes_row, 1736)                                                         \
    A(uint32_t, clothes_slots, 8, 1740) /* entry 0 never set */                                    \
    F(uint8_t, guest_flag, 1772)                                                                   \
    A(int16_t, part_wanted, 3, 1773) /* run time */                                                \
    A(int16_t, part_loaded, 3, 1779) /* run time */                                                \
    A(int16_t, part_choice, 3, 1785) /* run time */                                                \
    A(uint32_t, part_texture_slots, 3, 1791)                                                       \
    F(int32_t, effect, 1803) /* run time */                                                        \
    F(int32_t, pending_sound_row, 1807)                                                            \
    F(int32_t, sound_id, 1811)                                                                     \
    F(int32_t, sound_channel, 1815)                                                                \
    F(int32_t, look_target, 1819)                                                                  \
    F(uint8_t, look_active, 1823)                                                                  \
    F(uint8_t, look_target_kind, 1824)                                                             \
    F(uint8_t, look_release, 1825)                                                                 \
    F(uint8_t, look_release2, 1826)                                                                \
    A(float, look_point, 3, 1827)                                                                  \
    F(float, head_turn_rate, 1839)                                                                 \
    A(float, head_angles, 3, 1843)

struct UnitFields
{
#define UNIT_FIELD(type, name, at) type name{};
#define UNIT_ARRAY(type, name, count, at) type name[count]{};
#define UNIT_RECORD(type, record, name, at) type name{};
#define UNIT_RECORDS(type, record, name, count, at) type name[count]{};
    UNIT_RECORD_FIELDS(UNIT_FIELD, UNIT_ARRAY, UNIT_RECORD, UNIT_RECORDS)
#undef UNIT_RECORDS
#undef UNIT_RECORD
#undef UNIT_ARRAY
#undef UNIT_FIELD
};

#pragma pack(push, 1)
struct UnitRecordFields
{
#define UNIT_FIELD(type, name, at) type name;
#define UNIT_ARRAY(type, name, count, at) type name[count];
#define UNIT_RECORD(type, record, name, at) record name;
#define UNIT_RECORDS(type, record, name, count, at) record name[count];
    UNIT_RECORD_FIELDS(UNIT_FIELD, UNIT_ARRAY, UNIT_RECORD, UNIT_RECORDS)
#undef UNIT_RECORDS
#undef UNIT_RECORD
#undef UNIT_ARRAY
#undef UNIT_FIELD
};

struct UnitRecord
{
    static constexpr int32_t size = 1855;

    UnitObjectHead head;
    UnitRecordFields fields;
};
#pragma pack(pop)

static_assert(sizeof(UnitRecordFields) == 1855 - 32, "unit fields are 1823 bytes");
static_assert(sizeof(UnitRecord) == UnitRecord::size, "unit records are 1855 bytes");

// Every field at its offset in the record.
#define UNIT_AT(name, at)                                                                          \
    static_assert(offsetof(UnitRecordFields, name) + sizeof(UnitObjectHead) == at, #name);
#define UNIT_AT_ARRAY(type, name, count, at) UNIT_AT(name, at)
#define UNIT_AT_FIELD(type, name, at) UNIT_AT(name, at)
#define UNIT_AT_RECORD(type, record, name, at) UNIT_AT(name, at)
#define UNIT_AT_RECORDS(type, record, name, count, at) UNIT_AT(name, at)
UNIT_RECORD_FIELDS(UNIT_AT_FIELD, UNIT_AT_ARRAY, UNIT_AT_RECORD, UNIT_AT_RECORDS)
#undef UNIT_AT_RECORDS
#undef UNIT_AT_RECORD
#undef UNIT_AT_FIELD
#undef UNIT_AT_ARRAY
#undef UNIT_AT
static_assert(offsetof(UnitRecordFields, action) + 32 + offsetof(UnitActionRecord, target) == 271);
static_assert(offsetof(UnitRecordFields, action) + 32 + offsetof(UnitActionRecord, tries) == 279);

// The fields into the file's image and back: one copy, either way. A record
// field goes through to_record or from_record, whichever fits its two sides.
template <class From, class To> void unit_copy_record(const From& from, To& to)
{
    if constexpr (requires { to_record(from, to); })
        to_record(from, to);
    else
        from_record(from, to);
}

template <class From, class To> void unit_copy_fields(const From& from, To& to)
{
#define UNIT_COPY_F(type, name, at) to.name = from.name;
#define UNIT_COPY_A(type, name, count, at) std::memcpy(to.name, from.name, sizeof to.name);
#define UNIT_COPY_R(type, record, name, at) unit_copy_record(from.name, to.name);
#define UNIT_COPY_RA(type, record, name, count, at)                                                \
    for (int i = 0; i < count; ++i)                                                                \
        unit_copy_record(from.name[i], to.name[i]);
    UNIT_RECORD_FIELDS(UNIT_COPY_F, UNIT_COPY_A, UNIT_COPY_R, UNIT_COPY_RA)
#undef UNIT_COPY_RA
#undef UNIT_COPY_R
#undef UNIT_COPY_A
#undef UNIT_COPY_F
}

inline void fields_to_record(const UnitFields& f, UnitRecordFields& r)
{
    unit_copy_fields(f, r);
}

inline void fields_from_record(const UnitRecordFields& r, UnitFields& f)
{
    unit_copy_fields(r, f);
}
