// Planned time with the items of one room: a type-35 game played at its
// two positions until the time is up (68), something from a shelf read
// seated (69), and equipment of classes 61 and 62 used in other clothes
// (11, which always reports 0).
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/UnitGuest.h"
#include "units/UnitHand.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t game_type = 35;
constexpr int32_t shelf_class = 23;
// Compared as ++tries > max_tries, so three failed tries pass and the fourth reports 0.
constexpr int32_t max_tries = 3;
// Checked before a draw, so at most four free-seat draws are made before the guest goes on without
// a seat.
constexpr int32_t max_sit_tries = 4;
constexpr int32_t sports_clothes = 3;

// Steps 1 and 2 of 68 and 11: into the target room's firm, then the room.
void reach_target_room(UnitGuest& g)
{
    UnitAction& a = g.action;
    const Room* room = room_list.get(a.target);
    // The room is looked up on each pass, so either step reports 0 once it is gone.
    if (!room) {
        activity_report(g, 0);
        return;
    }
    if (a.step == 1) {
        // A room whose layout is missing counts as firm 0. A guest already in the right firm
        // reports 1 at once and starts no sub-activity.
        const Layout* l = layout_list.get(room->layout);
        const int32_t firm = l ? l->firm : 0;
        if (firm == g.firm)
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_GO_TO_FIRM, firm, 0);
        return;
    }
    if (g.room_at_position() == a.target)
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_ROOM, a.target, 0);
}

// Null for a missing item as well as for one of another type, so a number that now belongs to
// something else is not taken for a game.
Item* item_of_type(int32_t item, int32_t type)
{
    Item* it = item_array.get(item);
    return it && it->type_id() == type ? it : nullptr;
}

// The game the guest plays: its used item; the action's target keeps it
// too, since every finished order clears the used item.
Item* played_game(const UnitGuest& g)
{
    if (Item* it = item_of_type(g.used_item, game_type))
        return it;
    return item_of_type(g.action.target, game_type);
}

// Pickables are numbered from 1. An item with a count of 0 passes, since the loop never runs.
bool pickables_in_place(const Item& it)
{
    for (int32_t i = 1; i <= it.pickable_count; ++i)
        if (!it.itempick_present(i))
            return false;
    return true;
}

// Notes the opinion and reports 0, which the finish function turns into step 7, so the clean-up
// still runs for a guest whose game is gone.
void missing_game(UnitGuest& g, const Room& room)
{
    g.opinion_item_type(game_type, 0, room.layout);
    activity_report(g, 0);
}

// A shelf taken as target must be a class-23 item of the guest's room.
Item* kept_shelf(const UnitGuest& g, const Room& room)
{
    // The target is checked again on each use, because the shelf may have been removed or moved to
    // another room since it was chosen. The callers treat null as a sign to look for another
    // shelf.
    Item* it = item_array.get(g.action.target);
    return it && it->class_id() == shelf_class && it->room == room.number ? it : nullptr;
}

// The first of the shelf's positions first, first + 2, ... (half of its
// positions) that can be used now; 0 when none.
int32_t shelf_position(const Item& shelf, int32_t first)
{
    // With 8 positions n is 4: first 1 tries 1, 3, 5 and 7, and first 2 tries 2, 4, 6 and 8. A
    // larger shelf is still tried at four positions, and one with fewer than two positions gives
    // 0.
    const int32_t n = shelf.interact_count() / 2;
    for (int32_t k = 0; k < n && k < 4; ++k)
        if (shelf.interact_target(first + 2 * k))
            return first + 2 * k;
    return 0;
}

void take_from_shelf(UnitGuest& g, Room* room)
{
    UnitAction& a = g.action;
    // A missing room is passed over with 1 here; the seating step then reports 0 for it, unless
    // hand2 is busy.
    if (!room) {
        activity_report(g, 1);
        return;
    }
    Item* shelf = kept_shelf(g, *room);
    if (!shelf) {
        // One of the types 94, 95 and 96 is drawn on each pass, so a room that lacks one of them
        // can still supply another on a later try.
        const int32_t t = 94 + misc.random(3);
        shelf = item_array.get(room->find_item_for_unit(t, 1));
        if (!shelf) {
            g.opinion_item_type(t, 0, room->layout);
            if (++a.tries > max_tries)
                activity_report(g, 0);
            return;
        }
    }
    // The number is kept even when no position is usable now: nothing is reported then, and the
    // next pass tries this shelf again. The put-back step later starts from it too.
    a.target = shelf->number;
    if (const int32_t p = shelf_position(*shelf, 1)) {
        g.go_use_item(shelf->number, p, 0);
        activity_report(g, 1);
    }
}

