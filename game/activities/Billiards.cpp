// Activities 66 and 67: pool and snooker at a billiard table. The leader
// or a single guest starts the game at a free table; companions join as
// players, then as onlookers. Players fetch a cue, take a place, shoot in
// turn until the starter's time is up, put the cue back and wait for each
// other before they leave the table. The two games differ only in the
// table's type and how far a companion steps aside at the end.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/PartyMeal.h"
#include "activities/RoomPastimes.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t cue_type = 125;
constexpr int32_t rack_type = 121;
constexpr int32_t try_limit = 10;
constexpr uint32_t retry_ms = 3000;
constexpr int32_t place_radius = 4;
constexpr int32_t aside_radius = 2;
// A third result besides 0 and 1, which the finish routine turns into step 9, so that cues are put
// back when the game ends.
constexpr int32_t game_over = 99;

// What differs between the two games, handed through the steps so that both run the same code.
struct Game
{
    ActivityNumber kind;
    int32_t table_type;
    int32_t companion_radius;
};

constexpr Game pool{ACT_PLAY_POOL, 122, 2};
constexpr Game snooker{ACT_PLAY_SNOOKER, 123, 0};

ItemBilliardTable* game_table(const UnitGuest& g)
{
    return dynamic_cast<ItemBilliardTable*>(item_array.get(g.target_item));
}

bool leader_plays(const UnitGuest& g, const Game& k)
{
    // Once this is true the leader exists, and callers use g.leader() without a further test.
    const UnitGuest* lead = g.leader();
    return lead && lead->has_action(k.kind);
}

void missing(UnitGuest& g, int32_t type)
{
    if (const Room* room = room_list.get(g.room_at_position()))
        g.opinion_item_type(type, 0, room->layout);
}

// A walk to (x, y), facing the table when there is one.
void walk(UnitGuest& g, const D3DVECTOR& at, const ItemBilliardTable* facing)
{
    if (!g.order_queue)
        return;
    // With nothing to face, both the heading and the flag after it are 0.
    const int32_t heading = facing ? static_cast<int32_t>(facing->heading_from(at.x, at.y)) : 0;
    g.order_queue->add(&g, ORDER_WALK, 1, 0, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y),
                       static_cast<int32_t>(g.position.z), 1, heading, facing ? 1 : 0);
}

// A walk to a free cell within the radius of (x, y).
void walk_near(UnitGuest& g, float x, float y, int32_t radius, const ItemBilliardTable* facing)
{
    const Room* room = room_list.get(g.room_at_position());
    D3DVECTOR at{};
    // When no free cell is found no walk is ordered, and callers go on regardless; standing in a
    // good spot is never a condition of the game.
    if (room && room->random_free_position_near(at, x, y, radius))
        walk(g, at, facing);
}

bool shows_cue(const UnitGuest& g)
{
    // Looks at hand 0 only, the hand in which the cue is carried and checked throughout the game.
    const ItemDef* d = g.carried_type[0] ? item_res.row(g.carried_type[0]) : nullptr;
    return d && d->type_id == cue_type;
}

// A guest in neither list: a companion left by its leader fails.
void outsider(UnitGuest& g, const Game& k)
{
    if (g.is_companion() && !leader_plays(g, k))
        activity_report(g, 0);
}

// An onlooker is done at once; a guest in neither list waits, or fails
// without its leader's game. True for a player.
bool player_of(UnitGuest& g, const Game& k, const ItemBilliardTable& t)
{
    // Onlookers need no cue, so the steps that fetch it and put it back are done at once for them,
    // and they still pass through the same step numbers that the leader's waits compare.
    if (t.in_team2(g.unit_number)) {
        activity_report(g, 1);
        return false;
    }
    if (!t.in_team1(g.unit_number)) {
        outsider(g, k);
        return false;
    }
    return true;
}

