// The rules the party's meal and drink scripts share: how old the current
// step is, the poll that lets a waiting step look again, whether the
// party's leader still runs the script and is ahead of a companion, the
// gate that opens once every member has caught up, and the payers of the
// bill.
#pragma once

#include "activities/ActivityTypes.h"

#include <cstdint>
#include <vector>

class UnitGuest;

// Neither leader nor companion.
bool meal_single(const UnitGuest& g);
// More than ms since the step began.
bool meal_step_older_than(const UnitGuest& g, uint32_t ms);
// The waiting step may look again: period ms since the last look, which
// is then now.
bool meal_poll_due(UnitGuest& g, uint32_t period);
// The guest's leader exists and runs activity a, not yet at step 100.
bool meal_leader_still_at(const UnitGuest& g, ActivityNumber a);
// The leader's activity a is past the guest's own step.
bool meal_leader_ahead(const UnitGuest& g, ActivityNumber a);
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
