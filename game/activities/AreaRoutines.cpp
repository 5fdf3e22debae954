// Fixed routines of item uses inside one room area: the kind-15 clothes
// routine of the room where the guest stands (17), the visit to a kind-15
// area of the booked room (19) and the visit to the area of the guest's
// sex (63, which always reports 0).
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/UnitGuest.h"

#include "ilib/Misc.h"

namespace {

constexpr int32_t kind15 = 15;
// Shared by the undressing in step 1 and the dressing in step 6 of the clothes routine. Running
// out of tries reports 0 in step 1 but 1 in step 6.
constexpr int32_t max_change_tries = 10;
constexpr int32_t undressed = 4;
constexpr int32_t night_clothes = 5;

bool is_male(const UnitGuest& g)
{
    return g.gender() == 'M';
}

// A null result covers both no area at the guest's position and an area of another kind, so
// callers can't tell the two apart.
RoomArea* area_of_kind_here(const UnitGuest& g, const Room& room, int32_t kind)
{
    RoomArea* a = pastime_area(g, room);
    return a && a->kind == kind ? a : nullptr;
}

// The area at the guest's cell when it is of the kind (and, with the test,
// one the guest may use), else one of the room's that suits the guest.
// The wish for the kind is noted only where the room has none at all.
RoomArea* choose_area(UnitGuest& g, const Room& room, int32_t kind, bool usable_test)
{
    // The can_accept_user test applies to kind 15 alone; with any other kind the area the guest
    // stands in is taken even when usable_test is set.
    if (RoomArea* a = area_of_kind_here(g, room, kind);
        a && (!usable_test || kind != kind15 || a->can_accept_user(g.unit_number)))
        return a;
    RoomArea* a = room.choose_area_for_unit(kind, g.unit_number);
    if (!a && room.count_areas_of_kind(kind) == 0)
        g.opinion_wants_room_type(kind, room.layout);
    return a;
}

// Looser than choose_area: nothing asks whether the area accepts the guest, and the wish for the
// kind is noted whenever the random pick finds nothing.
RoomArea* any_area(UnitGuest& g, const Room& room, int32_t kind)
{
    if (RoomArea* a = area_of_kind_here(g, room, kind))
        return a;
    RoomArea* a = room.random_area_of_kind(kind);
    if (!a)
        g.opinion_wants_room_type(kind, room.layout);
    return a;
}

// Uses an item of the type in the area at the position for d minutes;
// false, with the missing item noted, when the area has none.
bool use_type_at(UnitGuest& g, const Room& room, const RoomArea& area, int32_t type,
                 int32_t position, int32_t minutes)
{
    // A failed search needs no test of its own, because item_array.get has to find the number
    // before it is used.
    const int32_t item = room.find_item_for_activity(area.number, type);
    if (!item_array.get(item)) {
        g.opinion_item_type(type, area.layout_area, room.layout);
        return false;
    }
    // True means only that the use was ordered; the minutes are turned into the milliseconds the
    // order takes.
    g.go_use_item(item, position, activity_use_ms(minutes));
    return true;
}

// Puts the clothes on through "ChangeClothes"; false when already worn.
bool change_into(UnitGuest& g, int32_t clothes)
{
    if (g.clothes_row == clothes)
        return false;
    // The wanted row is set before the script starts, and clothes_row isn't touched here. Until
    // clothes_row matches, a further call plays the script again and costs another try.
    g.pending_clothes_row = clothes;
    g.play_script_by_name("ChangeClothes", 0);
    ++g.action.tries;
    return true;
}

// Changes only in a kind-15 area that accepts the guest, and otherwise sends the guest towards
// one. Paths that play the script or order a walk report nothing, so the step stays undecided; a
// result comes once the clothes are already worn (1), no area can be had (0) or the tries are used
// up (0).
void undress(UnitGuest& g, Room& room)
{
    UnitAction& a = g.action;
    if (a.tries >= max_change_tries) {
        activity_report(g, 0);
        return;
    }
    if (RoomArea* here = area_of_kind_here(g, room, kind15);
        here && here->can_accept_user(g.unit_number)) {
        if (!change_into(g, undressed))
            activity_report(g, 1);
        return;
    }
    RoomArea* area = choose_area(g, room, kind15, true);
    if (!area) {
        activity_report(g, 0);
        return;
    }
    g.set_target_area(area->number);
    D3DVECTOR at{};
    if (room.random_free_position(at, area->layout_area))
        pastime_walk_to(g, at.x, at.y);
    // Counted even when no free position was found and no walk was ordered, so a full area uses up
    // the tries instead of holding the step without end.
    ++a.tries;
}

} // namespace

