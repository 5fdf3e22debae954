// The own-room rule, the shared pastime steps and seven small pastimes:
// a phone call (21), a room fixture (22), a book (23), a snack (24), a
// drink (25), a rest in an armchair (29) and the handheld (31).
#include "activities/RoomPastimes.h"

#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"
#include "units/UnitHand.h"

#include "ilib/Misc.h"

namespace {

constexpr int32_t seat_class = 11;
constexpr int32_t armchair_class = 43;
constexpr int32_t bed_class = 7;
constexpr int32_t bed_type = 24;
constexpr int32_t area_kind_play_here = 16;
// Walks out of a room area before an animation plays where the guest stands.
constexpr int32_t max_play_walks = 10;

// Common tail of the finish routines here: g.action.step is still the step that has just reported,
// and last is the activity's closing step. The room rule comes first, so a guest that has left its
// room ends with 0 whatever step it was on and whatever it reported.
int32_t end_or_next(UnitGuest& g, int32_t last, int32_t step, int32_t result)
{
    if (pastime_outside_own_room(g))
        return g.finish_action(0);
    if (g.action.step >= last)
        return g.finish_action(static_cast<int8_t>(result));
    return pastime_next(g, step);
}

} // namespace

bool pastime_outside_own_room(const UnitGuest& g)
{
    if (g.action.kind == ACT_USE_SWITCHED_DEVICE && g.has_action(ACT_HOURLY_AREA_STAY))
        return false;
    return g.room_at_position() != g.block.room;
}

Room* pastime_room(const UnitGuest& g)
{
    return room_list.get(g.room_at_position());
}

RoomArea* pastime_area(const UnitGuest& g, const Room& room)
{
    return room_area_list.get(g.area_at_position(room.number));
}

int32_t pastime_next(UnitGuest& g, int32_t step)
{
    // Only the step number is set; the step itself runs on a later call of the process routine.
    // tries must go back to 0 because pastime_play_step counts its walks there, and an old count
    // would use up the walks of the next step.
    g.action.step = step;
    g.action.tries = 0;
    return 1;
}

void pastime_walk_to(UnitGuest& g, float x, float y)
{
    // Without an order queue the walk is dropped silently. The coordinates lose their fractions on
    // the way into the order.
    if (g.order_queue)
        g.order_queue->add(&g, ORDER_WALK, 1, 0, static_cast<int32_t>(x), static_cast<int32_t>(y),
                           static_cast<int32_t>(g.position.z), 1, 0, 0);
}

// Works in two passes: the first sends the guest to a seat and reports nothing, the second finds
// hand 2 busy and reports 1. A guest that is already seated passes at once, on whatever it sits.
void pastime_sit_step(UnitGuest& g)
{
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    if (g.hand2_busy()) {
        activity_report(g, 1);
        return;
    }
    // Seat, armchair and bed are equally likely. The bed takes its own path because it is looked
    // up by type and needs an interaction picked for it.
    static constexpr int32_t classes[3] = {seat_class, armchair_class, bed_class};
    const int32_t c = classes[misc.random(3)];
    if (c != bed_class) {
        g.use_item_of_kind_in_room(room->number, c, 0);
        return;
    }
    Item* bed = item_array.get(room->find_item_for_unit(bed_type, 1));
    // A missing bed and a bed with no interaction to offer both give 0, so bed is known to be
    // valid once this test is passed.
    const int32_t p = bed ? bed->pick_interaction(2) : 0;
    if (p == 0) {
        activity_report(g, 0);
        return;
    }
    // Seated, the step runs again and finds the second hand busy.
    g.go_use_item(bed->number, p, 0);
}

// A seated guest, or one outside every room area, plays at once. Any other guest is first sent to
// a random free spot, and the step runs again after each walk until it stands in an area of kind
// 16 or outside all areas, or has made ten walks.
void pastime_play_step(UnitGuest& g, const char* script, int32_t lo, int32_t hi)
{
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const RoomArea* area = g.hand2_busy() ? nullptr : pastime_area(g, *room);
    // A cell that cannot be reached would be walked to for ever: after a
    // few walks the guest plays where it stands.
    if (area && area->kind != area_kind_play_here && g.action.tries < max_play_walks) {
        D3DVECTOR at{};
        if (!room->random_free_position(at, 0)) {
            activity_report(g, 0);
            return;
        }
        // Counted before the walk is ordered, so a walk that fails also uses up a try and the loop
        // is sure to end.
        ++g.action.tries;
        pastime_walk_to(g, at.x, at.y);
        return;
    }
    g.play_script_by_name(script, activity_use_ms(misc.random_range(lo, hi)));
    activity_report(g, 1);
}

