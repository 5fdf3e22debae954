// Activity 65: a visit of planned minutes to a room of type code 8. The
// guest orders by weight and uses what it ordered; when nothing is ordered
// its party may start a game of pool or snooker. Paid once at the end.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "activities/RoomStays.h"
#include "firms/Customer.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "tables/TaskRes.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

namespace {

// A pick of this code means no order: order_step reports 1 for it, which the finish routine turns
// into step 4, the game.
constexpr int32_t nothing_ordered = 36;
constexpr int32_t drinks_code = 91;
constexpr int32_t drinks_type = 351;
constexpr int32_t room8_need = 8;
constexpr int32_t lone_game_below = 6;

void order_step(UnitGuest& g)
{
    auto* room = room_visit_used_room<RoomKind8>(g);
    if (!room)
        return;
    int32_t key = 0;
    const int32_t code = room->pick_order(key);
    if (code == nothing_ordered) {
        activity_report(g, 1);
        return;
    }
    const int32_t item = room->choose_item_of_class(code, 1);
    if (!room_visit_use(g, item, key)) {
        // A missing item costs an opinion, by type for code 91 and by class otherwise. 2 is
        // reported all the same, so the visit goes on to the time check.
        if (code == drinks_code)
            g.opinion_item_type(drinks_type, 0, room->layout);
        else
            g.opinion_item_class(code, 0, room->layout);
    }
    activity_report(g, 2);
}

// The game to start: 66 or 67; 0 with a report given.
int32_t choose_game(UnitGuest& g)
{
    if (!g.get_customer()) {
        activity_report(g, 0);
        return 0;
    }
    if (g.is_leader())
        return misc.random_range(0, 1) == 0 ? ACT_PLAY_POOL : ACT_PLAY_SNOOKER;
    if (g.is_companion()) {
        const UnitGuest* lead = g.leader();
        // A companion plays only while its leader is on this same visit and it stands in a room
        // itself. The 0 here and the 1 below both lead to step 5, since the finish routine ignores
        // the result of step 4.
        if (!lead || !lead->has_action(ACT_ROOM8_VISIT) || !room_list.get(g.room_at_position())) {
            activity_report(g, 0);
            return 0;
        }
        // The leader's game is copied, not rolled again, so that both play the same one.
        if (lead->has_action(ACT_PLAY_POOL))
            return ACT_PLAY_POOL;
        if (lead->has_action(ACT_PLAY_SNOOKER))
            return ACT_PLAY_SNOOKER;
        activity_report(g, 1);
        return 0;
    }
    if (misc.random_range(1, 100) < lone_game_below)
        return ACT_PLAY_POOL;
    activity_report(g, 1);
    return 0;
}

void game_step(UnitGuest& g)
{
    const int32_t game = choose_game(g);
    if (game == 0)
        return;
    const TaskRow* row = task_res.row(game);
    g.action.start_minute = static_cast<uint16_t>(game_clock.minute);
    // A game without a table row is started with 0 minutes.
    start_sub_activity(g, static_cast<ActivityNumber>(game), g.room_at_position(),
                       row ? random_between_row_bounds(*row) : 0);
}

} // namespace

void activity_room8_visit_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
    case 2:
        room_visit_reach(g);
        return;
    case 3:
        order_step(g);
        return;
    case 4:
        game_step(g);
        return;
    case 5:
        // Added to 5 in the finish routine, 1 gives step 6, the bill, and -2 gives step 3, another
        // order.
        activity_report(g, room_visit_over(g) ? 1 : -2);
        return;
    case 6:
        room_visit_bill_timed<RoomKind8>(g, room8_need);
        return;
    case 40:
        room_visit_leave(g);
        return;
    // Step 10 lands here when the room was not reached; the report moves the visit to step 40
    // without a bill.
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_room8_visit_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return pastime_next(g, 2);
    case 2:
        return room_visit_entered(g, 10);
    case 3:
        // Result 0 (no room of this kind) leaves through step 40, past the bill; 1 gives step 4
        // and 2 gives step 5.
        return pastime_next(g, result == 0 ? 40 : 3 + result);
    case 4:
        return pastime_next(g, 5);
    case 5:
        return pastime_next(g, 5 + result);
    case 40:
        return room_visit_end(g, result);
    default:
        return pastime_next(g, 40);
    }
}