// ---- 17

void activity_area15_clothes_routine_process(UnitGuest& g)
{
    // Steps run 1 undress, 2 to 5 item uses, 6 dress, and any later step closes. The matching
    // finish function picks the step that follows each reported result.
    UnitAction& a = g.action;
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    // Looked up afresh on each call because the guest may have moved since the last one. Steps 2
    // to 5 depend on still standing in a kind-15 area.
    const RoomArea* area = area_of_kind_here(g, *room, kind15);
    switch (a.step) {
    case 1:
        undress(g, *room);
        return;
    case 2:
        // Unlike steps 3 to 5, this step reports nothing after ordering the use.
        if (!area)
            activity_report(g, 0);
        else
            g.use_item_of_kind_in_room(room->number, 3, activity_use_ms(misc.random_range(15, 30)));
        return;
    case 3:
        // Roughly 70 times in 100 the use is skipped, and the skip is reported as a success.
        if (misc.random(100) < 70) {
            activity_report(g, 1);
            return;
        }
        if (!area) {
            activity_report(g, 0);
            return;
        }
        // The return value is dropped on purpose of the flow: a missing item is noted as an
        // opinion, yet the step still ends with 1.
        use_type_at(g, *room, *area, 207, 1, misc.random_range(5, 10));
        activity_report(g, 1);
        return;
    case 4:
    case 5:
        // Step 4 is never skipped by chance. Step 5 is skipped about 40 times in 100 for male
        // guests and 20 for the others.
        if (a.step == 5 && misc.random(100) < (is_male(g) ? 40 : 20)) {
            activity_report(g, 1);
            return;
        }
        if (!area) {
            activity_report(g, 0);
            return;
        }
        use_type_at(g, *room, *area, 148, a.step == 4 ? 6 : 3, misc.random_range(5, 10));
        activity_report(g, 1);
        return;
    case 6:
        // Night clothes are chosen while the guest has a go-to-bed action, else the usual outfit.
        // Clothes already worn and used-up tries both fall through to 1, so dressing can't block
        // the end of the routine.
        if (a.tries < max_change_tries &&
            change_into(g, g.has_action(ACT_GO_TO_BED) ? night_clothes : g.outfit_kind()))
            return;
        activity_report(g, 1);
        return;
    default:
        g.set_target_area(0);
        activity_report(g, 1);
    }
}

// A failure in step 1 or 2 jumps to 6, so the guest is still dressed again before the end: 1 with
// result 0 gives 6, then 7, then the action finishes. Steps 3 to 5 move on whatever the result.
int32_t activity_area15_clothes_routine_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
    case 2:
        if (result == 0)
            return pastime_next(g, 6);
        // pastime_next has already moved a.step on when it is tested below, so a 3 there means
        // that step 2 has just succeeded.
        pastime_next(g, a.step + 1);
        if (a.step == 3)
            a.text_index = 2;
        return 1;
    case 3:
    case 4:
    case 5: {
        // Copied before pastime_next changes a.step, so the text index gets the number of the step
        // that ended, not of the one that follows.
        const int32_t text = a.step;
        pastime_next(g, a.step + 1);
        if (result != 0)
            a.text_index = static_cast<uint8_t>(text);
        return 1;
    }
    case 6:
        return pastime_next(g, 7);
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
}

