// Swimming. Activity 41 is a paid swim in a room with a pool: the guest
// changes into its swimming clothes, swims, pays by the hour from the
// start of changing and changes back. Activity 42 is a swim in a floor's
// pool: in over an edge item, swim, out again, one use on the pool's
// record. Activity 43 is the swim itself: perhaps a rest at the pool side,
// into the water, from spot to spot until the time is up, and out.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "activities/RoomStays.h"
#include "firms/Customer.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "floors/FloorList.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/UsageRecord.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <algorithm>

namespace {

constexpr int32_t swim_clothes = 4;
// Added in pay_step when the clock has passed midnight since the start.
constexpr int32_t day_minutes = 1440;
// Ninety seconds, compared with the time since step_start_ms, which the finish function sets again
// on each result other than 0.
constexpr uint32_t entry_limit_ms = 90000;
constexpr int32_t entry_walk_cells = 3;
constexpr int32_t male_entry = 344;
constexpr int32_t female_entry = 345;
constexpr int32_t water_exit = 299;
// The count goes up before the test: from 0, ten calls look for a way in and the eleventh reports
// failure.
constexpr int32_t entry_tries = 11;
constexpr int32_t pool_position_tries = 50;
constexpr int32_t swim_again_minutes = 100;
constexpr int32_t last_step = 40;

// Reports success with or without a room, so the guest goes on to change back; with no room
// nothing is charged or counted.
void pay_step(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 1);
        return;
    }
    const int32_t now = static_cast<int32_t>(game_clock.minute);
    // Clock minutes start again each day. From 1430 to 20 the difference is -1410, and adding 1440
    // gives the true 30 minutes.
    int32_t m = now - g.action.start_minute;
    if (now < g.action.start_minute)
        m += day_minutes;
    // At least one hour counts: 30 minutes is 0.5 hours, and the maximum makes it 1 whichever way
    // that rounds.
    const int32_t hours = std::max(1, Misc::round(static_cast<double>(m) / 60.0));
    const int32_t price = RoomKindC::layout_price(static_cast<int16_t>(room->layout));
    Customer* payer = room_visit_payer(g);
    // The hours reach the sum only through the payer's factor; without a payer the layout's price
    // is charged once, however long the stay.
    const float level = payer ? payer->price_factor(room->type_code, hours) : 1.0f;
    // The cast drops the fraction: a factor of 1.5 on a price of 25 gives 37.5 and charges 37.
    g.add_money(static_cast<int32_t>(level * static_cast<float>(price)), g.firm, room->number,
                static_cast<int32_t>(RoomKindC::random_charge(*room)));
    if (Layout* l = layout_list.get(room->layout))
        ++l->daily_uses[0];
    activity_report(g, 1);
}

// Judged by the pool value of the guest's own cell; a position without a grid cell counts as dry.
bool in_water(const UnitGuest& g, const Floor& f)
{
    const FloorGridCell* c = f.get_grid_cell(g.cell_x, g.cell_y);
    return c && c->get(FloorGridCell::pool) >= 2;
}

// Steps 3 and 6 of the floor swim: over a free edge item at its position
// into (1) or out of (2) the water, else near any edge item to wait.
void edge_step(UnitGuest& g, const Floor& f, int32_t position)
{
    // The item type follows the guest's gender, for the way in as well as the way out.
    const int32_t type = g.gender() == 'M' ? male_entry : female_entry;
    // An item remembered from an earlier call is tried before a free one is sought, so a waiting
    // guest keeps to its edge item. The finish function clears it between steps so that the next
    // one chooses afresh.
    const Item* edge = item_array.get(g.used_item ? g.used_item : f.choose_free_item_of_type(type));
    if (edge && edge->interact_target(position) && edge->interact_free(position)) {
        g.go_use_item(edge->number, position, 0);
        return;
    }
    // The item chosen here is remembered even though it can't be used now; with none of the type
    // on the floor the step fails.
    g.set_used_item(f.choose_item_of_type(type, 0));
    const Item* any = item_array.get(g.used_item);
    if (!any) {
        activity_report(g, 0);
        return;
    }
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!any->interact_rect(position, f.number, x1, y1, x2, y2))
        return;
    // grid_to_world fills in only x and y, so the height is taken from the floor beforehand.
    D3DVECTOR at{0.0f, 0.0f, f.position.z};
    f.grid_to_world(static_cast<float>(x1), static_cast<float>(y1), at.x, at.y);
    g.walk_near_point(at, 0, entry_walk_cells);
}

// A floor without a pool, or a pool without a usage record, is passed over silently, and step 5
// still succeeds.
void count_pool_use(const UnitGuest& g)
{
    const Floor* f = g.floor_of();
    Pool* p = f ? pool_sys.get(f->pool) : nullptr;
    if (!p || !p->usage)
        return;
    // A negative count is lifted to 0 before the guest is added, so -1 becomes 1.
    p->usage->daily_users[0] = std::max(p->usage->daily_users[0], 0) + 1;
    if (p->price != 0)
        p->usage->income_this_month += static_cast<float>(p->price);
}