void table_step(UnitGuest& g, const Game& k)
{
    UnitAction& a = g.action;
    if (g.is_companion()) {
        if (!leader_plays(g, k)) {
            activity_report(g, 0);
            return;
        }
        // A companion joins only the table its leader has as target. Until that is a table of the
        // right type it counts tries, and the eleventh call without one fails.
        if (auto* t = dynamic_cast<ItemBilliardTable*>(item_array.get(g.leader()->target_item));
            t && t->type_id() == k.table_type) {
            activity_report(g, t->join(g.unit_number) ? 1 : 0);
            return;
        }
        if (++a.tries > try_limit) {
            missing(g, k.table_type);
            activity_report(g, 0);
        }
        return;
    }
    const Room* room = room_list.get(g.room_at_position());
    // No usable table in the room is final and fails at once; when one exists but cannot be had
    // now, the search below is repeated for up to ten tries.
    if (!room || room->count_usable_items_of_type(k.table_type) == 0) {
        missing(g, k.table_type);
        activity_report(g, 0);
        return;
    }
    auto* t =
        dynamic_cast<ItemBilliardTable*>(item_array.get(room->find_item_for_unit(k.table_type, 1)));
    if (!t) {
        if (++a.tries > try_limit) {
            missing(g, k.table_type);
            activity_report(g, 0);
        }
        return;
    }
    // When the start is refused nothing is reported, so the next call looks for a table again.
    if (t->start(g.unit_number))
        activity_report(g, t->join(g.unit_number) ? 1 : 0);
}

void cue_step(UnitGuest& g, const Game& k, ItemBilliardTable& t)
{
    UnitAction& a = g.action;
    if (!player_of(g, k, t))
        return;
    // Anything else in hand 0 is put away first; the rack is not visited until a later call finds
    // the hand empty.
    if (g.carried_type[0] != 0) {
        if (shows_cue(g))
            activity_report(g, 1);
        else
            g.set_carried_type(0, 0);
        return;
    }
    if (!activity_deadline_reached(a.wait_until_ms))
        return;
    const Room* room = room_list.get(g.room_at_position());
    int32_t rack = 0;
    // Only these two room kinds can name a rack; in any other room the step fails.
    if (const auto* bar = dynamic_cast<const RoomKind4*>(room))
        rack = bar->choose_refill_item();
    else if (const auto* eight = dynamic_cast<const RoomKind8*>(room))
        rack = eight->choose_refill_item();
    else {
        activity_report(g, 0);
        return;
    }
    if (item_array.get(rack))
        g.go_use_item(rack, 1, 0);
    // Tries are at least 3000 ms apart and the eleventh gives up, so about 30 seconds after the
    // first. A missing rack counts as a try as well, which keeps the wait bounded.
    a.wait_until_ms = game_sys.total_game_time + retry_ms;
    if (++a.tries > try_limit) {
        missing(g, rack_type);
        walk_near(g, g.position.x, g.position.y, aside_radius, nullptr);
        // Leaves the team before failing, so that the remaining players do not get a turn that
        // belongs to a guest without a cue.
        t.leave(g.unit_number);
        activity_report(g, 0);
    }
}

void wait_for_players_step(UnitGuest& g, const Game& k, const ItemBilliardTable& t)
{
    if (g.is_companion()) {
        if (!leader_plays(g, k))
            activity_report(g, 0);
        else if (g.leader()->action_step_above(k.kind, 6))
            activity_report(g, 1);
        return;
    }
    for (int32_t n = 0; g.is_leader() && n < g.companion_count(); ++n) {
        const UnitGuest* m = g.party_member(n);
        // Only companions on one of the table's lists are waited for. A guest without a party
        // skips the loop and goes on at once.
        if (m && m != &g && (t.in_team1(m->unit_number) || t.in_team2(m->unit_number)) &&
            !m->action_step_at_least(k.kind, 6)) {
            ++g.action.tries;
            return;
        }
    }
    activity_report(g, 1);
}