// ---- 19

void activity_own_area15_visit_process(UnitGuest& g)
{
    // The room comes from the action's target here, while the finish function checks the guest's
    // position against the room of the block.
    UnitAction& a = g.action;
    Room* room = room_list.get(a.target);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    switch (a.step) {
    case 1:
        // The result selects a branch rather than success: 1 leads to step 2 and 2 to step 3.
        // Guests who aren't male always get 2.
        activity_report(g, is_male(g) && misc.random(100) < 50 ? 1 : 2);
        return;
    case 2:
    case 3: {
        RoomArea* area = choose_area(g, *room, kind15, true);
        if (!area) {
            activity_report(g, 0);
            return;
        }
        g.set_target_area(area->number);
        if (!use_type_at(g, *room, *area, 170, a.step == 2 ? 2 : 1, a.value)) {
            activity_report(g, 0);
            return;
        }
        // Step 2 always reports 1, which leads to step 5. Step 3 draws between 1, leading to step
        // 4, and 2, which passes over step 4 to 5.
        activity_report(g, a.step == 2 || misc.random(100) < 50 ? 1 : 2);
        return;
    }
    case 4:
    case 6: {
        RoomArea* area = any_area(g, *room, kind15);
        if (!area)
            activity_report(g, 0);
        else if (a.step == 4)
            g.use_item_for_activity(area->number, 169, activity_use_ms(a.value));
        else
            g.use_item_for_activity(area->number, 156, 0);
        return;
    }
    case 5: {
        // Without the usable test, a guest already in a kind-15 area stays there even if it
        // wouldn't accept a new user.
        RoomArea* area = choose_area(g, *room, kind15, false);
        activity_report(
            g, area && use_type_at(g, *room, *area, 148, 1, misc.random_range(5, 10)) ? 1 : 0);
        return;
    }
    default:
        g.set_target_area(0);
        activity_report(g, 1);
    }
}

int32_t activity_own_area15_visit_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    // Being outside the booked room ends the whole action with 0, whatever step was running and
    // whatever it reported.
    if (g.room_at_position() != g.block.room)
        return g.finish_action(0);
    switch (a.step) {
    case 1:
        return pastime_next(g, result == 2 ? 3 : result == 1 ? 2 : 7);
    case 2:
    case 4:
        return pastime_next(g, result == 0 ? 7 : 5);
    case 3:
        return pastime_next(g, result == 2 ? 5 : result == 0 ? 7 : 4);
    case 5:
    case 6:
        // Success runs 5, 6, 7; a missing item in step 5 goes straight to 7 and so leaves out step
        // 6.
        return pastime_next(g, result == 0 ? 7 : a.step + 1);
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
}

// ---- 63

void activity_gender_area_visit_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    // Tested before the area search, so the closing step needs no area and can't note a wish for
    // one.
    if (a.step >= 4) {
        activity_report(g, 1);
        return;
    }
    const int32_t kind = is_male(g) ? 18 : 19;
    RoomArea* area = any_area(g, *room, kind);
    if (!area) {
        activity_report(g, 0);
        return;
    }
    switch (a.step) {
    case 1: {
        // Male guests get type 172 or 171 by a draw of 0 or 1; the others always get 171.
        const int32_t type = is_male(g) && misc.random_range(0, 1) != 0 ? 172 : 171;
        g.use_item_for_activity(area->number, type, 0);
        return;
    }
    case 2:
        use_type_at(g, *room, *area, 148, 1, misc.random_range(5, 10));
        activity_report(g, 1);
        return;
    default:
        g.use_item_for_activity(area->number, 156, 0);
    }
}

int32_t activity_gender_area_visit_finish(UnitGuest& g, int32_t result)
{
    // Step 4 is the common end: success climbs to it one step at a time, and a 0 from any earlier
    // step jumps there directly.
    if (g.action.step >= 4)
        return g.finish_action(0);
    return pastime_next(g, result == 0 ? 4 : g.action.step + 1);
}
