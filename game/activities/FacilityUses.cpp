// Activities 47 to 55, what a guest does inside a facility: into the
// facility's firm and room, a check-in at a class-40 desk, a change of
// clothes, the uses of one kind of room area for the planned minutes and a
// charge by the hour from the start of changing. Activity 55, the area of
// the guest's sex, has a shorter frame of its own.
#include "activities/ActivityFrame.h"
#include "activities/AwaySteps.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "activities/RoomStays.h"
#include "firms/Customer.h"
#include "floors/Floor.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <vector>

namespace {

// Runs a facility visit as a numbered step machine: the process function acts on the current step
// and reports a result, and a finish function turns that result into the next step. The main path
// is firm, room or level 1, desk, clothes and room (1 to 5), use (11 to 14), charge (20), then 21
// and 40. The circuit and alternate finish functions replace the transitions among the use steps
// and pass the rest to the common one. start_minute, set when changing begins, is what both the
// charge and the circuit measure time from.
constexpr int32_t desk_class = 40;
constexpr int32_t locker_class = 17;
constexpr int32_t max_desks = 10;
// The count is raised before it is compared, so ten passes of the clothes step can act and the
// eleventh reports failure.
constexpr int32_t max_change_tries = 10;
constexpr int32_t day_minutes = 1440;
constexpr int32_t base_need = 5;

// The number is handed to the change-clothes sub-activity. Kind 23 falls under the default 3, the
// same value step 3 compares with clothes_row to let a guest pass without a desk.
int32_t clothes_of(ActivityNumber n)
{
    switch (n) {
    case ACT_FACILITY_ALTERNATE_25:
    case ACT_FACILITY_USE_26:
    case ACT_FACILITY_USE_27:
        return 4;
    default:
        return 3;
    }
}

int32_t minutes_since_start(const UnitGuest& g)
{
    const int32_t now = static_cast<int32_t>(game_clock.minute);
    int32_t m = now - g.action.start_minute;
    // The clock restarts at midnight: a start at 1430 and a present minute of 20 give -1410, and
    // adding 1440 makes 30. A span of a whole day or more cannot be told from a shorter one.
    if (now < g.action.start_minute)
        m += day_minutes;
    return m;
}

// Uses one of the desks (up to 10, from the last found) at random; with
// none the whole activity ends as failed.
void use_desk(UnitGuest& g, const std::vector<int32_t>& desks)
{
    if (desks.empty()) {
        g.finish_action(0);
        return;
    }
    g.go_use_item(desks[static_cast<size_t>(misc.random(static_cast<int32_t>(desks.size())))], 1,
                  0);
    activity_report(g, 1);
}

void use_desk_on_floor_step(UnitGuest& g)
{
    std::vector<int32_t> desks;
    // Item numbers on a floor count from 1, so the scan runs down from item_count. Without a floor
    // the list stays empty and use_desk ends the activity.
    if (const Floor* f = away_floor(g))
        for (int32_t n = f->item_count(); n >= 1 && desks.size() < max_desks; --n)
            if (const Item* it = item_array.get(f->item_number(n));
                it && it->class_id() == desk_class)
                desks.push_back(it->number);
    use_desk(g, desks);
}

void use_desk_in_room_step(UnitGuest& g)
{
    Room* room = pastime_room(g);
    if (!room) {
        g.finish_action(0);
        return;
    }
    std::vector<int32_t> desks;
    for (int32_t n = room->item_count(); n >= 1 && desks.size() < max_desks; --n)
        if (const Item* it = room->get_item(n); it && it->class_id() == desk_class)
            desks.push_back(it->number);
    // The complaint about the missing desk has to come before use_desk, which ends the action when
    // the list is empty.
    if (desks.empty())
        g.opinion_item_class(desk_class, 0, room->layout);
    use_desk(g, desks);
}

// A target area that lies in this room wins, whatever its kind, which keeps repeated tries heading
// for the same place. Otherwise an area of the kind is drawn, and the caller must expect null.
RoomArea* random_free_spot_area(const Room& room, UnitGuest& g, int32_t kind)
{
    if (RoomArea* target = room_area_list.get(g.target_area); target && target->room == room.number)
        return target;
    return room.random_area_of_kind(kind);
}

void change_clothes_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    // The walking branches below return without a report, so this step runs again after the walk.
    // The count is what stops a guest who cannot reach a place to change.
    if (++a.tries > max_change_tries) {
        activity_report(g, 0);
        return;
    }
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const RoomArea* changing = room->random_area_of_kind(g.gender() == 'M' ? 20 : 21);
    // Without a changing area for the guest's sex the locker count is 0, so both cases lead to
    // changing in the area of use.
    const int32_t lockers =
        changing ? room->count_usable_items_of_class_in_area_no(changing->number, locker_class) : 0;
    const RoomArea* here = pastime_area(g, *room);
    D3DVECTOR at{};
    if (a.kind != ACT_FACILITY_ALTERNATE_25) {
        const int32_t k = away_area_kind(a.kind, g);
        // A guest changes on the spot when a locker is usable or when already standing in the
        // activity's own kind of area. Failing both, the guest walks to such an area, and the next
        // pass finds the first test met.
        if (!(here && here->kind == k) && lockers == 0) {
            if (changing)
                g.opinion_item_class(locker_class, changing->layout_area, room->layout);
            const RoomArea* area = random_free_spot_area(*room, g, k);
            if (!area) {
                activity_report(g, 0);
                return;
            }
            // When no free position turns up there is no walk, but the try has been counted, so a
            // full area ends in failure after ten passes.
            if (area->random_free_position(at))
                pastime_walk_to(g, at.x, at.y);
            return;
        }
    } else if (!changing && here) {
        if (room->random_free_position(at, 0))
            pastime_walk_to(g, at.x, at.y);
        return;
    }
    // Paid time starts here, before the change itself, so minutes spent changing count towards the
    // hours charged.
    a.start_minute = static_cast<uint16_t>(static_cast<int32_t>(game_clock.minute));
    start_sub_activity(g, ACT_CHANGE_CLOTHES, clothes_of(a.kind), 0);
}