void pastime_take_step(UnitGuest& g, int32_t type)
{
    Room* room = pastime_room(g);
    const int32_t item = room ? room->find_item_for_unit(type, 1) : 0;
    // The opinion needs the room's layout, so it is given only when there is a room. The 0 lets
    // the finish routines skip the steps that need the item: reading jumps from step 1 to 4, a
    // snack or drink from 1 to 5.
    if (!room || !item_array.get(item)) {
        if (room)
            g.opinion_item_type(type, 0, room->layout);
        activity_report(g, 0);
        return;
    }
    g.use_room_item(item, room->number, 0);
    activity_report(g, 1);
}

void pastime_put_step(UnitGuest& g, int32_t type)
{
    Room* room = pastime_room(g);
    const int32_t item = room ? room->find_item_for_unit(type, 1) : 0;
    if (!room || !item_array.get(item)) {
        if (room)
            g.opinion_item_type(type, 0, room->layout);
        // Emptied here as well as in the closing step, because end_or_next may end the activity
        // before that step runs, as it does for a guest outside its own room.
        pastime_empty_hands(g);
        activity_report(g, 0);
        return;
    }
    g.use_room_item(item, room->number, 0);
    activity_report(g, 1);
}

void pastime_empty_hands(UnitGuest& g)
{
    // Hands 0 and 1 only. Hand 2, which the sit step tests to see whether the guest is seated, is
    // left as it is.
    g.set_carried_type(0, 0);
    g.set_carried_type(1, 0);
    g.clear_held(0);
    g.clear_held(1);
}

void pastime_use_step(UnitGuest& g, int32_t type)
{
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    g.use_item_for_unit_in_room(room->number, type, activity_use_ms(g.action.value));
}

// ---- 21: the room's phone (one in two), a seat and the mobile (one in
// four), or the mobile standing

void activity_phone_call_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1: {
        g.set_used_item(0);
        const int32_t r = misc.random(100);
        // Rolls 0 to 49 report 1, 50 to 74 report 2 and 75 to 99 report 3; the finish routine
        // turns these into steps 2, 3 and 4.
        activity_report(g, r < 50 ? 1 : r < 75 ? 2 : 3);
        return;
    }
    case 2:
        pastime_use_step(g, 59);
        return;
    case 3:
        pastime_sit_step(g);
        return;
    case 4:
        pastime_play_step(g, "MobilePhone", 5, 10);
        return;
    default:
        activity_report(g, 1);
    }
}

int32_t activity_phone_call_finish(UnitGuest& g, int32_t result)
{
    // Steps 2 and 4 keep this 5, so a call ends after the room's phone or the mobile. A failed sit
    // in step 3 also goes to 5, and the mobile is not played.
    int32_t next = 5;
    if (g.action.step == 1)
        next = result == 1 ? 2 : result == 2 ? 3 : result == 3 ? 4 : 5;
    else if (g.action.step == 3)
        next = result != 0 ? 4 : 5;
    return end_or_next(g, 5, next, result);
}

// ---- 22: one of three fixtures at 30, 30 and 40 in 100

void activity_use_room_fixture_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1: {
        g.set_used_item(0);
        const int32_t r = misc.random(100);
        // A roll of 45, for example, reports 2, which becomes step 3 and the fixture of type 50.
        activity_report(g, r < 30 ? 1 : r < 60 ? 2 : 3);
        return;
    }
    case 2:
        pastime_use_step(g, 49);
        return;
    case 3:
        pastime_use_step(g, 50);
        return;
    case 4:
        pastime_use_step(g, 52);
        return;
    default:
        activity_report(g, 1);
    }
}

int32_t activity_use_room_fixture_finish(UnitGuest& g, int32_t result)
{
    int32_t next = 5;
    // Any result outside 1 to 3 keeps the closing step 5, so a stray value cannot select a step
    // that does not exist.
    if (g.action.step == 1 && result >= 1 && result <= 3)
        next = result + 1;
    return end_or_next(g, 5, next, result);
}

// ---- 23: a book from the stand, read seated

void activity_read_book_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        g.set_used_item(0);
        pastime_take_step(g, 90);
        return;
    case 2:
        pastime_sit_step(g);
        return;
    case 3:
        pastime_play_step(g, "ReadBook", 5, 10);
        return;
    default:
        pastime_empty_hands(g);
        activity_report(g, 1);
    }
}

int32_t activity_read_book_finish(UnitGuest& g, int32_t result)
{
    int32_t next = g.action.step + 1;
    // Without a book there is nothing to read, so steps 2 and 3 are skipped. A failed sit is not
    // treated this way: step 2 leads to 3 on any result, and the book is then read standing.
    if (g.action.step == 1 && result == 0)
        next = 4;
    return end_or_next(g, 4, next, result);
}

