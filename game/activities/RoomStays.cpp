// Activities 14 and 15: a stay of planned minutes in a room of type code 7
// (equipment used in turn, strolls between) or 10 (the pool room's own
// pastimes as sub-activities), billed once to the customer whose room slot
// the guest shares.
#include "activities/RoomStays.h"
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "firms/Customer.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

// One planned minute lasts 2,500 ms of game time.
constexpr float minutes_per_ms = 0.0004f;
constexpr int32_t room7_need = 7;
constexpr int32_t room10_need = 10;

} // namespace

// Steps 1 and 2: into the target room's firm, then the room.
void room_visit_reach(UnitGuest& g)
{
    UnitAction& a = g.action;
    const Room* r = room_list.get(a.target);
    if (a.step == 1) {
        // A missing room or layout gives firm 0, which is then compared and travelled to like any
        // other. The outcome of step 1 does not matter to the finish routines: they go on to step
        // 2 in any case.
        const Layout* l = r ? layout_list.get(r->layout) : nullptr;
        const int32_t firm = l ? l->firm : 0;
        if (firm == g.firm)
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_GO_TO_FIRM, firm, 0);
        return;
    }
    // Target 0 never counts as reached, even if the guest's own position also gives 0.
    if (a.target != 0 && g.room_at_position() == a.target)
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_ROOM, a.target, 0);
}

// The first use of the room: its opinions, and the stay's clock begins.
void room_visit_first_use(UnitGuest& g, const Room& room)
{
    // start_ms of 0 marks a stay that has not begun. The visits come back to their step 3 many
    // times, and this test keeps the opinions to one set and the clock from starting over.
    if (g.action.start_ms != 0)
        return;
    g.opinion_room_crowded(room.layout);
    g.opinion_room_light(room.layout);
    g.action.start_ms = game_sys.total_game_time;
}

template <class R> R* room_visit_used_room(UnitGuest& g)
{
    // The cast gives null both for no room and for a room of another kind. The 0 is reported here,
    // so a caller that gets null must return without a report of its own.
    auto* room = dynamic_cast<R*>(room_list.get(g.room_at_position()));
    if (!room) {
        activity_report(g, 0);
        return nullptr;
    }
    room_visit_first_use(g, *room);
    return room;
}

// The template body lives in this file, so each kind used from another file needs its line here,
// or the link fails.
template RoomKind7* room_visit_used_room<RoomKind7>(UnitGuest& g);
template RoomKind8* room_visit_used_room<RoomKind8>(UnitGuest& g);

bool room_visit_over(const UnitGuest& g)
{
    const uint32_t since = game_sys.total_game_time - g.action.start_ms;
    // With 30 planned minutes, 70,000 ms make 28 and the stay goes on; 80,000 ms make 32 and it is
    // over. The test runs between steps, so a stay can exceed its plan by the length of the last
    // use or game.
    return static_cast<float>(since) * minutes_per_ms > static_cast<float>(g.action.value);
}

// The customer whose room slot the guest shares pays: its party's lead,
// else its own.
Customer* room_visit_payer(const UnitGuest& g)
{
    Customer* own = g.get_customer();
    // A leader number that finds no customer falls back to the guest's own; the result is null
    // only when the guest has no customer at all.
    Customer* lead = own && own->leader != 0 ? town_customer(g.town, own->leader) : nullptr;
    return lead ? lead : own;
}

void room_visit_bill(UnitGuest& g, Room& room, int32_t need, int32_t price, float cost)
{
    Customer* c = room_visit_payer(g);
    // Without a customer the plain price is charged. Fractions are cut off: a factor of 1.5 on a
    // price of 25 gives 37.
    const float level = c ? c->price_factor(need, 0) : 1.0f;
    g.add_money(static_cast<int32_t>(level * static_cast<float>(price)), g.firm, room.number,
                static_cast<int32_t>(cost));
    if (Layout* l = layout_list.get(room.layout))
        ++l->daily_uses[0];
}

template <class R> void room_visit_bill_timed(UnitGuest& g, int32_t need)
{
    if (auto* room = dynamic_cast<R*>(room_list.get(g.room_at_position())))
        room_visit_bill(g, *room, need, room->layout_price(static_cast<int16_t>(room->layout), 0),
                        static_cast<float>(room->random_cost(0)));
    // Reported even when the room is gone or of another kind. Nothing is charged then, but the
    // visit still moves on to its leaving step.
    activity_report(g, 1);
}

template void room_visit_bill_timed<RoomKind7>(UnitGuest& g, int32_t need);
template void room_visit_bill_timed<RoomKind8>(UnitGuest& g, int32_t need);

// Gives the order and leaves the report to the caller. False means that the item does not exist,
// which the callers answer with an opinion.
bool room_visit_use(UnitGuest& g, int32_t item, int32_t key)
{
    Item* it = item_array.get(item);
    if (!it)
        return false;
    g.go_use_item(item, it->pick_interaction(key), activity_use_ms(misc.random_range(5, 10)));
    return true;
}