void charge_step(UnitGuest& g)
{
    Room* room = pastime_room(g);
    // The area can be non-null only when the room is, which is why the single test of area below
    // also covers the later uses of room.
    const RoomArea* area = room ? pastime_area(g, *room) : nullptr;
    const int32_t k = away_area_kind(g.action.kind, g);
    if (!area || area->kind != k) {
        activity_report(g, 0);
        return;
    }
    // Time is rounded to whole hours with a minimum of one: 20 minutes give 0 and are raised to 1,
    // 100 minutes give 1.67 and become 2.
    const int32_t hours =
        std::max(1, Misc::round(static_cast<double>(minutes_since_start(g)) / 60.0));
    Customer* payer = room_visit_payer(g);
    // A factor of exactly 1.0 for this kind of area counts as having no special price, and the
    // factor for base_need is used instead. Without a payer the layout's value is charged
    // unchanged.
    float level = payer ? payer->price_factor(k, hours) : 1.0f;
    if (payer && level == 1.0f)
        level = payer->price_factor(base_need, hours);
    // The cast drops the fraction: a value of 25 at a factor of 1.1 gives 27.5 and is charged as
    // 27.
    const int32_t amount = static_cast<int32_t>(
        static_cast<float>(room->layout_value(room->layout, area->layout_area, hours)) * level);
    // A room of another class gives a null cast, and its cost is then booked as 0 while the guest
    // still pays the amount.
    const auto* facility = dynamic_cast<const RoomKind5*>(room);
    const int32_t cost = facility ? facility->area_charge(hours, area->layout_area) : 0;
    g.add_money(amount, g.firm, room->number, cost);
    // The use is counted on the layout's area record, not on the room's own area.
    if (LayoutArea* la = layout_area_list.get(area->layout_area))
        ++la->daily_uses[0];
    activity_report(g, 1);
}

// The area of the activity's kind where the guest stands, else one the
// room offers it; 0 when none.
int32_t facility_area(UnitGuest& g)
{
    Room* room = pastime_room(g);
    if (!room)
        return 0;
    const int32_t k = away_area_kind(g.action.kind, g);
    if (const RoomArea* here = pastime_area(g, *room); here && here->kind == k)
        return here->number;
    const RoomArea* a = room->choose_area_for_unit(k, g.unit_number);
    return a ? a->number : 0;
}

// Makes a report of its own just for a missing area; once a use is started, no result is reported
// here. The callers therefore return straight after it.
void use_type(UnitGuest& g, int32_t area, int32_t type, int32_t minutes)
{
    if (area == 0)
        activity_report(g, 0);
    else
        g.use_item_for_activity(area, type, activity_use_ms(minutes));
}

