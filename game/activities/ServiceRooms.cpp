// Activities 56 to 59: a visit to a service room whose items of one class
// the guest uses again and again for a while, now and then with an extra
// use of a class-10 item, and pays once by the room's discount; 61: the
// use of a free type-306 item on a firm's floor.
#include "activities/ActivityFrame.h"
#include "activities/AwaySteps.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <algorithm>

namespace {

constexpr int32_t extra_class = 10;
constexpr int32_t floor_item_type = 306;
constexpr uint32_t short_use_ms = 2000;
constexpr uint32_t use_flag_ms = 3;

// The item class follows from the activity's distance to ACT_SERVICE_ROOM_99: that one gives 99,
// the number after it 100. The activity numbers must therefore stay in the same order as the
// classes, without gaps.
int32_t service_class(ActivityNumber n)
{
    return 99 + (n - ACT_SERVICE_ROOM_99);
}

// The layout's price value, a discount percent.
int32_t price_value(const Room& room)
{
    const Layout* l = layout_list.get(room.layout);
    // A room without a layout counts as undiscounted, and a value outside 0 to 100 is cut to that
    // range, so that 100 - p in the charge never turns negative.
    return l ? std::clamp(l->price, 0, 100) : 0;
}

// Tested by the finish after a use has ended, so a use under way is not cut short. Outside
// ACT_SERVICE_ROOM_99 the limit is 700 ms for each unit of the action's value: a value of 30 ends
// the uses after 21000 ms.
bool uses_over(const UnitGuest& g)
{
    const UnitAction& a = g.action;
    const uint32_t since = activity_ms_since(a.start_ms);
    if (a.kind == ACT_SERVICE_ROOM_99)
        return since >= short_use_ms;
    return static_cast<float>(since) >= static_cast<float>(a.value) * 1000.0f * 0.7f;
}

void use_step(UnitGuest& g)
{
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    UnitAction& a = g.action;
    // A start of 0 means no use has begun yet. This step runs again for each use, and the test
    // keeps the clock and the two opinions to the first one.
    if (a.start_ms == 0) {
        a.start_ms = unit_time_stamp(game_sys.total_game_time);
        g.opinion_room_crowded(room->layout);
        g.opinion_room_light(room->layout);
    }
    g.use_item_of_kind_in_room(room->number, service_class(a.kind), use_flag_ms);
}

void charge_step(UnitGuest& g)
{
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const int32_t p = price_value(*room);
    // The higher the discount, the likelier a double use: at p = 30 a draw of 31 or more bills one
    // use and a lower one two, while at p = 100 it is two whatever the draw.
    const int32_t uses = p < misc.random(100) ? 1 : 2;
    const auto* service = dynamic_cast<const RoomKind11*>(room);
    // A room that is not a RoomKind11 bills nothing, yet the visit is still counted and reported
    // as done.
    const int32_t amount = service ? service->charge(uses) : 0;
    // With the whole price discounted there is nothing to take a share of.
    const int32_t cost = p >= 100 ? 0
                                  : static_cast<int32_t>(static_cast<float>(amount) * 0.4f /
                                                         (static_cast<float>(100 - p) / 100.0f));
    // The cost handed over is 40 percent of the amount, divided by the share left after the
    // discount: an amount of 100 at p = 50 gives 40 / 0.5 = 80.
    g.add_money(amount, g.firm, room->number, cost);
    // One visit adds one here, even when two uses were billed.
    if (Layout* l = layout_list.get(room->layout))
        ++l->daily_uses[0];
    activity_report(g, 1);
}

void extra_step(UnitGuest& g)
{
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const float p = static_cast<float>(price_value(*room));
    // The discount lowers the chance to go without the extra use: the limit is 35 at p = 0, 5 at p
    // = 60, and below zero from p = 71, where the extra use is tried every time.
    if (static_cast<float>(misc.random(100)) <= 35.0f - p * 0.5f) {
        // No extra use: the finish moves on to step 21, which makes the charge.
        activity_report(g, 1);
        return;
    }
    // Both report: the use moves the step on, the charge ends it.
    g.use_item_of_kind_in_room(room->number, extra_class, 0);
    charge_step(g);
}

} // namespace

void activity_service_room_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        activity_go_to_room_firm_step(g);
        return;
    case 2:
        activity_away_own_firm_step(g, activity_go_to_target_room_step);
        return;
    case 11:
        use_step(g);
        return;
    case 20:
        extra_step(g);
        return;
    case 21:
        charge_step(g);
        return;
    case 39:
        activity_away_duration_step(g);
        return;
    default:
        activity_away_close_step(g, false, false);
        return;
    }
}

int32_t activity_service_room_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return activity_away_into_firm(g, result);
    case 2:
        return activity_away_inside(g, result, 11);
    case 11:
        // A failed use goes straight to closing at 40, past steps 20 and 21, so the guest is not
        // charged, even for earlier uses.
        if (result == 0)
            return pastime_next(g, 40);
        if (uses_over(g))
            return pastime_next(g, 20);
        // The step stays at 11, so the next process call starts another use.
        return 1;
    case 20:
        return pastime_next(g, result == 1 ? 21 : 40);
    case 21:
    case 39:
        return pastime_next(g, 40);
    default:
        return activity_away_close_finish(g, result);
    }
}

void activity_use_floor_item_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        activity_go_to_floor_firm_step(g);
        return;
    case 2:
        // The item is looked for on the floor, so the guest is first brought out of any room,
        // where the service visit goes into one.
        activity_away_own_firm_step(g, activity_leave_room_step);
        return;
    case 11:
        activity_report(g, 1);
        return;
    case 20:
        // A single use, whose length comes from the action's value; unlike the service rooms there
        // is no repeat and no charge step.
        g.use_free_item_of_type(floor_item_type, activity_use_ms(g.action.value));
        return;
    case 39:
        activity_away_duration_step(g);
        return;
    default:
        activity_away_close_step(g, false, false);
        return;
    }
}

int32_t activity_use_floor_item_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return activity_away_into_firm(g, result);
    case 2:
        return activity_away_outside(g, result, 11);
    case 11:
        return pastime_next(g, result == 0 ? 40 : 20);
    case 20:
    case 39:
        return pastime_next(g, 40);
    default:
        return activity_away_close_finish(g, result);
    }
}