void sit_to_read(UnitGuest& g, Room* room)
{
    UnitAction& a = g.action;
    // A busy hand2 counts as being seated. Running out of tries also reports 1, so the guest goes
    // on to read without a seat.
    if (g.hand2_busy() || a.tries >= max_sit_tries) {
        activity_report(g, 1);
        return;
    }
    if (!room) {
        activity_report(g, 0);
        return;
    }
    // The kind is drawn anew on each pass, one chance in three each. Kinds 11 and 43 go by kind
    // and leave the tries alone; 103 looks for a free seat and counts a try.
    static constexpr int32_t kinds[3] = {11, 43, 103};
    const int32_t c = kinds[misc.random(3)];
    if (c != 103) {
        g.use_item_of_kind_in_room(room->number, c, 0);
        return;
    }
    ++a.tries;
    if (const int32_t seat = room->choose_free_seat())
        g.go_use_item(seat, 1, 0);
    else
        g.opinion_item_class(103, 0, room->layout);
}

void put_back(UnitGuest& g, Room* room)
{
    UnitAction& a = g.action;
    if (!room) {
        activity_report(g, 1);
        return;
    }
    // The shelf the book came from is preferred; if it is gone or elsewhere, another class-23 item
    // of the room serves.
    Item* shelf = kept_shelf(g, *room);
    if (!shelf)
        shelf = item_array.get(room->choose_item_of_class(shelf_class, 1));
    if (shelf) {
        // Putting back uses the even positions, while taking used the odd ones.
        if (const int32_t p = shelf_position(*shelf, 2)) {
            g.go_use_item(shelf->number, p, 0);
            activity_report(g, 1);
            return;
        }
    }
    // Forgetting the shelf lets the next pass choose a different one instead of waiting at a full
    // one.
    a.target = 0;
    // A room without a shelf to put it on would be searched for ever.
    if (++a.tries > max_tries)
        activity_report(g, 0);
}

} // namespace

// ---- 68

void activity_play_type35_item_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    // The target is the room during steps 1 and 2 and the game from step 3 on, so the first two
    // steps cannot be run again later.
    if (a.step <= 2) {
        reach_target_room(g);
        return;
    }
    Room* room = pastime_room(g);
    // Step 7 is let through without a room, because it must still clear the used item and both
    // hands.
    if (!room && a.step < 7) {
        activity_report(g, 0);
        return;
    }
    switch (a.step) {
    case 3: {
        const int32_t item = room->find_item_for_unit(game_type, 1);
        if (item_array.get(item)) {
            g.set_used_item(item);
            a.target = item;
            activity_report(g, 1);
        } else if (++a.tries > max_tries) {
            missing_game(g, *room);
        }
        return;
    }
    case 4:
    case 5: {
        // Step 6 leads back here until the time is up. The stamp is taken only while it is 0, so
        // later rounds do not restart the clock.
        if (a.step == 4 && a.start_ms == 0)
            a.start_ms = unit_time_stamp(game_sys.total_game_time);
        Item* it = played_game(g);
        if (!it) {
            missing_game(g, *room);
            return;
        }
        // Checked before the first position only. A game with a pickable missing ends the play
        // with 0 but leaves no opinion.
        if (a.step == 4 && !pickables_in_place(*it)) {
            activity_report(g, 0);
            return;
        }
        g.go_use_item(it->number, a.step == 4 ? 1 : 2, 0);
        activity_report(g, 1);
        return;
    }
    case 6:
        // -1 means that time is left and sends the guest back to step 4; 1 goes on to the
        // clean-up. With a value of 30 the rounds 4, 5, 6 repeat until 30 minutes have passed
        // since the stamp.
        activity_report(g, activity_minutes_passed(a.start_ms, a.value) ? 1 : -1);
        return;
    default: {
        // The game is looked up before the used item is cleared, since that is the first place
        // played_game looks.
        if (Item* it = played_game(g))
            it->itempick_refresh_all();
        g.set_used_item(0);
        g.set_carried_type(0, 0);
        g.set_carried_type(1, 0);
        D3DVECTOR at{};
        if (room && room->random_free_position(at, 2))
            pastime_walk_to(g, at.x, at.y);
        activity_report(g, 1);
    }
    }
}