// Same contract as use_type, but the item is looked for by class in place of type.
void use_class(UnitGuest& g, int32_t area, int32_t item_class, int32_t minutes)
{
    if (area == 0)
        activity_report(g, 0);
    else
        g.use_item_in_area(area, item_class, activity_use_ms(minutes));
}

// Simple kinds spend the planned minutes in a.value on one use. The circuit and alternate kinds
// read a.step as well, because their finish functions lead the guest through several of steps 11
// to 14.
void use_step(UnitGuest& g)
{
    const UnitAction& a = g.action;
    switch (a.kind) {
    case ACT_FACILITY_USE_22:
        use_class(g, facility_area(g), 6, a.value);
        return;
    case ACT_FACILITY_USE_23:
        use_type(g, facility_area(g), 107, a.value);
        return;
    case ACT_FACILITY_CIRCUIT_24:
        switch (a.step) {
        case 11: {
            // Draws the next station: 0 to 32 reports 1, 33 to 65 reports 2 and 66 to 99 reports
            // 3. The circuit's finish function maps these to steps 12, 13 and 14, so both places
            // must change together.
            const int32_t r = misc.random(100);
            activity_report(g, r < 33 ? 1 : r < 66 ? 2 : 3);
            return;
        }
        case 12:
            use_type(g, facility_area(g), 205, misc.random_range(5, 20));
            return;
        case 13:
            use_class(g, facility_area(g), 62, misc.random_range(5, 20));
            return;
        default:
            use_type(g, facility_area(g), 199, misc.random_range(5, 20));
            return;
        }
    case ACT_FACILITY_ALTERNATE_25:
        // Odd steps last the full planned time, even steps a short random 10 to 15 minutes.
        if (a.step == 11 || a.step == 13)
            use_type(g, facility_area(g), 279, a.value);
        else
            use_type(g, facility_area(g), 145, misc.random_range(10, 15));
        return;
    case ACT_FACILITY_USE_26:
        use_type(g, facility_area(g), 6, a.value);
        return;
    case ACT_FACILITY_USE_27:
        // Takes the target area as it stands instead of looking for one, so a target of 0 is
        // reported as failure.
        use_type(g, g.target_area, 285, a.value);
        return;
    case ACT_FACILITY_USE_28:
        use_type(g, facility_area(g), 229, a.value);
        return;
    default:
        use_type(g, facility_area(g), 233, a.value);
        return;
    }
}

bool stands_in_target(const UnitGuest& g)
{
    // Outside a room the position gives 0, so a target of 0 has to be ruled out or it would match
    // a guest standing in no room.
    return g.action.target != 0 && g.room_at_position() == g.action.target;
}

} // namespace

void activity_facility_use_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    Firm* firm = away_guest_firm(g);
    switch (a.step) {
    case 1:
        activity_go_to_room_firm_step(g);
        return;
    case 2:
        // In a class-5 firm the desk is looked for on the floor, so the guest goes to level 1
        // first. In other firms the desk is inside the target room, and the guest goes there now.
        if (!firm)
            activity_report(g, 0);
        else if (away_firm_class5(firm))
            activity_ride_to_level1_step(g);
        else
            activity_go_to_target_room_step(g);
        return;
    case 3:
        if (!firm)
            activity_report(g, 0);
        else if (a.kind == ACT_FACILITY_USE_23 && g.clothes_row == 3)
            activity_report(g, 1);
        else if (away_firm_class5(firm))
            use_desk_on_floor_step(g);
        else
            use_desk_in_room_step(g);
        return;
    case 4:
        change_clothes_step(g);
        return;
    case 5:
        // For a class-5 firm this is the first step that goes to the target room; for others it
        // brings the guest back if changing led elsewhere.
        activity_go_to_target_room_step(g);
        return;
    case 11:
    case 12:
    case 13:
    case 14:
        use_step(g);
        return;
    case 20:
        charge_step(g);
        return;
    case 21:
        activity_report(g, 1);
        return;
    case 39:
        activity_away_duration_step(g);
        return;
    default:
        if (a.kind == ACT_FACILITY_USE_26)
            g.set_target_area(0);
        activity_report(g, 1);
        return;
    }
}

