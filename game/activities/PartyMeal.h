// The rules the party's meal and drink scripts share: how old the current
// step is, the poll that lets a waiting step look again, whether the
// party's leader still runs the script and is ahead of a companion, the
// gate that opens once every member has caught up, and the payers of the
// bill.
#pragma once

#include "activities/ActivityTypes.h"

#include <cstdint>
#include <vector>

class Item;
class ItemDiningTable;
class Room;
class UnitGuest;

// Neither leader nor companion.
bool meal_single(const UnitGuest& g);
// More than ms since the step began.
bool meal_step_older_than(const UnitGuest& g, uint32_t ms);
// The waiting step may look again: period ms since the last look, which
// is then now.
bool meal_poll_due(UnitGuest& g, uint32_t period);
// The look of a waiting step: failed once the step is older than
// limit_ms, else whether the next look is due (as meal_poll_due).
bool meal_wait_looks(UnitGuest& g, uint32_t limit_ms, uint32_t period);
// The guest's leader exists and runs activity a, not yet at step 100.
bool meal_leader_still_at(const UnitGuest& g, ActivityNumber a);
// The leader's activity a is past the guest's own step.
bool meal_leader_ahead(const UnitGuest& g, ActivityNumber a);
// The follower rule of a companion: failed when its leader stopped the
// script, done once the leader is ahead; true when the step was decided.
bool meal_follow_leader(UnitGuest& g, ActivityNumber a);
// A companion's place step: the leader's answer once it is ahead (done
// with a place of its own), else the companion faces the leader's
// reception.
void meal_companion_place_step(UnitGuest& g, ActivityNumber a);
// The reception item used, the room's crowd and space judged and the step
// done; failed with the opinion about a missing reception without one.
void meal_report_at_reception(UnitGuest& g, const Room* room, int32_t desk);
// The room a guest reports at and the reception desk it uses there.
struct MealReception
{
    const Room* room;
    int32_t desk;
};
// The reception step of a meal: a companion follows its leader; the leader,
// when its look is due, reports at the reception find gives.
void meal_reception_step(UnitGuest& g, ActivityNumber a, uint32_t period,
                         MealReception (*find)(const UnitGuest&));
// The first member of the item class in the set of the seat in hand 2.
Item* meal_seat_set_member(const UnitGuest& g, int32_t item_class);
// The seat in hand 2 is of the place's item set: the guest sits there.
bool meal_seated_at(const UnitGuest& g, const Item* place);
// The guest's seat at the table in its party's order; -1 for a member
// outside its leader's list, which has none.
int32_t meal_seat_of(const UnitGuest& g, const ItemDiningTable& table);
// The chair of the seat taken and the guest on its way to it.
void meal_walk_to_seat(UnitGuest& g, ItemDiningTable& table, int32_t seat);
// The seat's entry set to the guest's chosen item type and the guest on
// its way to its chair; false without a table or a seat.
bool meal_sit_with_choice(UnitGuest& g, ItemDiningTable* table);
// The guest and, for a leader, each existing companion choose an item
// type of the room; false at the first refusal.
bool meal_party_chooses_items(UnitGuest& g, int32_t room);
// The served guest's opinion of its server below full skill, with the
// room as subject; the server is forgotten.
void meal_judge_server(UnitGuest& g, const Room& room, int32_t opinion);
// Every member of the leader's party that exists as a unit has its
// activity a at the leader's step or beyond.
bool meal_party_caught_up(const UnitGuest& lead, ActivityNumber a);
// The guest, and for a leader each existing companion standing in the
// leader's room.
std::vector<UnitGuest*> meal_payers(UnitGuest& g);
// Steps 1 and 2: into the target room's firm, then the room; a target of
// 0 goes on at once.
void meal_reach_step(UnitGuest& g);
// The last step: the table let go, then to the town when the customer
// waits, else done.
void meal_last_step(UnitGuest& g);
// The end: a waiting customer asks to leave.
int32_t meal_end(UnitGuest& g, int32_t result);
// A new step: its start now, the poll and the served mark cleared.
void meal_step_changed(UnitGuest& g);