// An item of the type for the guest: in its room, else free on its floor.
int32_t swim_item(const UnitGuest& g, int32_t type, int32_t& layout)
{
    // Stays 0 for a guest outside any room, and use_swim_item passes it on with the opinion when
    // no item is found.
    layout = 0;
    if (const Room* room = room_list.get(g.room_at_position())) {
        layout = room->layout;
        return room->find_item_for_unit(type, 1);
    }
    const Floor* f = g.floor_of();
    return f ? f->choose_free_item_of_type(type) : 0;
}

void use_swim_item(UnitGuest& g, int32_t type, int32_t position)
{
    int32_t layout = 0;
    const int32_t item = swim_item(g, type, layout);
    if (item_array.get(item))
        g.go_use_item(item, position, 0);
    else
        g.opinion_item_type(type, 0, layout);
}

// A walk to a random spot of the pool, the rim or the water; false when
// the guest has no floor or stands in a room number that names none.
bool swim_to_random_spot(UnitGuest& g, bool rim)
{
    const Floor* f = g.floor_of();
    if (!f)
        return false;
    D3DVECTOR at{};
    bool found = false;
    if (const int32_t r = g.room_at_position(); r != 0) {
        // The cast accepts null, so the missing room can be told apart afterwards: no room returns
        // false, while a room of another kind only leaves found false.
        const auto* room = dynamic_cast<const RoomKind10*>(room_list.get(r));
        if (!room_list.get(r))
            return false;
        found = room && room->random_pool_position(at, pool_position_tries, rim);
    } else {
        found = f->random_pool_position(at, pool_position_tries, rim);
    }
    // When no position turns up, no walk is ordered and the result is still true, so callers don't
    // report a failure for it.
    if (found && g.order_queue)
        g.order_queue->add(&g, ORDER_WALK, 1, 0, static_cast<int32_t>(at.x),
                           static_cast<int32_t>(at.y), static_cast<int32_t>(at.z), 1, 0, 0);
    return true;
}

// False means no order was given, which lets the caller fall back on a random walk or report
// failure.
bool use_pool_spot(UnitGuest& g, int32_t leaving)
{
    int32_t tile = 0, item = 0, group = 0, interaction = 0;
    if (!g.choose_pool_spot(tile, item, group, interaction, leaving))
        return false;
    g.go_use_item(item, interaction, 0);
    return true;
}

void rest_step(UnitGuest& g)
{
    // Any draw but 0 skips the rest and counts as success, so the swim goes straight on to step 2.
    if (misc.random(2) != 0) {
        activity_report(g, 1);
        return;
    }
    const int32_t ms = activity_use_ms(g.action.value);
    // In a room only type 223 is asked for; on an open floor the draw picks one of three types.
    if (const int32_t room = g.room_at_position(); room != 0) {
        g.use_item_for_unit_in_room(room, 223, ms);
        return;
    }
    const int32_t k = misc.random(3);
    g.use_free_item_of_type(k == 2 ? 223 : k == 1 ? 224 : 6, ms);
}

// Succeeds at once for a guest already swimming. Otherwise each call counts one try, then goes for
// an item or a pool spot.
void into_water_step(UnitGuest& g)
{
    if (g.is_swimming()) {
        activity_report(g, 1);
        return;
    }
    if (++g.action.tries >= entry_tries) {
        activity_report(g, 0);
        return;
    }
    if (misc.random(3) == 0) {
        use_swim_item(g, misc.random(100) < 50 ? 304 : 297, 1);
        return;
    }
    // The random walk is tried only when no pool spot was found, and failure is reported only when
    // both give false.
    if (!use_pool_spot(g, 0) && !swim_to_random_spot(g, false))
        activity_report(g, 0);
}

void swim_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    if (!g.is_swimming()) {
        activity_report(g, 1);
        return;
    }
    // A start of 0 marks a swim not yet timed. A length handed in, such as the 100 minutes of a
    // repeated swim, is kept; only 0 is replaced by a draw from 30 to 60.
    if (a.start_ms == 0) {
        a.start_ms = game_sys.total_game_time;
        if (a.value == 0)
            a.value = misc.random_range(30, 60);
    }
    // Once the time is up, a second draw decides whether to leave now, so a swim can run past its
    // length.
    if (activity_minutes_passed(a.start_ms, a.value) && misc.random_range(0, 1) == 0) {
        if (misc.random(2) == 0) {
            use_swim_item(g, water_exit, 2);
            return;
        }
        // Without a spot to leave by, the guest falls through to another random swim and can try
        // again at a later call.
        if (use_pool_spot(g, 1))
            return;
    }
    if (!swim_to_random_spot(g, true))
        activity_report(g, 0);
}

} // namespace