int32_t activity_play_type35_item_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    // The result is ignored: a guest that did not reach the firm goes on to step 2, whose finish
    // judges by the room it stands in.
    case 1:
        return pastime_next(g, 2);
    case 2:
        // Without a target room there is no room to wait for.
        if (a.target != 0 && g.room_at_position() == a.target)
            return pastime_next(g, 3);
        // Nothing has been taken up yet, so the activity can end here without passing through step
        // 7.
        return g.finish_action(0);
    case 3:
    case 4:
    case 5:
        return pastime_next(g, result == 0 ? 7 : a.step + 1);
    case 6:
        return pastime_next(g, result == -1 ? 4 : 7);
    default:
        // Step 7 reports 1, so a missing game still ends the activity with 1. A 0 comes from not
        // reaching the room.
        return g.finish_action(static_cast<int8_t>(result));
    }
}

// ---- 69

void activity_read_shelf_book_process(UnitGuest& g)
{
    Room* room = pastime_room(g);
    switch (g.action.step) {
    case 1:
        take_from_shelf(g, room);
        return;
    case 2:
        sit_to_read(g, room);
        return;
    case 3: {
        D3DVECTOR at{};
        // Only a guest that found no seat walks to a free place first; a seated one reads where it
        // is.
        if (!g.hand2_busy() && room && room->random_free_position2(at))
            pastime_walk_to(g, at.x, at.y);
        g.play_script_by_name("ReadBook", activity_use_ms(misc.random_range(5, 10)));
        activity_report(g, 1);
        return;
    }
    case 4:
        put_back(g, room);
        return;
    default:
        // Reached after a put-back and after a failure alike, so a book still carried is removed
        // here and does not stay with the guest.
        if (g.carried_type[0] != 0) {
            g.set_carried_type(0, 0);
            g.clear_held(0);
        }
        activity_report(g, 1);
    }
}

int32_t activity_read_shelf_book_finish(UnitGuest& g, int32_t result)
{
    if (g.action.step >= 5)
        return g.finish_action(static_cast<int8_t>(result));
    // A 0 at an early step skips straight to the clean-up: failing to find a seat at step 2 leaves
    // out 3 and 4.
    return pastime_next(g, result == 0 ? 5 : g.action.step + 1);
}

// ---- 11

void activity_equipment_use_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    // Here the target stays the room through all steps, and its existence is tested anew on each
    // pass.
    const bool room_exists = room_list.get(a.target) != nullptr;
    switch (a.step) {
    case 1:
    case 2:
        reach_target_room(g);
        return;
    // Both steps ask for the same clothes. The result of step 3 is ignored, while a 0 at step 5
    // ends the exercise.
    case 3:
    case 5:
        start_sub_activity(g, ACT_CHANGE_CLOTHES, sports_clothes, 0);
        return;
    case 4:
        if (room_exists)
            start_sub_activity(g, ACT_GO_TO_ROOM, a.target, 0);
        else
            activity_report(g, 0);
        return;
    case 6:
        if (!room_exists) {
            activity_report(g, 0);
            return;
        }
        if (a.start_ms == 0)
            a.start_ms = unit_time_stamp(game_sys.total_game_time);
        {
            // An even chance between the two classes, drawn for each round, so a guest may change
            // equipment during its stay.
            const int32_t c = misc.random(2) == 0 ? 62 : 61;
            g.use_item_of_kind_in_room(a.target, c, activity_use_ms(misc.random_range(5, 10)));
        }
        return;
    case 7:
        // Here 0 means that time is left and leads back to step 6, where activity 68 uses -1 for
        // the same purpose.
        activity_report(g, activity_minutes_passed(a.start_ms, a.value) ? 1 : 0);
        return;
    default:
        start_sub_activity(g, ACT_CHANGE_CLOTHES, g.outfit_kind(), 0);
    }
}

int32_t activity_equipment_use_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return pastime_next(g, result == 0 ? 8 : 2);
    case 2:
        // Both the result and the guest's position must agree before it changes clothes. The text
        // index is set after the move to step 3.
        if (result != 0 && g.room_at_position() == a.target) {
            pastime_next(g, 3);
            a.text_index = 1;
            return 1;
        }
        return pastime_next(g, 8);
    case 3:
    case 6:
        return pastime_next(g, a.step + 1);
    // A failure goes to step 8 and does not end the activity at once, so the guest gets its own
    // outfit back.
    case 4:
    case 5:
        return pastime_next(g, result == 0 ? 8 : a.step + 1);
    case 7:
        return pastime_next(g, result == 0 ? 6 : 8);
    default:
        return g.finish_action(0);
    }
}