void play_step(UnitGuest& g, const Game& k, ItemBilliardTable& t)
{
    UnitAction& a = g.action;
    if (g.is_companion()) {
        if (!leader_plays(g, k)) {
            activity_report(g, 0);
            return;
        }
        // A companion keeps no time of its own: it stops as soon as the leader has reached step 9,
        // whether it is a player or an onlooker.
        if (g.leader()->action_step_at_least(k.kind, 9)) {
            activity_report(g, game_over);
            return;
        }
    }
    if (t.in_team1(g.unit_number)) {
        if (!g.is_companion()) {
            // Set once, and not cleared by the finish routine between steps 7 and 8, so the limit
            // covers the whole game and not a single turn.
            if (a.start_ms == 0)
                a.start_ms = game_sys.total_game_time;
            // One unit of a.value lasts 2500 ms: with a value of 60 the game is over after 150000
            // ms. Tested before the turn, so the starter takes no further shot once its time is
            // up.
            if (static_cast<float>(activity_ms_since(a.start_ms)) * 0.0004f >
                static_cast<float>(a.value)) {
                activity_report(g, game_over);
                return;
            }
        }
        // Only the player whose turn it is shoots and reports; this leads to step 8, which passes
        // the turn and returns to 7. The others stay here without reporting. The interaction
        // follows the shot count, so the first shot, with shots at 0, uses number 1.
        if (t.team1[t.current_player] == g.unit_number) {
            g.go_use_item(t.number, t.shots + 1, 0);
            activity_report(g, 1);
        }
        return;
    }
    // Onlookers change their spot about once in 500 calls.
    if (t.in_team2(g.unit_number) && misc.random_range(1, 500) == 1)
        walk_near(g, t.position.x, t.position.y, place_radius, &t);
}

void cue_back_step(UnitGuest& g, const Game& k, ItemBilliardTable& t)
{
    UnitAction& a = g.action;
    if (!player_of(g, k, t))
        return;
    if (!shows_cue(g)) {
        activity_report(g, 1);
        return;
    }
    // The rack is the item remembered for hand 0. If it is gone the step fails, and leave_step
    // then empties the hand instead.
    const Item* rack = item_array.get(g.held_item[0]);
    if (!rack) {
        missing(g, rack_type);
        activity_report(g, 0);
        return;
    }
    if (!activity_deadline_reached(a.wait_until_ms))
        return;
    g.go_use_item(rack->number, 2, 0);
    a.wait_until_ms = game_sys.total_game_time + retry_ms;
    if (++a.tries > try_limit) {
        missing(g, rack_type);
        activity_report(g, 0);
    }
}

void wait_until_done_step(UnitGuest& g, const Game& k)
{
    UnitAction& a = g.action;
    if (meal_single(g)) {
        activity_report(g, 1);
        return;
    }
    bool ready = true;
    int32_t radius = aside_radius;
    if (g.is_companion()) {
        if (!leader_plays(g, k)) {
            activity_report(g, 0);
            return;
        }
        ready = g.leader()->action_step_above(k.kind, 10);
        radius = k.companion_radius;
    } else {
        // Without a table the leader has nobody to check against and is done; billiards_process
        // lets a null table through for this case alone.
        const ItemBilliardTable* t = game_table(g);
        if (!t) {
            activity_report(g, 1);
            return;
        }
        // A member that stopped playing is done: the leader would wait for
        // it for ever.
        for (int32_t n = 0; n < g.companion_count(); ++n)
            if (const UnitGuest* m = g.party_member(n);
                m && m != &g && (t->in_team1(m->unit_number) || t->in_team2(m->unit_number)) &&
                m->has_action(k.kind) && !m->action_step_at_least(k.kind, 10))
                ready = false;
    }
    // tries is 0 only on the first call of the step, so the guest steps aside once and not on each
    // call while it waits.
    if (a.tries == 0 && g.room_at_position() != 0)
        walk_near(g, g.position.x, g.position.y, radius, nullptr);
    ++a.tries;
    if (ready)
        activity_report(g, 1);
}