void activity_swim_in_room_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        if (a.target == 0)
            activity_report(g, 0);
        else
            room_visit_reach(g);
        return;
    case 2:
        room_visit_reach(g);
        return;
    case 3:
        if (const Room* room = room_list.get(g.room_at_position())) {
            g.opinion_room_crowded(room->layout);
            g.opinion_room_light(room->layout);
        }
        // Taken before the change of clothes starts, so changing time is part of what pay_step
        // charges in step 5.
        a.start_minute = static_cast<uint16_t>(game_clock.minute);
        start_sub_activity(g, ACT_CHANGE_CLOTHES, swim_clothes, 0);
        return;
    case 4:
        start_sub_activity(g, ACT_SWIM, 0, a.value);
        return;
    case 5:
        pay_step(g);
        return;
    case 6:
        start_sub_activity(g, ACT_CHANGE_CLOTHES, g.outfit_kind(), 0);
        return;
    default:
        // Reached with step 40, where the failures of steps 1 and 2 and the end of step 6 lead.
        g.set_bound_item(0);
        room_visit_leave(g);
        return;
    }
}

int32_t activity_swim_in_room_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return pastime_next(g, result == 0 ? 40 : 2);
    case 2:
        // Arriving isn't enough: the guest must stand in the target room itself, or it leaves
        // without changing or paying.
        return pastime_next(g, result != 0 && g.room_at_position() == a.target ? 3 : 40);
    case 3:
    case 4:
    case 5:
        // A failure goes to step 6, not 40, so the guest still changes back; a failed change or
        // swim thereby skips the payment of step 5.
        return pastime_next(g, result == 0 ? 6 : a.step + 1);
    case 6:
        return pastime_next(g, 40);
    default:
        return room_visit_end(g, result);
    }
}

void activity_swim_at_floor_pool_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    // The target is a floor number, looked up again at each call because the floor may be gone by
    // then.
    const Floor* f = floor_list.get(a.target);
    switch (a.step) {
    case 1:
        if (!f)
            activity_report(g, 0);
        else if (f->firm == g.firm)
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_GO_TO_FIRM, f->firm, 0);
        return;
    case 2:
        // Room number 0 stands for no room, so this brings the guest out onto the open floor,
        // where the edge items are sought.
        if (g.room_at_position() != 0)
            start_sub_activity(g, ACT_GO_TO_ROOM, 0, 0);
        else
            activity_report(g, 1);
        return;
    case 3:
        // A guest already in the water has finished this step; a missing floor fails it.
        if (!f || in_water(g, *f))
            activity_report(g, f ? 1 : 0);
        else if (activity_ms_since(g.step_start_ms) > entry_limit_ms)
            activity_report(g, 0);
        else
            edge_step(g, *f, 1);
        return;
    case 4:
        start_sub_activity(g, ACT_SWIM, 0, a.value);
        return;
    case 5:
        count_pool_use(g);
        activity_report(g, 1);
        return;
    case 6:
        if (!f || !in_water(g, *f))
            activity_report(g, f ? 1 : 0);
        else
            edge_step(g, *f, 2);
        return;
    case 7:
        // Follows a failed way out: the guest swims on, and the finish function then returns it to
        // step 6.
        start_sub_activity(g, ACT_SWIM, 0, swim_again_minutes);
        return;
    default:
        room_visit_leave(g);
        return;
    }
}

int32_t activity_swim_at_floor_pool_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    // Restarts the clock that step 3 compares with entry_limit_ms, so time spent getting to the
    // floor isn't held against the entry.
    if (result != 0)
        g.step_start_ms = game_sys.total_game_time;
    switch (a.step) {
    case 1:
    case 2:
    case 5:
        if (result == 0)
            return pastime_next(g, last_step);
        g.set_used_item(0);
        return pastime_next(g, a.step == 5 ? 6 : a.step + 1);
    case 3:
    case 4:
        // A failed entry or swim goes straight to leaving and skips step 5, so no use is counted.
        return pastime_next(g, result == 0 ? last_step : a.step + 1);
    case 6:
        // The edge item stays remembered here and is cleared after step 7, before the next attempt
        // to get out.
        if (result == 0)
            return pastime_next(g, 7);
        g.set_used_item(0);
        return pastime_next(g, last_step);
    case 7:
        g.set_used_item(0);
        return pastime_next(g, 6);
    default:
        return room_visit_end(g, result);
    }
}

void activity_swim_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        rest_step(g);
        return;
    case 2:
        into_water_step(g);
        return;
    case 3:
        swim_step(g);
        return;
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_swim_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        // A rest that found no item is tried again, its tries counted on.
        if (result == 0)
            return 1;
        return pastime_next(g, 2);
    case 2:
        // Giving up on the water skips the swim. Step 4 reports 1, so finish_action receives a
        // success in this case too.
        return pastime_next(g, result == 0 ? 4 : 3);
    case 3:
        // A failed move repeats the swim step; success, which swim_step reports once the guest is
        // no longer swimming, ends it.
        return result == 0 ? pastime_next(g, 3) : pastime_next(g, 4);
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
}
