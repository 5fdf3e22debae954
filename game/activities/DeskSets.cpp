// Desk sets and quick uses in the guest room: sitting at an item of a
// furniture set and using it (26, 30, 33), a switched device used in
// periods and switched off at the end (32), an item used for the planned
// minutes (34, 37), a kind-15 area's type-148 item at one position (35,
// 36, 39) and nothing at all (38); with the two finishes they share.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/UnitGuest.h"
#include "units/UnitHand.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t set_group = 3;
// The count is raised before it is compared, so from zero the first three failed seat searches
// return without a report and the fourth reports 0.
constexpr int32_t max_seat_tries = 3;
constexpr int32_t device_type = 55;
constexpr int32_t kind15 = 15;
constexpr int32_t area_item_type = 148;

// The member of type t of the set whose seat the guest holds; 0 when
// seated at none or the member is taken.
int32_t held_set_member(UnitGuest& g, int32_t type)
{
    if (!g.hand2_busy())
        return 0;
    Item* held = item_array.get(UnitHand::item_of(g, 2));
    return held ? held->set_first_free_of_type(type, set_group) : 0;
}

// Step 1 of the set activities: a seat at a set that has a free item of
// the type, searched in the room or, for the device, the guest's area.
void take_set_seat(UnitGuest& g, int32_t type, bool report_after_use)
{
    UnitAction& a = g.action;
    g.set_used_item(0);
    // A guest who still holds a seat from an earlier pass skips the search, as long as that seat's
    // set has a free item of the type.
    if (held_set_member(g, type)) {
        activity_report(g, 1);
        return;
    }
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    int32_t item = 0;
    int32_t layout_area = 0;
    // Only the device type looks at the guest's area. For other types, or when no area is found,
    // the pointer stays null, layout_area stays 0 and the whole room is searched.
    const RoomArea* area = type == device_type ? pastime_area(g, *room) : nullptr;
    if (area) {
        layout_area = area->layout_area;
        // The guest's own area is tried first, by its number. If it has nothing, any area of the
        // same kind may supply the device.
        item = room->find_item_for_activity(area->number, type);
        if (!item)
            item = room->choose_item_of_type_in_area(area->kind, type);
    } else {
        item = room->find_item_for_unit(type, 1);
    }
    Item* it = item_array.get(item);
    if (!it) {
        g.opinion_item_type(type, layout_area, room->layout);
        activity_report(g, 0);
        return;
    }
    // The guest takes a seat of the found item's set, not the item itself. Step 2 gets back to the
    // item through the held seat, so nothing else has to be stored between the steps.
    const int32_t seat = it->set_first_free_class11();
    if (!seat) {
        if (++a.tries > max_seat_tries) {
            if (type == device_type)
                g.opinion_item_type(type, layout_area, room->layout);
            activity_report(g, 0);
        }
        return;
    }
    g.use_room_item(seat, room->number, 0);
    // Without this flag a successful search makes no report here. If step 1 is processed again
    // with the seat held, the check at the top reports 1.
    if (report_after_use)
        activity_report(g, 1);
}

void use_set_item(UnitGuest& g, int32_t type, int32_t position)
{
    // The lookup is repeated because the item may have been taken since step 1, in which case the
    // step fails instead of sending the guest to an occupied item.
    const int32_t t = held_set_member(g, type);
    if (!t) {
        activity_report(g, 0);
        return;
    }
    g.go_use_item(t, position, activity_use_ms(misc.random_range(5, 10)));
    activity_report(g, 1);
}

void sit_at_set(UnitGuest& g, int32_t type, int32_t position, bool report_after_use)
{
    switch (g.action.step) {
    case 1:
        take_set_seat(g, type, report_after_use);
        return;
    case 2:
        use_set_item(g, type, position);
        return;
    default:
        activity_report(g, 1);
    }
}

ItemClass15* device(int32_t item)
{
    Item* it = item_array.get(item);
    return it && it->type_id() == device_type ? dynamic_cast<ItemClass15*>(it) : nullptr;
}

// Runs repeatedly during step 2. The first call switches the device on, later calls start a new
// period of use whenever the wait is over, and the call that finds the planned time used up
// switches it off and reports. Losing the set member ends the step with 0.
void device_period(UnitGuest& g)
{
    UnitAction& a = g.action;
    const int32_t t = held_set_member(g, device_type);
    if (!t) {
        activity_report(g, 0);
        return;
    }
    const uint32_t now = game_sys.total_game_time;
    // Zero means the use has not begun, so the device is switched on once and not at each period.
    // The finish method reads the same field to tell whether there is anything to switch off.
    if (a.start_ms == 0) {
        a.start_ms = unit_time_stamp(now);
        if (ItemClass15* d = device(t))
            d->switch_on();
    }
    // Tested before the next period is started, so no new use begins once the planned time is
    // over.
    if (activity_deadline_reached(a.start_ms + static_cast<uint32_t>(activity_use_ms(a.value)))) {
        if (ItemClass15* d = device(t))
            d->switch_off();
        activity_report(g, 1);
        return;
    }
    // The unsigned difference read as signed stays right when the clock wraps: now 0x10 against a
    // wait until 0xFFFFFFF0 gives 32, which counts as past.
    if (static_cast<int32_t>(now - a.wait_until_ms) > 0) {
        const int32_t d = misc.random_range(5, 10);
        g.use_room_item(t, g.room_at_position(), activity_use_ms(d));
        // The wait is at least as long as the drawn use, plus a random extra. A draw of 7 with an
        // extra of 3 uses the device for 7 and allows the next period after 10 minutes.
        a.wait_until_ms = now + activity_minutes_ms(d + misc.random(5));
    }
}