void leave_step(UnitGuest& g, const Game& k, bool done)
{
    const int32_t room = g.room_at_position();
    if (!room_list.get(room)) {
        activity_report(g, 0);
        return;
    }
    // The table is touched only if it is of this game's type and in the guest's room. A companion
    // just leaves its team; the leader or single guest also resets the table, which is why step 10
    // holds it until the others have stopped playing.
    if (ItemBilliardTable* t = game_table(g);
        t && t->type_id() == k.table_type && t->room == room) {
        if (t->in_team1(g.unit_number))
            t->leave(g.unit_number);
        if (!g.is_companion())
            t->reset();
    }
    g.set_target_item(0);
    // Both hands are emptied here on success and failure alike, so a cue that never reached its
    // rack does not stay with the guest.
    for (int32_t hand = 0; hand < 2; ++hand)
        if (g.carried_type[hand] != 0) {
            g.set_carried_type(hand, 0);
            g.hold_pickable(hand, 0, g.held_item[hand], g.held_pickable[hand]);
        }
    activity_report(g, done ? 1 : 0);
}

void billiards_process(UnitGuest& g, const Game& k)
{
    const int32_t step = g.action.step;
    if (step == 1 || step == 2) {
        meal_reach_step(g);
        return;
    }
    if (step == 3) {
        table_step(g, k);
        return;
    }
    if (step == 11 || step == 12) {
        leave_step(g, k, step == 11);
        return;
    }
    ItemBilliardTable* t = game_table(g);
    // From here on steps 4 to 9 may dereference the table. Step 10 is excepted for a leader or
    // single guest, since wait_until_done_step looks the table up itself; a companion fails there
    // without one.
    if (step >= 4 && step <= 10 && !t && !(step == 10 && !g.is_companion())) {
        activity_report(g, 0);
        return;
    }
    switch (step) {
    case 4:
        cue_step(g, k, *t);
        return;
    case 5:
        walk_near(g, t->position.x, t->position.y, place_radius, t);
        activity_report(g, 1);
        return;
    case 6:
        wait_for_players_step(g, k, *t);
        return;
    case 7:
        play_step(g, k, *t);
        return;
    case 8:
        // Only the player that has just shot gets here, so the turn moves on exactly once per
        // shot.
        t->next_turn();
        walk_near(g, g.position.x, g.position.y, place_radius, t);
        activity_report(g, 1);
        return;
    case 9:
        cue_back_step(g, k, *t);
        return;
    case 10:
        wait_until_done_step(g, k);
        return;
    default:
        return;
    }
}

int32_t billiards_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    // Each step counts its own tries, and step 10 relies on starting from 0.
    a.tries = 0;
    switch (a.step) {
    case 1:
        return pastime_next(g, 2);
    case 2:
        // Without a room to play in the game cannot begin; the guest would
        // look for one for ever.
        if (g.room_at_position() == a.target && a.target != 0)
            return pastime_next(g, 3);
        return g.finish_action(0);
    case 11:
    case 12:
        return g.finish_action(static_cast<int8_t>(result));
    default:
        break;
    }
    if (a.step < 3 || a.step > 10)
        return pastime_next(g, 12);
    // Comes before the general rule, under which 99 would count as success and lead from 7 to 8,
    // another turn.
    if (result == game_over)
        return pastime_next(g, 9);
    if (result == 0)
        return pastime_next(g, 12);
    a.wait_until_ms = 0;
    // Steps run upwards except that 8 returns to 7, which makes the loop of shots; 10 leads to 11,
    // the successful leave. The cleared wait lets the next step act at once.
    return pastime_next(g, a.step == 8 ? 7 : a.step + 1);
}

} // namespace

void activity_play_pool_process(UnitGuest& g)
{
    billiards_process(g, pool);
}

int32_t activity_play_pool_finish(UnitGuest& g, int32_t result)
{
    return billiards_finish(g, result);
}

void activity_play_snooker_process(UnitGuest& g)
{
    billiards_process(g, snooker);
}

int32_t activity_play_snooker_finish(UnitGuest& g, int32_t result)
{
    return billiards_finish(g, result);
}
