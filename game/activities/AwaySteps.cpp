/*
 * Provides the steps shared by activities that take a guest out to another firm, floor or room and
 * back. Each travel step first checks whether the guest is already there and reports 1, or else
 * starts a sub-activity for the trip. The finish helpers then check the guest's real position as
 * well as the result, and pass on to the caller's next step or to step 40. The target, duration
 * and start stamp are kept in the guest's action between calls.
 */
#include "activities/AwaySteps.h"
#include "activities/ActivityFrame.h"
#include "activities/RoomPastimes.h"
#include "activities/RoomStays.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <algorithm>

namespace {

constexpr int32_t class5 = 5;

// Comparing first saves a trip for a guest already in the firm. Firm 0 is a valid argument: a
// guest whose firm is 0 counts as arrived.
void go_to_firm_unless_in(UnitGuest& g, int32_t firm)
{
    if (g.firm == firm)
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_FIRM, firm, 0);
}

} // namespace

int32_t away_area_kind(ActivityNumber n, const UnitGuest& g)
{
    // Needs the activity numbers 47 to 54 to stay consecutive, since the kind is worked out by
    // offset: ACT_FACILITY_USE_26 is 51, so 22 + (51 - 47) gives 26.
    if (n >= ACT_FACILITY_USE_22 && n <= ACT_FACILITY_USE_29)
        return 22 + (n - ACT_FACILITY_USE_22);
    if (n == ACT_FACILITY_SEX_AREA)
        return g.gender() == 'M' ? 18 : 19;
    return 0;
}

Firm* away_guest_firm(const UnitGuest& g)
{
    return g.firm != 0 ? firm_list.get(g.firm) : nullptr;
}

bool away_firm_class5(const Firm* f)
{
    return f && f->main_room_type() == class5;
}

Floor* away_floor(const UnitGuest& g)
{
    return floor_list.get(g.floor);
}

void activity_go_to_room_firm_step(UnitGuest& g)
{
    // The firm is reached from room to layout to firm; if a link is missing, firm 0 becomes the
    // destination.
    const Room* r = g.action.target != 0 ? room_list.get(g.action.target) : nullptr;
    const Layout* l = r ? layout_list.get(r->layout) : nullptr;
    go_to_firm_unless_in(g, l ? l->firm : 0);
}

// Target 0 is refused here with a 0, whereas the function it hands over to takes it as firm 0.
void activity_go_to_floor_firm_step(UnitGuest& g)
{
    if (g.action.target == 0) {
        activity_report(g, 0);
        return;
    }
    activity_go_to_floor_firm_or_town_step(g);
}

void activity_go_to_floor_firm_or_town_step(UnitGuest& g)
{
    const Floor* f = g.action.target != 0 ? floor_list.get(g.action.target) : nullptr;
    go_to_firm_unless_in(g, f ? f->firm : 0);
}

void activity_go_to_target_room_step(UnitGuest& g)
{
    if (g.room_at_position() == g.action.target)
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_ROOM, g.action.target, 0);
}

// Target 0 asks the go-to-room activity to bring the guest out of the room, matching position 0 as
// the sign of being outside.
void activity_leave_room_step(UnitGuest& g)
{
    if (g.room_at_position() == 0)
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_ROOM, 0, 0);
}

// Once a firm is found, way has to report or start the next activity itself; nothing is reported
// here after it returns.
void activity_away_own_firm_step(UnitGuest& g, void (*way)(UnitGuest&))
{
    if (!away_guest_firm(g))
        activity_report(g, 0);
    else
        way(g);
}

void activity_ride_to_level1_step(UnitGuest& g)
{
    start_sub_activity(g, ACT_USE_LIFT, 1, 0);
}

void activity_away_duration_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    // A stamp of 0 means the time hasn't started. Later passes keep the first stamp and the
    // duration already drawn, so repeating the step doesn't lengthen the stay.
    if (a.start_ms == 0) {
        a.start_ms = unit_time_stamp(game_sys.total_game_time);
        a.value = misc.random_range(60, 90);
    }
    activity_report(g, 1);
}

// Prefers the nearest tile of the floor's pathway and falls back on the nearest free cell when
// there is no pathway or no tile is found.
void activity_walk_onto_pathway_step(UnitGuest& g)
{
    Floor* f = away_floor(g);
    if (!f) {
        activity_report(g, 0);
        return;
    }
    bool found = false;
    int32_t x = 0, y = 0;
    if (const Pathway* p = pathways.get(f->pathway)) {
        int32_t tx = 0, ty = 0, nx = 0, ny = 0;
        p->cell_to_tile(g.cell_x, g.cell_y, tx, ty);
        if (p->nearest_tile(tx, ty, nx, ny, 0)) {
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            p->tile_cell_rect(nx, ny, x1, y1, x2, y2);
            // Picks the tile's cell closest to the guest: for columns 15 to 18, a guest at 12
            // heads for 15, while one at 16 keeps 16.
            x = std::clamp(g.cell_x, x1, x2);
            y = std::clamp(g.cell_y, y1, y2);
            found = true;
        }
    }
    if (!found)
        found = f->nearest_free_cell(g.cell_x, g.cell_y, 1, 1, x, y);
    if (!found) {
        activity_report(g, 0);
        return;
    }
    float wx = 0.0f, wy = 0.0f;
    f->grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
    pastime_walk_to(g, wx, wy);
    // Reported as soon as the walk is ordered, without waiting for the guest to arrive.
    activity_report(g, 1);
}

// The rest of the party is sent off only if the customer is waiting; the guest's own leave follows
// in every case.
void activity_away_close_step(UnitGuest& g, bool release_bound, bool whole_party)
{
    if (release_bound)
        g.set_bound_item(0);
    const Customer* c = g.get_customer();
    if (whole_party && c && c->is_waiting())
        g.group_start_action(ACT_GO_TO_FIRM, 0, 0);
    room_visit_leave(g);
}

int32_t activity_away_close_finish(UnitGuest& g, int32_t result)
{
    return room_visit_end(g, result);
}

// A good result alone isn't enough: a guest still inside a room goes to step 40 and the text index
// stays as it was.
int32_t activity_away_outside(UnitGuest& g, int32_t result, int32_t next)
{
    if (result != 0 && g.room_at_position() == 0) {
        g.action.text_index = 1;
        return pastime_next(g, next);
    }
    return pastime_next(g, 40);
}

// Only a result of exactly 1 counts as arrival. It leads to step 39 when the action has no target
// and to step 2 when it has one.
int32_t activity_away_into_firm(UnitGuest& g, int32_t result)
{
    return pastime_next(g, result != 1 ? 40 : g.action.target == 0 ? 39 : 2);
}

// The counterpart of activity_away_outside: the guest has to stand in the target room itself, so a
// success reported from another room still leads to 40.
int32_t activity_away_inside(UnitGuest& g, int32_t result, int32_t next)
{
    if (result != 0 && g.room_at_position() == g.action.target) {
        g.action.text_index = 1;
        return pastime_next(g, next);
    }
    return pastime_next(g, 40);
}
