// Activity 20: a television of the guest's room watched from a chair or
// armchair facing it, or a bed, else standing; now and then the guest
// books one of the firm's first four services that go with watching.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Service.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "units/UnitGuest.h"
#include "units/UnitHand.h"

#include "ilib/Misc.h"

namespace {

constexpr int32_t tv_types[4] = {61, 339, 51, 63};
constexpr int32_t missing_tv_type = 63;
constexpr int32_t kind15 = 15;
constexpr int32_t bed_type = 24;

// The chosen set, when it still is a television.
Item* chosen_set(const UnitGuest& g)
{
    // Later steps look the set up again by its number, because the item can be gone by the time a
    // step starts; the type check refuses a number that now leads to another kind of item.
    Item* set = item_array.get(g.action.target);
    return set && ItemRes::is_tv_type(set->type_id()) ? set : nullptr;
}

// Reports 1 to begin with a seat, 2 to begin with the bed and 0 for no set; the finish function
// turns these into steps 2, 4 and 8.
void choose_set(UnitGuest& g)
{
    g.set_used_item(0);
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    int32_t set = 0;
    // The order of the table is the order of preference: once one type yields an item, the
    // remaining types are not looked up.
    for (int32_t t : tv_types)
        if (!set)
            set = room->find_item_for_unit(t, 0);
    // A set in a kind-15 area is not for watching from the room.
    int32_t count = 0;
    // The count moves on to the next type while the result is 0. With two usable sets of type 61,
    // both in kind-15 areas, 2 - 2 = 0 and type 339 is counted next.
    for (int32_t t : tv_types)
        if (count == 0)
            count = room->count_usable_items_of_type(t) -
                    room->count_usable_items_of_type_in_area(kind15, t);
    if (item_array.get(set) && count >= 1) {
        g.action.target = set;
        // A draw of 0 to 69 picks the seat first, so about 70 guests in 100 try a chair before the
        // bed.
        activity_report(g, misc.random(100) < 70 ? 1 : 2);
        return;
    }
    // The guest gets an opinion about the lack of a set only when the count found none; a failed
    // lookup alone ends the step without one.
    if (count < 1)
        g.opinion_item_type(missing_tv_type, 0, room->layout);
    activity_report(g, 0);
}

void sit_facing(UnitGuest& g, bool bed)
{
    const Item* set = chosen_set(g);
    if (!set) {
        activity_report(g, 0);
        return;
    }
    int32_t seat = 0;
    if (bed) {
        seat = set->random_facing_item_of_type(bed_type);
    } else {
        // Either class is tried first at even odds, and the other one only when no item of the
        // first faces the set.
        const int32_t c = misc.random(2) != 0 ? 11 : 43;
        seat = set->random_facing_item_of_class(c);
        if (!seat)
            seat = set->random_facing_item_of_class(c == 11 ? 43 : 11);
    }
    Item* it = item_array.get(seat);
    if (!it) {
        activity_report(g, 0);
        return;
    }
    // The guest's second hand already holds this very seat, so the step succeeds without sending
    // the guest there again.
    if (g.hand2_busy() && UnitHand::item_of(g, 2) == seat) {
        activity_report(g, 1);
        return;
    }
    const int32_t p = it->pick_interaction(2);
    if (p == 0) {
        activity_report(g, 0);
        return;
    }
    g.go_use_item(seat, p, 0);
    activity_report(g, 1);
}

void book_service(UnitGuest& g)
{
    // The fifth entry, 0, means no booking, so one draw in five does nothing and each service
    // comes up one time in five.
    static constexpr int32_t services[5] = {1, 2, 3, 4, 0};
    const Firm* f = firm_list.get(g.firm);
    const Room* room = pastime_room(g);
    if (!f || !room)
        return;
    const int32_t k = services[misc.random(5)];
    Service* s = k ? f->get_service(k) : nullptr;
    if (!s)
        return;
    // A closed service costs nothing but leaves the guest with an opinion; an open one is charged.
    // Neither outcome changes what watch reports.
    if (!s->is_open())
        g.add_opinion15(k, 0, room->layout);
    else
        s->charge_use();
}

void watch(UnitGuest& g)
{
    Item* set = chosen_set(g);
    const int32_t n = set ? set->interact_count() : 0;
    if (n < 1) {
        activity_report(g, 0);
        return;
    }
    // With three or more interaction points the first and last are left out: n = 5 draws between 2
    // and 4, and n = 3 leaves just 2. With one or two points there is nothing to spare, so the
    // draw starts at 1.
    const int32_t p = n < 3 ? misc.random_range(1, n) : misc.random_range(2, n - 1);
    if (!set->interact_target(p)) {
        activity_report(g, 0);
        return;
    }
    g.go_use_item(set->number, p, activity_use_ms(misc.random_range(30, 60)));
    book_service(g);
    activity_report(g, 1);
}

} // namespace

void activity_watch_tv_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        choose_set(g);
        return;
    case 2:
    case 5:
        sit_facing(g, false);
        return;
    case 3:
    case 4:
        sit_facing(g, true);
        return;
    // The standing step has no failing outcome: a guest with a busy second hand is sent to the
    // held item first, and 1 is reported either way.
    case 6:
        if (g.hand2_busy())
            g.walk_to_held_item();
        activity_report(g, 1);
        return;
    case 7:
        watch(g);
        return;
    default:
        activity_report(g, 1);
    }
}

int32_t activity_watch_tv_finish(UnitGuest& g, int32_t result)
{
    // Being outside the own room ends the activity with 0, whatever the step reported.
    if (pastime_outside_own_room(g))
        return g.finish_action(0);
    // The table is indexed by step, and entries 0 and 1 are padding. A seat-first guest who keeps
    // failing goes 2, 3, 6, 8; a bed-first guest goes 4, 5, 6, 8. Any success on the way leads to
    // step 7.
    const int32_t step = g.action.step;
    // Chair first (then the bed) or bed first (then a chair), then standing.
    static constexpr int32_t on_fail[7] = {0, 0, 3, 6, 5, 6, 8};
    switch (step) {
    case 1:
        return pastime_next(g, result == 1 ? 2 : result == 2 ? 4 : 8);
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return pastime_next(g, result != 0 ? 7 : on_fail[step]);
    case 7:
        return pastime_next(g, 8);
    // Step 8 has no case in either function: processing it reports 1, and here the action is
    // closed with the result handed in.
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
}
