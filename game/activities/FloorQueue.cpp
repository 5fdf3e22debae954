// Activity 60: onto a firm's outdoor floor and its pathway, into the line
// of a type-314 attraction there, a ride, a few steps aside and a wait for
// the members of the party who ride too.
#include "activities/ActivityFrame.h"
#include "activities/AwaySteps.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "floors/Floor.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <cmath>

namespace {

// Leads a guest to an attraction on a firm's outdoor floor: into the firm and out of any room (1
// and 2), onto the pathway (20), into a line (21), on the ride (22), aside (23) and into a wait
// for companions (24), with the close at 40. The process function reports each step's result and
// the finish function picks the next step. used_item and used_spot carry the choice from the line
// to the ride. The step numbers are also read from other party members, so their order matters.
constexpr int32_t attraction_type = 314;
constexpr int32_t load_bias = 40;
constexpr int32_t line_rounds = 8;
constexpr int32_t line_kind = 1;
constexpr int32_t aside_tries = 40;
// Allowance for one rider; the wait multiplies it by the number of riding companions plus one.
constexpr uint32_t party_wait_ms = 120000;

// A position of the line's kind on the item, from a random start; 0.
int32_t line_position(Item& item, int32_t spot)
{
    const int32_t n = item.interact_count();
    // The spot remembered from the choice of item is kept if it is in range and of the line's
    // kind, so the guest does not change lines without need.
    if (spot >= 1 && spot <= n && item.interaction_has_kind(spot, line_kind))
        return spot;
    if (const int32_t p = item.pick_interaction(line_kind); p != 0)
        return p;
    if (n <= 0)
        return 0;
    int32_t k = misc.random(n) + 1;
    // Spots count from 1 and the step wraps: with n of 4 and a start at 3 the order is 3, 4, 1, 2,
    // so the loop looks at each spot once.
    for (int32_t i = 0; i < n; ++i, k = k % n + 1)
        if (item.interaction_has_kind(k, line_kind))
            return k;
    return 0;
}

void join_line_step(UnitGuest& g)
{
    Floor* f = away_floor(g);
    if (!f) {
        activity_report(g, 0);
        return;
    }
    // An item already held is kept. Step 1 sets it to 0, which makes a new visit choose afresh.
    if (!item_array.get(g.used_item)) {
        bool fallback_taken = false;
        // Draws up to eight attractions and takes the first that offers a spot through
        // pick_interaction. Until then the first one with a spot from pick_interaction_any is held
        // as a fallback, and a later round may still replace it.
        for (int32_t round = 0; round < line_rounds; ++round) {
            Item* it = item_array.get(f->choose_item_of_type(attraction_type, load_bias));
            if (!it)
                break;
            if (const int32_t p = it->pick_interaction(line_kind); p != 0) {
                g.used_item = it->number;
                g.used_spot = p;
                break;
            }
            if (!fallback_taken) {
                if (const int32_t p = it->pick_interaction_any(line_kind); p != 0) {
                    g.used_item = it->number;
                    g.used_spot = p;
                    fallback_taken = true;
                }
            }
        }
    }
    Item* it = item_array.get(g.used_item);
    const int32_t spot = it ? line_position(*it, g.used_spot) : 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // A missing item gives spot 0, so that test must stay in front of the call through the
    // pointer.
    if (spot == 0 || !it->interact_rect(spot, f->number, x1, y1, x2, y2)) {
        activity_report(g, 0);
        return;
    }
    // line_position may have settled on another spot than the one chosen with the item, and the
    // ride must use the same spot as the line.
    g.used_spot = spot;
    float x = 0, y = 0;
    f->grid_to_world(static_cast<float>(x1), static_cast<float>(y1), x, y);
    if (g.order_queue)
        g.order_queue->add(&g, ORDER_JOIN_QUEUE, 1, 0, static_cast<int32_t>(x),
                           static_cast<int32_t>(y), 0, it->interact_direction(spot), 0, 0);
    activity_report(g, 1);
}

void ride_step(UnitGuest& g)
{
    Item* it = item_array.get(g.used_item);
    const Floor* f = away_floor(g);
    // A count of 0 completed orders means that the guest did not get through the line, so there is
    // no ride and the visit closes.
    if (!it || !f || !g.order_queue || g.order_queue->completed == 0) {
        activity_report(g, 0);
        return;
    }
    if (!it->interact_target(g.used_spot))
        return; // the ride is busy: again at the next idle tick
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    it->interact_rect(g.used_spot, f->number, x1, y1, x2, y2);
    float x = 0, y = 0;
    // The guest aims at a random cell of the spot's rectangle; the order takes the point as an
    // offset from the item's position.
    f->grid_to_world(static_cast<float>(misc.random_range(x1, x2)),
                     static_cast<float>(misc.random_range(y1, y2)), x, y);
    g.order_queue->add(&g, ORDER_USE_ITEM, 1, 0, it->number, g.used_spot,
                       static_cast<int32_t>(x - it->position.x),
                       static_cast<int32_t>(y - it->position.y), 0, 0);
    activity_report(g, 1);
}

void step_aside_step(UnitGuest& g)
{
    if (Floor* f = away_floor(g)) {
        const float t = g.angle1;
        for (int32_t i = 0; i < aside_tries; ++i) {
            const int32_t a = -misc.random(4);
            int32_t b = misc.random_range(-4, 3);
            // Opens a gap in the middle: -4 to -1 become -7 to -4, and 0 to 3 become 4 to 7. The
            // guest thus moves at least four cells to one side before rotation.
            b = b < 0 ? b - 3 : b + 4;
            // Rotates the offset by the guest's angle; at angle 0 dx is a and dy is b. The casts
            // cut fractions towards zero.
            const int32_t dx = static_cast<int32_t>(std::cos(t) * a - std::sin(t) * b);
            const int32_t dy = static_cast<int32_t>(std::sin(t) * a + std::cos(t) * b);
            const FloorGridCell* c = f->get_grid_cell(g.cell_x + dx, g.cell_y + dy);
            // The first free cell wins. If 40 draws find none, the guest stays put and the step
            // still succeeds.
            if (c && c->is_free()) {
                float x = 0, y = 0;
                f->grid_to_world(static_cast<float>(g.cell_x + dx),
                                 static_cast<float>(g.cell_y + dy), x, y);
                pastime_walk_to(g, x, y);
                break;
            }
        }
    }
    // Starts the clock for step 24, so it is set even when there was no floor or no free cell.
    g.action.start_ms = unit_time_stamp(game_sys.total_game_time);
    activity_report(g, 1);
}

void wait_for_party_step(UnitGuest& g)
{
    int32_t done = 0, riding = 0;
    for (int32_t n = 0; n < g.companion_count(); ++n) {
        const UnitGuest* m = g.party_member(n);
        if (!m || m == &g)
            continue;
        // Members at step 20 or later count as riding and those at 24 or later as done, so a
        // member who is done is in both counts.
        done += m->action_step_at_least(ACT_QUEUE_AT_FLOOR_ITEM, 24);
        riding += m->action_step_at_least(ACT_QUEUE_AT_FLOOR_ITEM, 20);
    }
    // With two companions riding, the guest waits until both are done or for at most 3 times
    // 120,000 ms, which is 360,000. With none riding the step ends at once.
    if (done < riding &&
        activity_ms_since(g.action.start_ms) <= static_cast<uint32_t>(riding + 1) * party_wait_ms)
        return;
    activity_report(g, 1);
}

} // namespace

void activity_queue_at_floor_item_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        g.used_item = 0;
        g.used_spot = 0;
        activity_go_to_floor_firm_step(g);
        return;
    case 2:
        activity_away_own_firm_step(g, activity_leave_room_step);
        return;
    case 11:
        activity_report(g, 1);
        return;
    case 20:
        activity_walk_onto_pathway_step(g);
        return;
    case 21:
        join_line_step(g);
        return;
    case 22:
        ride_step(g);
        return;
    case 23:
        step_aside_step(g);
        return;
    case 24:
        wait_for_party_step(g);
        return;
    case 39:
        activity_away_duration_step(g);
        return;
    default:
        activity_away_close_step(g, false, false);
        return;
    }
}

int32_t activity_queue_at_floor_item_finish(UnitGuest& g, int32_t result)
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
    case 21:
    case 22:
        return pastime_next(g, result == 0 ? 40 : a.step + 1);
    case 23:
        // Stepping aside cannot spoil the visit, so its result is not looked at.
        return pastime_next(g, 24);
    case 24:
    case 39:
        return pastime_next(g, 40);
    default:
        return activity_away_close_finish(g, result);
    }
}