void area_item(UnitGuest& g, int32_t position, bool hold_area)
{
    // Step 1 does all the work. The later step only gives up the target area, if this variant had
    // set one, and reports success.
    if (g.action.step != 1) {
        if (hold_area)
            g.set_target_area(0);
        activity_report(g, 1);
        return;
    }
    g.set_used_item(0);
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    RoomArea* area = pastime_area(g, *room);
    // The area the guest is in is kept only if it is of the right kind and accepts the guest.
    // Otherwise the room picks another, and the step fails only when that also gives none.
    if (!area || area->kind != kind15 || !area->can_accept_user(g.unit_number))
        area = room->choose_area_for_unit(kind15, g.unit_number);
    if (!area) {
        activity_report(g, 0);
        return;
    }
    if (hold_area)
        g.set_target_area(area->number);
    // A missing item leaves an opinion but does not fail the step; 1 is reported either way.
    if (const int32_t item = room->find_item_for_activity(area->number, area_item_type))
        g.go_use_item(item, position, activity_use_ms(misc.random_range(5, 10)));
    else
        g.opinion_item_type(area_item_type, area->layout_area, room->layout);
    activity_report(g, 1);
}

void room_item_for_value(UnitGuest& g, int32_t type)
{
    if (g.action.step != 1) {
        activity_report(g, 1);
        return;
    }
    g.used_spot = 0;
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    // The planned minutes in the action's value set the length of use. This path makes no report
    // of its own, unlike the two exits above.
    g.use_item_for_unit_in_room(room->number, type, activity_use_ms(g.action.value));
}

} // namespace

int32_t activity_three_step_finish(UnitGuest& g, int32_t result)
{
    if (pastime_outside_own_room(g))
        return g.finish_action(0);
    switch (g.action.step) {
    case 1:
        // A failed search skips the use and goes straight to step 3. As sit_at_set reports 1
        // there, the activity then still ends with 1; only being outside the own room forces 0.
        return pastime_next(g, result == 0 ? 3 : 2);
    case 2:
        return pastime_next(g, 3);
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
}

int32_t activity_two_step_finish(UnitGuest& g, int32_t result)
{
    if (pastime_outside_own_room(g))
        return g.finish_action(0);
    // The result of step 1 is dropped here, so the value the activity ends with is the one
    // reported in step 2.
    if (g.action.step == 1)
        return pastime_next(g, 2);
    return g.finish_action(static_cast<int8_t>(result));
}

void activity_sit_at_set_a_process(UnitGuest& g)
{
    // The position matters only in step 2, so the random choice between 1 and 2 is made only then,
    // and only for female guests.
    const bool two = g.action.step == 2 && g.gender() == 'F';
    sit_at_set(g, 167, two ? misc.random_range(1, 2) : 1, true);
}

void activity_sit_at_set_b_process(UnitGuest& g)
{
    sit_at_set(g, 168, 1, false);
}

void activity_sit_at_set_c_process(UnitGuest& g)
{
    sit_at_set(g, 168, 2, false);
}

void activity_use_switched_device_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        take_set_seat(g, device_type, false);
        return;
    case 2:
        device_period(g);
        return;
    default:
        activity_report(g, 1);
    }
}

int32_t activity_use_switched_device_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    const bool ends = pastime_outside_own_room(g) || a.step >= 3;
    // A device switched on is switched off whenever the use ends early,
    // unless somebody else still uses it.
    if (ends && a.start_ms != 0) {
        // The lookup gives null unless the use target is a type-55 item of the right class, so a
        // guest who has moved on to something else switches nothing off. After a normal end the
        // state test skips a device that is already off.
        ItemClass15* d = device(g.use_target);
        if (d && d->state != 0 && !d->is_in_use())
            d->switch_off();
    }
    return activity_three_step_finish(g, result);
}

void activity_use_room_item_a_process(UnitGuest& g)
{
    room_item_for_value(g, 92);
}

void activity_use_room_item_b_process(UnitGuest& g)
{
    room_item_for_value(g, 154);
}

void activity_area_item_pos5_process(UnitGuest& g)
{
    area_item(g, 5, false);
}

void activity_area_item_pos4_process(UnitGuest& g)
{
    area_item(g, 4, true);
}

void activity_area_item_pos1_process(UnitGuest& g)
{
    area_item(g, 1, true);
}

void activity_no_op_process(UnitGuest& g)
{
    activity_report(g, g.action.step == 1 ? 0 : 1);
}