void room_visit_leave(UnitGuest& g)
{
    const Customer* c = g.get_customer();
    // room_visit_end makes the same test again when this step finishes, and sets the hold on the
    // guest's block if the customer is waiting then.
    if (c && c->is_waiting())
        start_sub_activity(g, ACT_GO_TO_FIRM, 0, 0);
    else
        activity_report(g, 1);
}

// Success is judged by where the guest stands, not by the result of the walk. otherwise is the
// caller's way out without a bill: step 10 for activity 65, 40 for room 7 and 6 for room 10.
int32_t room_visit_entered(UnitGuest& g, int32_t otherwise)
{
    if (g.action.target != 0 && g.room_at_position() == g.action.target) {
        g.action.text_index = 1;
        return pastime_next(g, 3);
    }
    return pastime_next(g, otherwise);
}

int32_t room_visit_end(UnitGuest& g, int32_t result)
{
    if (const Customer* c = g.get_customer(); c && c->is_waiting())
        g.block.hold = 1;
    return g.finish_action(static_cast<int8_t>(result));
}

namespace {

void use_equipment_step(UnitGuest& g)
{
    auto* room = room_visit_used_room<RoomKind7>(g);
    if (!room)
        return;
    int32_t cls = 0, type = 0, key = 0;
    room->pick_order(cls, type, key);
    const int32_t item =
        cls != 0 ? room->choose_item_of_class(cls, 1) : room->find_item_for_unit(type, 1);
    if (!room_visit_use(g, item, key)) {
        if (cls != 0)
            g.opinion_item_class(cls, 0, room->layout);
        else
            g.opinion_item_type(type, 0, room->layout);
    }
    activity_report(g, 1);
}

void stroll_step(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return;
    }
    D3DVECTOR at{};
    // With no free position the stroll is left out and 1 is still reported; only a missing room
    // gives 0, which ends the stay without a bill.
    if (room->random_free_position2(at))
        pastime_walk_to(g, at.x, at.y);
    activity_report(g, 1);
}

} // namespace

void activity_room7_stay_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
    case 2:
        room_visit_reach(g);
        return;
    case 3:
        use_equipment_step(g);
        return;
    case 4:
        stroll_step(g);
        return;
    case 5:
        // -1 sends the finish routine back to step 3, so use, stroll and time check repeat until
        // the planned minutes are over.
        activity_report(g, room_visit_over(g) ? 1 : -1);
        return;
    case 6:
        room_visit_bill_timed<RoomKind7>(g, room7_need);
        return;
    default:
        room_visit_leave(g);
        return;
    }
}

int32_t activity_room7_stay_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return pastime_next(g, 2);
    case 2:
        return room_visit_entered(g, 40);
    case 3:
        return pastime_next(g, 4);
    case 4:
        return pastime_next(g, result == 0 ? 40 : 5);
    case 5:
        return pastime_next(g, result == -1 ? 3 : 6);
    case 6:
        return pastime_next(g, 40);
    default:
        return room_visit_end(g, result);
    }
}

void activity_room10_stay_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
    case 2:
        room_visit_reach(g);
        return;
    case 3: {
        auto* room = dynamic_cast<RoomKind10*>(room_list.get(g.room_at_position()));
        if (!room) {
            // -1 and not 0, because the finish routine leaves at once on -1, while 0 goes on to
            // the time check.
            activity_report(g, -1);
            return;
        }
        room_visit_first_use(g, *room);
        // The started pastime reports to this step when it ends.
        if (room->start_unit_action(g.unit_number, false) == 0)
            activity_report(g, 0);
        return;
    }
    case 4:
        activity_report(g, room_visit_over(g) ? 1 : -1);
        return;
    case 5:
        // This room has its own price and charge calls, so it does not go through
        // room_visit_bill_timed. As there, a failed cast skips the charge and still reports 1.
        if (auto* room = dynamic_cast<RoomKind10*>(room_list.get(g.room_at_position())))
            room_visit_bill(g, *room, room10_need,
                            room->layout_price(static_cast<int16_t>(room->layout)),
                            room->random_charge());
        activity_report(g, 1);
        return;
    default:
        room_visit_leave(g);
        return;
    }
}

int32_t activity_room10_stay_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return pastime_next(g, 2);
    case 2:
        return room_visit_entered(g, 6);
    case 3:
    case 5:
        // From step 3, -1 skips the time check and the bill; any other result goes on to 4. Step 5
        // reaches 6 either way.
        return pastime_next(g, result == -1 ? 6 : a.step + 1);
    case 4:
        // Result 1 gives step 5, the bill; -1 gives step 3, another pastime.
        return pastime_next(g, result == 0 ? 6 : 4 + result);
    default:
        return room_visit_end(g, result);
    }
}