// ---- 24 and 25: take, sit, eat or drink, put the rest away

namespace {

constexpr int32_t drinks_tray_type = 91;
constexpr int32_t other_drink_type = 88;

void take_drink(UnitGuest& g)
{
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    int32_t item = room->find_item_for_unit(drinks_tray_type, 1);
    // Type 88 is tried when 91 is absent, and one time in three even when it is there. item
    // changes only if an 88 is found, so a guest that rolled for it still gets the 91 when there
    // is none.
    if (!item_array.get(item) || misc.random(3) == 0) {
        if (const int32_t other = room->find_item_for_unit(other_drink_type, 1);
            item_array.get(other))
            item = other;
    }
    if (!item_array.get(item)) {
        // Neither drink was found, so one of them is picked for the opinion: 91 two times in
        // three, 88 otherwise.
        g.opinion_item_type(misc.random(3) != 0 ? drinks_tray_type : other_drink_type, 0,
                            room->layout);
        activity_report(g, 0);
        return;
    }
    g.use_room_item(item, room->number, 0);
    activity_report(g, 1);
}

void snack_or_drink(UnitGuest& g, bool drink)
{
    switch (g.action.step) {
    case 1:
        g.set_used_item(0);
        if (drink)
            take_drink(g);
        else
            pastime_take_step(g, 93);
        return;
    case 2:
        pastime_sit_step(g);
        return;
    case 3:
        pastime_play_step(g, drink ? "DrinkDrink" : "EatSnack", 10, 20);
        return;
    case 4:
        pastime_put_step(g, 156);
        return;
    default:
        pastime_empty_hands(g);
        activity_report(g, 1);
    }
}

int32_t snack_or_drink_finish(UnitGuest& g, int32_t result)
{
    int32_t next = g.action.step + 1;
    // Step 1 without an item, or step 3 without a room or a free spot, goes straight to 5, where
    // the hands are emptied. A failed sit still leads to step 3, so the guest eats or drinks
    // standing.
    if ((g.action.step == 1 || g.action.step == 3) && result == 0)
        next = 5;
    return end_or_next(g, 5, next, result);
}

} // namespace

void activity_eat_snack_process(UnitGuest& g)
{
    snack_or_drink(g, false);
}

int32_t activity_eat_snack_finish(UnitGuest& g, int32_t result)
{
    return snack_or_drink_finish(g, result);
}

void activity_drink_process(UnitGuest& g)
{
    snack_or_drink(g, true);
}

int32_t activity_drink_finish(UnitGuest& g, int32_t result)
{
    return snack_or_drink_finish(g, result);
}

// ---- 29: a rest in an armchair (its finish is the three-step finish)

void activity_take_rest_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1: {
        g.set_used_item(0);
        Room* room = pastime_room(g);
        // A guest seated anywhere passes here, even if not in an armchair; step 2 checks what it
        // sits on. Otherwise the order is given without a report, and the step runs again once the
        // guest is seated.
        if (g.hand2_busy())
            activity_report(g, 1);
        else if (!room)
            activity_report(g, 0);
        else
            g.use_item_of_kind_in_room(room->number, armchair_class, 0);
        return;
    }
    case 2: {
        const Item* seat = item_array.get(UnitHand::item_of(g, 2));
        // Hand 2 holds the seat. Anything but an armchair ends in 0, with no rest animation.
        if (!g.hand2_busy() || !seat || seat->class_id() != armchair_class) {
            activity_report(g, 0);
            return;
        }
        // Armchairs with a single interaction use a script of their own.
        g.play_script_by_name(seat->interact_count() == 1 ? "z00TakeRest2" : "TakeRest",
                              activity_use_ms(misc.random_range(5, 10)));
        activity_report(g, 1);
        return;
    }
    default:
        activity_report(g, 1);
    }
}

// ---- 31: the handheld, seated one time in two

void activity_use_pda_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        g.set_used_item(0);
        // Result 1 leads to step 2, a seat first; result 2 goes straight to step 3, where the
        // handheld is used standing.
        activity_report(g, misc.random(100) < 50 ? 1 : 2);
        return;
    case 2:
        pastime_sit_step(g);
        return;
    case 3:
        pastime_play_step(g, "UsePDA", 5, 10);
        return;
    default:
        activity_report(g, 1);
    }
}

int32_t activity_use_pda_finish(UnitGuest& g, int32_t result)
{
    int32_t next = 4;
    if (g.action.step == 1)
        next = result == 1 ? 2 : result == 2 ? 3 : 4;
    else if (g.action.step == 2)
        next = result != 0 ? 3 : 4;
    return end_or_next(g, 4, next, result);
}