int32_t activity_facility_use_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return activity_away_into_firm(g, result);
    case 2: {
        // The target room matters just for firms with the desk in the room; a class-5 guest is on
        // level 1 at this point and not expected there.
        const bool on = result != 0 && away_guest_firm(g) &&
                        (away_firm_class5(away_guest_firm(g)) || stands_in_target(g));
        return pastime_next(g, on ? 3 : 40);
    }
    case 3:
    case 4:
        return pastime_next(g, result == 0 ? 21 : a.step + 1);
    case 5:
        if (result != 0 && stands_in_target(g)) {
            a.text_index = 1;
            return pastime_next(g, 11);
        }
        return pastime_next(g, 21);
    case 11:
    case 12:
    case 13:
    case 14:
        // A failed use goes to 21 and so passes over the charge at 20.
        return pastime_next(g, result == 0 ? 21 : 20);
    case 20:
        return pastime_next(g, 21);
    case 21:
    case 39:
        return pastime_next(g, 40);
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
}

int32_t activity_facility_circuit_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    // Result 1, the first station, is the fall-through case that leads to step 12.
    if (a.step == 11)
        return pastime_next(g, result == 3 ? 14 : result == 2 ? 13 : result == 0 ? 21 : 12);
    if (a.step >= 12 && a.step <= 14) {
        if (result == 0)
            return pastime_next(g, 21);
        const int32_t m = minutes_since_start(g);
        // Draws another station while at least 10 planned minutes remain. With a.value 60, 45
        // minutes gone leaves 15 and returns to 11; 51 gone leaves 9 and goes to the charge.
        return pastime_next(g, m > a.value || a.value - m < 10 ? 20 : 11);
    }
    return activity_facility_use_finish(g, result);
}

int32_t activity_facility_alternate_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 11:
        // The result of step 11 is not looked at, and neither is that of step 13: a failed long
        // use still moves on. A failure at 12 or 14 goes to 21 without a charge.
        return pastime_next(g, 12);
    case 12:
        // Half the guests take a second long use at 13 before the last short one; the others go
        // straight to 14, so a visit has three or four uses.
        return pastime_next(g, result == 0 ? 21 : misc.random(2) == 0 ? 13 : 14);
    case 13:
        return pastime_next(g, 14);
    case 14:
        return pastime_next(g, result == 0 ? 21 : 20);
    default:
        return activity_facility_use_finish(g, result);
    }
}

// ---- 55

void activity_facility_sex_area_process(UnitGuest& g)
{
    // Path: room (1), a draw (2), one of two uses (3 or 4), item 148 (5), a last use (6), end
    // (10). There is neither a change of clothes nor a charge, and a failure jumps to 10.
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        activity_go_to_target_room_step(g);
        return;
    case 2:
        // For a guest of gender 'M', draws of 50 to 99 report 2 and lead to step 4; the other
        // half, and guests of other gender, report 1 and go to step 3.
        activity_report(g, g.gender() == 'M' && misc.random(100) > 49 ? 2 : 1);
        return;
    case 3:
        use_type(g, facility_area(g), 171, a.value);
        return;
    case 4:
        use_type(g, facility_area(g), 172, a.value);
        return;
    case 5: {
        Room* room = pastime_room(g);
        const RoomArea* area = room_area_list.get(facility_area(g));
        if (!room || !area) {
            activity_report(g, 0);
            return;
        }
        if (const int32_t item = room->find_item_for_activity(area->number, 148);
            item_array.get(item)) {
            // Success is reported as soon as the use is ordered, unlike the use_type steps, which
            // leave the report to the use.
            g.go_use_item(item, 1, activity_use_ms(misc.random_range(5, 10)));
            activity_report(g, 1);
        } else {
            g.opinion_item_type(148, area->layout_area, room->layout);
            activity_report(g, 0);
        }
        return;
    }
    case 6:
        use_type(g, facility_area(g), 156, a.value);
        return;
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_facility_sex_area_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        if (result == 1 && stands_in_target(g)) {
            a.text_index = 1;
            return pastime_next(g, 2);
        }
        return pastime_next(g, 10);
    case 2:
        return pastime_next(g, result == 1 ? 3 : result == 2 ? 4 : 10);
    case 3:
    case 4:
        return pastime_next(g, result == 0 ? 10 : 5);
    case 5:
        return pastime_next(g, result == 0 ? 10 : 6);
    case 6:
        return pastime_next(g, 10);
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
}
